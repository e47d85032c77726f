#include "cli/display_width.h"

#include <gtest/gtest.h>

namespace quorvix::cli {
namespace {

TEST(DisplayWidthTest, WideCharactersTakeTwoColumns) {
  const struct {
    const char* text;
    size_t width;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"ファイル名", 10},
      {"ﾚﾃﾞｨ", 4},  // half-width katakana
      {"全ステップ数=A", 14},
      {"café", 4},
      {"\xff\xfe", 2},  // bytes that are no UTF-8 count one each
      {"\xe3\x83", 2},  // a sequence cut short
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
}  // namespace quorvix::cli
