// The list-file reader: the elements of a list file, as doc/list-file-format.md
// lays it out, with every tag form and every string form.
//
// Reading never fails loudly. It stops at the first thing it cannot read
// (the data ending in the middle of a number, a string or an entry, a
// description of another class, a tag that names no element class) and
// keeps the entries read completely before that point, in order; bytes after
// the last counted entry are never looked at. The result says where reading
// stopped and why, for callers that want to tell the user.
//
// Nothing the file merely claims is allocated: a count of four billion
// entries in a short file costs no more memory than the bytes actually
// there, and fails as soon as they run out. A string that claims more than
// 64 KiB is damage: reading stops at its length, before its bytes.
//
// Strings: code page 932 strings become UTF-8; bytes that are not code page
// 932 (an unassigned code, a lead byte without its second byte) are kept as
// they are, since a name is better kept than lost. UTF-16 strings are read
// by the mapping of utf16_form.h, so strings the writer had to put in that
// form come back as the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/listfile/byte_stream.h"
#include "core/listfile/quor_element.h"

namespace quorvix {

enum class ListFileStatus {
  kOk,                // every counted entry was read
  kTruncated,         // the data ends inside the count, an entry, a number or a string
  kReadError,         // the source reported a read error
  kClassNameTooLong,  // a class description whose name length is 64 or more
  kWrongClass,        // a class description naming a class other than CQuorElement
  kWrongSchema,       // a CQuorElement description with a schema other than 0
  kBadClassIndex,     // a class tag whose index is 0, not yet handed out, or an object's
  kObjectTag,         // a tag without the class flag (no object, or an earlier object)
  kTooLarge,          // a string or the entries do not fit in memory
  kStringTooLong,     // a string claims more than 64 KiB, longer than any path can be
};

struct ListFileReadResult {
  // The entries read completely, in file order (unless they were handed to
  // an element sink instead).
  std::vector<CQuorElement> elements;
  // How many entries were read completely.
  uint64_t kept = 0;

  ListFileStatus status = ListFileStatus::kOk;

  // The entry count the file gives; 0 when even that could not be read.
  uint64_t claimed_count = 0;

  // kOk: the offset just after the last counted entry (the bytes used).
  // Otherwise: the offset at which the item that could not be read begins,
  // counted in bytes from the start of the data.
  uint64_t stop_offset = 0;

  // Otherwise than kOk: the entry being read when reading stopped, counted
  // from 1, and 0 when it stopped in the entry count; and the item of the
  // entry ("tag", "class name", "path", "ratio C/B", ...).
  uint64_t stop_entry = 0;
  std::string_view stop_item;

  bool ok() const { return status == ListFileStatus::kOk; }
};

// Reads the list file whose bytes `source` delivers, from its first byte.
// Reads no further than the end of the last counted entry, or the point of
// failure. REQUIRES: source != nullptr.
ListFileReadResult ReadListFile(ByteSource* source);

// Takes each entry as soon as it is read completely, in file order.
using ElementSink = std::function<void(CQuorElement&& element)>;
// The same, but every complete entry goes to `onElement` instead of into
// the result's elements, so a long list is never held twice. An allocation
// failure in `onElement` stops reading as one in the reader does (kTooLarge).
ListFileReadResult ReadListFile(ByteSource* source, const ElementSink& onElement);

// Reads the list file held in `bytes`.
ListFileReadResult ReadListFile(std::string_view bytes);

// A short English reason for `status` ("the data ends inside it", ...).
const char* ListFileStatusText(ListFileStatus status);

// One line, without line end, saying how reading went, for example
//   "read 2 of 2 entries"
//   "reading stopped at byte 70 (entry 3 of 5, path): the data ends inside it; 2 entries kept"
std::string ListFileStopText(const ListFileReadResult& result);

}  // namespace quorvix
