#include "core/text/cp932.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorvix {
namespace {

using namespace std::string_view_literals;

struct Pair {
  std::string_view utf8;
  std::string_view cp932;
};

// Characters of each kind the code page holds, with their bytes.
constexpr Pair kPairs[] = {
    {"ファイル名"sv, "\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC"sv},
    {"計測不能"sv, "\x8C\x76\x91\xAA\x95\x73\x94\x5C"sv},  // 0x5C as a second byte
    {"コメント含有率(%)=C÷B"sv,
     "\x83\x52\x83\x81\x83\x93\x83\x67\x8A\xDC\x97\x4C\x97\xA6(%)=C\x81\x80\x42"sv},
    {"ﾌｧｲﾙ"sv, "\xCC\xA7\xB2\xD9"sv},  // half-width katakana: single bytes
    {"①"sv, "\x87\x40"sv},             // the code page's extension rows
    {"ⅰ"sv, "\xFA\x40"sv},
    {"～"sv, "\x81\x60"sv},
    {"C:\\src\\a.c ~"sv, "C:\\src\\a.c ~"sv},  // backslash and tilde stay ASCII
    {"a\0b"sv, "a\0b"sv},
    {""sv, ""sv},
};

TEST(Cp932Test, ConvertsBothWaysByteForByte) {
  for (const Pair& p : kPairs) {
    std::string cp932 = "left over";
    ASSERT_TRUE(Utf8ToCp932(p.utf8, &cp932)) << p.utf8;
    EXPECT_EQ(cp932, p.cp932) << p.utf8;
    std::string utf8 = "left over";
    ASSERT_TRUE(Cp932ToUtf8(p.cp932, &utf8)) << p.utf8;
    EXPECT_EQ(utf8, p.utf8);
  }
}

TEST(Cp932Test, AsciiNextToDoubleByteTextIsUnchanged) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  std::string cp932;
  ASSERT_TRUE(Utf8ToCp932(ascii + "表", &cp932));
  EXPECT_EQ(cp932, ascii + "\x95\x5C");
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8(ascii + "\x95\x5C", &utf8));
  EXPECT_EQ(utf8, ascii + "表");
}

TEST(Cp932Test, DuplicateCodesReadAsTheirCharacter) {
  // The code page holds some characters twice; either code reads as the
  // character, and the character is written with its first code.
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8("\x87\x90"sv, &utf8));
  EXPECT_EQ(utf8, "≒");
  std::string cp932;
  ASSERT_TRUE(Utf8ToCp932("≒", &cp932));
  EXPECT_EQ(cp932, "\x81\xE0");
}

TEST(Cp932Test, RefusesWhatCannotBeWrittenExactly) {
  const std::string_view refused[] = {
      "café"sv,  // not in the code page
      "a😀.c"sv,
      "\xC2\xA5"sv,      // YEN SIGN: the converter would write 0x5C, a backslash
      "\xE2\x80\xBE"sv,  // OVERLINE: would become '~'
      "\xC2\xAC"sv,      // NOT SIGN: would read back as FULLWIDTH NOT SIGN
      "\xE3\x80\x9C"sv,  // WAVE DASH: would read back as FULLWIDTH TILDE
      "\xE2\x88\x92"sv,  // MINUS SIGN: would read back as FULLWIDTH HYPHEN-MINUS
      "\xE2\x80\x96"sv,  // DOUBLE VERTICAL LINE: would read back as PARALLEL TO
      "name\xFF.c"sv,    // not UTF-8
      "\x80"sv,
      "表\xE3\x83"sv,    // cut short
      "\xC0\xAF"sv,      // overlong
      "\xED\xA0\x80"sv,  // surrogate
  };
  for (std::string_view text : refused) {
    std::string out = "left over";
    EXPECT_FALSE(Utf8ToCp932(text, &out)) << testing::PrintToString(std::string(text));
    EXPECT_EQ(out, "");
  }
}

TEST(Cp932Test, RefusesBytesThatAreNoCharacter) {
  const std::string_view refused[] = {
      "abc\x83"sv,   // lead byte at the end
      "\x83\x20"sv,  // lead byte before a byte that cannot follow it
      "\x80"sv,      // bytes no character starts with
      "\xA0"sv,     "\xFD"sv, "\xFF"sv,
      "\x85\x40"sv,  // unassigned code
  };
  for (std::string_view bytes : refused) {
    std::string out = "left over";
    EXPECT_FALSE(Cp932ToUtf8(bytes, &out)) << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(out, "");
  }
}

TEST(Cp932Test, ConvertsOnSeveralThreadsAtOnce) {
  const std::string text = "ファイル名/計測不能/ﾌｧｲﾙ/①/" + std::string(300, 'x');
  std::string expected;
  ASSERT_TRUE(Utf8ToCp932(text, &expected));
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        std::string cp932;
        std::string back;
        if (!Utf8ToCp932(text, &cp932) || cp932 != expected || !Cp932ToUtf8(cp932, &back) ||
            back != text) {
          ++mismatches;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(Cp932Test, LongTextGrowsTheOutput) {
  // Half-width katakana take three bytes in UTF-8 and one in the code page,
  // so reading them back needs three times the input's room.
  const std::string cp932(10000, '\xB1');
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8(cp932, &utf8));
  std::string expected;
  for (int i = 0; i < 10000; ++i) expected += "ｱ";
  EXPECT_EQ(utf8, expected);
}

}  // namespace
}  // namespace quorvix
