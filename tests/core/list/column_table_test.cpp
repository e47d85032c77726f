/*
 * Pins the title, default width and alignment of each list column, and then the behaviour of the
 * width table that can be written to. That table is shared state reached through a function, so
 * the second test changes it in place and puts the defaults back before it ends.
 */
#include "core/list/column_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorvix {
namespace {

TEST(ColumnTableTest, TitlesWidthsAndAlignmentsOfTheEightColumns) {
  struct Expected {
    std::string_view title;
    int32_t width;
    ColumnAlign align;
  };
  // Sized by the constant, so a ninth row would not compile unless kColumnCount grew with it.
  const Expected expected[kColumnCount] = {
      {"ファイル名", 350, ColumnAlign::kLeft},
      {"ファイルサイズ", 90, ColumnAlign::kRight},
      {"タイムスタンプ", 110, ColumnAlign::kRight},
      {"全ステップ数=A", 100, ColumnAlign::kRight},
      {"有効ステップ数=B", 120, ColumnAlign::kRight},
      {"コメント行数=C", 100, ColumnAlign::kRight},
      {"コメント含有率(%)=C÷B", 150, ColumnAlign::kRight},  // ÷ is U+00F7 DIVISION SIGN
      {"コメント含有率(%)=C÷A", 150, ColumnAlign::kRight},
  };
  for (size_t i = 0; i < kColumnCount; ++i) {
    SCOPED_TRACE(testing::Message() << "column " << i + 1);
    EXPECT_EQ(kColumns[i].title, expected[i].title);
    EXPECT_EQ(kColumns[i].defaultWidth, expected[i].width);
    EXPECT_EQ(kColumns[i].align, expected[i].align);
  }
}

TEST(ColumnTableTest, WidthTableStartsAtTheDefaultsAndKeepsWhatIsWritten) {
  const ColumnWidths defaults = {350, 90, 110, 100, 120, 100, 150, 150};
  EXPECT_EQ(DefaultColumnWidths(), defaults);
  EXPECT_EQ(ColumnWidthTable(), defaults);

  ColumnWidthTable()[0] = 500;
  ColumnWidthTable()[7] = -3;  // whatever the settings held is kept as it is
  EXPECT_EQ(ColumnWidthTable()[0], 500);
  EXPECT_EQ(ColumnWidthTable()[7], -3);
  EXPECT_EQ(ColumnWidthTable()[1], 90);

  // Besides being checked, the reset keeps 500 and -3 from leaking into later tests in the same
  // process.
  ResetColumnWidthTable();
  EXPECT_EQ(ColumnWidthTable(), defaults);
}

}  // namespace
}  // namespace quorvix
