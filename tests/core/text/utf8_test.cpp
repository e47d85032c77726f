#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvix {
namespace {

struct Utf8Case {
  std::string_view text;
  bool valid;
};

TEST(Utf8Test, WellFormednessOfEachSequenceKind) {
  using namespace std::string_view_literals;
  const Utf8Case cases[] = {
      {""sv, true},
      {"plain ascii"sv, true},
      {"a\0b"sv, true},
      {"\xC2\x80"sv, true},          // U+0080, smallest two-byte
      {"\xDF\xBF"sv, true},          // U+07FF
      {"\xE0\xA0\x80"sv, true},      // U+0800, smallest three-byte
      {"\xED\x9F\xBF"sv, true},      // U+D7FF, just below the surrogates
      {"\xEE\x80\x80"sv, true},      // U+E000, just above them
      {"\xEF\xBF\xBF"sv, true},      // U+FFFF
      {"\xF0\x90\x80\x80"sv, true},  // U+10000, smallest four-byte
      {"\xF4\x8F\xBF\xBF"sv, true},  // U+10FFFF, the last code point
      {"ファイル名 café 😀"sv, true},
      {"\x80"sv, false},  // continuation without a lead
      {"\xBF"sv, false},
      {"\xC0\xAF"sv, false},          // overlong '/'
      {"\xC1\xBF"sv, false},          // overlong
      {"\xE0\x9F\xBF"sv, false},      // overlong three-byte
      {"\xF0\x8F\xBF\xBF"sv, false},  // overlong four-byte
      {"\xED\xA0\x80"sv, false},      // U+D800, a surrogate
      {"\xED\xBF\xBF"sv, false},      // U+DFFF
      {"\xF4\x90\x80\x80"sv, false},  // above U+10FFFF
      {"\xF5\x80\x80\x80"sv, false},
      {"\xFF"sv, false},
      {"\xC3"sv, false},  // cut short at the end
      {"\xE3\x83"sv, false},
      {"\xF0\x9F\x98"sv, false},
      {"\xC3(a"sv, false},              // second byte not a continuation
      {"\xE3\x83("sv, false},           // third byte not a continuation
      {"\xF0\x9F\x98("sv, false},       // fourth byte not a continuation
      {"ok\xE3\x83\x95\x80"sv, false},  // stray continuation after a character
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(std::string(c.text));
  }
}

TEST(Utf8Test, AsciiIsEveryByteBelow0x80) {
  std::string all_ascii;
  for (int b = 0; b < 0x80; ++b) all_ascii.push_back(static_cast<char>(b));
  EXPECT_TRUE(IsAscii(all_ascii));
  EXPECT_TRUE(IsAscii(""));
  EXPECT_FALSE(IsAscii("abc\x80"));
  EXPECT_FALSE(IsAscii("é"));
}

}  // namespace
}  // namespace quorvix
