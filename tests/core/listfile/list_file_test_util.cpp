/*
 * Builds the bytes and elements that the list-file tests compare against or feed to the code under
 * test. The example is spelled out twice, as an element and as hex, and neither goes through the
 * list-file writer. Builder calls append to one string and return the builder, so the order of the
 * calls is the order of the bytes.
 */
#include "list_file_test_util.h"

#include <bit>
#include <stdexcept>

namespace quorvix::testing {

std::string Hex(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c == ' ') {
      continue;
    } else {
      throw std::invalid_argument("not a hex digit");
    }
    // The first digit of a pair waits in high, and -1 means none is waiting: "2E" gives 2 * 16 +
    // 14 = 46.
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

CQuorElement ExampleElement() {
  CQuorElement e;
  e.m_strPath = "a.c";
  e.m_nSize = 10;
  e.m_strTimeStamp = "2007.04.21 15:07:17";
  e.m_nAllSteps = 5;
  e.m_nEffectiveSteps = 3;
  e.m_nCommentLines = 1;
  e.m_fRatioCB = 33.3f;
  e.m_fRatioCA = 20.0f;
  return e;
}

std::string ExampleFile() {
  const std::string fields =
      Hex("03 61 2E 63  0A 00 00 00"
          "13 32 30 30 37 2E 30 34 2E 32 31 20 31 35 3A 30 37 3A 31 37"
          "05 00 00 00  03 00 00 00  01 00 00 00  33 33 05 42  00 00 A0 41");
  // Only the first entry carries the class description; the second has the tag 0x8001 instead. The
  // sizes are 8 + 12 + 48 + 2 + 48 = 118.
  return Hex("02 00  FF FF  00 00  0C 00") + "CQuorElement" + fields + Hex("01 80") + fields;
}

FileBuilder& FileBuilder::U8(uint8_t v) {
  bytes_.push_back(static_cast<char>(v));
  return *this;
}

FileBuilder& FileBuilder::U16(uint16_t v) {
  return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8));
}

FileBuilder& FileBuilder::U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
}

FileBuilder& FileBuilder::Raw(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

FileBuilder& FileBuilder::ClassDescription(std::string_view name, uint16_t schema) {
  return U16(0xFFFF).U16(schema).U16(static_cast<uint16_t>(name.size())).Raw(name);
}

FileBuilder& FileBuilder::ShortString(std::string_view text) {
  // A length byte of FF introduces the longer length forms, so 254 is the largest length one byte
  // can hold.
  if (text.size() >= 255) throw std::invalid_argument("not a short string");
  return U8(static_cast<uint8_t>(text.size())).Raw(text);
}

FileBuilder& FileBuilder::Fields(const CQuorElement& e) {
  ShortString(e.m_strPath).U32(static_cast<uint32_t>(e.m_nSize)).ShortString(e.m_strTimeStamp);
  U32(static_cast<uint32_t>(e.m_nAllSteps)).U32(static_cast<uint32_t>(e.m_nEffectiveSteps));
  U32(static_cast<uint32_t>(e.m_nCommentLines));
  // The float's bits are written unchanged: 33.3f is 0x42053333, hence 33 33 05 42. A numeric cast
  // would store 33.
  return U32(std::bit_cast<uint32_t>(e.m_fRatioCB)).U32(std::bit_cast<uint32_t>(e.m_fRatioCA));
}

}  // namespace quorvix::testing
