// Helpers of the list-file tests: bytes written as hex, the example list of
// two equal rows, and a builder for hand-made (often broken) list files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/listfile/quor_element.h"

namespace quorvix::testing {

// The bytes of `hex`: pairs of hex digits, blanks between them ignored
// ("02 00 FF FF").
std::string Hex(std::string_view hex);

// The element of the example: 'a.c', size 10, '2007.04.21 15:07:17', A 5,
// B 3, C 1, ratios 33.3 and 20.0 (as single precision).
CQuorElement ExampleElement();

// The 118-byte list file of two ExampleElement() entries.
std::string ExampleFile();

// Appends list-file pieces, little-endian.
class FileBuilder {
 public:
  FileBuilder& U8(uint8_t v);
  FileBuilder& U16(uint16_t v);
  FileBuilder& U32(uint32_t v);
  FileBuilder& Raw(std::string_view bytes);
  // A class description: tag 0xFFFF, schema, name length, name.
  FileBuilder& ClassDescription(std::string_view name = "CQuorElement", uint16_t schema = 0);
  // A string with a one-byte length. REQUIRES: text.size() < 255.
  FileBuilder& ShortString(std::string_view text);
  // The eight fields of `e`, strings in the one-byte form, ASCII.
  FileBuilder& Fields(const CQuorElement& e);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace quorvix::testing
