// The stored form of an extension list: one string in which every entry is
// followed by ",". The settings keep each of the three extension lists in
// this form.
//
// Packing and unpacking are byte-wise and check nothing: an entry is not
// trimmed, case-folded or validated. An entry that itself holds a comma
// comes back as two entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvix {

// Entries without their leading dot ("c", "cpp"), in the user's order.
using ExtList = std::vector<std::string>;

// Returns every entry of `list`, in order, each followed by ",":
// {"c", "cpp", "h"} gives "c,cpp,h,"; the empty list gives "".
std::string PackExtList(const ExtList& list);

// Appends to *list, in order, every piece of `packed` that a comma ends:
// "c,cpp,h," appends "c", "cpp", "h"; "c,,h" appends "c" and "" (an empty
// piece is an entry; the text after the last comma is dropped). *list is not
// cleared first.
// REQUIRES: list != nullptr.
void UnpackExtList(std::string_view packed, ExtList* list);

}  // namespace quorvix
