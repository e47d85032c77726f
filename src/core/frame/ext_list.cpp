/*
 * Turns a list into one string and back; because a comma closes each entry, a single empty entry
 * gives "," and stays distinct from the empty list.
 */
#include "core/frame/ext_list.h"

namespace quorvix {

std::string PackExtList(const ExtList& list) {
  std::string packed;
  for (const std::string& entry : list) {
    packed.append(entry);
    packed.push_back(',');
  }
  return packed;
}

void UnpackExtList(std::string_view packed, ExtList* list) {
  size_t start = 0;
  for (size_t comma = packed.find(','); comma != std::string_view::npos;
       comma = packed.find(',', start)) {
    list->emplace_back(packed.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace quorvix
