/*
 * Feeds rows of number texts to Totals through AddRow and checks the file count and the three
 * sums, both as values and as the labelled text of TotalsText.
 */
#include "core/list/totals.h"

#include <gtest/gtest.h>

namespace quorvix {
namespace {

TEST(TotalsTest, SelectedRowsOfTheExample) {
  // Rows (10, 6, 2), (5, 3, 1), (7, 0, 7); the first and third are selected.
  Totals totals;
  totals.AddRow("10", "6", "2");
  totals.AddRow("7", "0", "7");
  EXPECT_EQ(totals, (Totals{2, 17, 6, 9}));
  EXPECT_EQ(TotalsText(totals),
            "ファイル数 計 = 2\n\r"
            "全ステップ数 計 = 17\n\r"
            "有効ステップ数 計 = 6\n\r"
            "コメント行数 計 = 9\n\r");
}

TEST(TotalsTest, NoRowsGiveZeros) {
  EXPECT_EQ(TotalsText(Totals{}),
            "ファイル数 計 = 0\n\r"
            "全ステップ数 計 = 0\n\r"
            "有効ステップ数 計 = 0\n\r"
            "コメント行数 計 = 0\n\r");
}

TEST(TotalsTest, TextsThatAreNotNumbersAddZero) {
  Totals totals;
  // Leading blanks are skipped and parsing ends at the x, so the last text adds 12; the row itself
  // still counts.
  totals.AddRow("", "計測不能", " 12x");
  EXPECT_EQ(totals, (Totals{1, 0, 0, 12}));
}

TEST(TotalsTest, SumsWrapAroundLike32BitAdditions) {
  Totals totals;
  totals.AddRow("2147483647", "-2147483648", "1");
  totals.AddRow("1", "-1", "-2");
  // 2147483647 + 1 wraps to the minimum, written as a subtraction because 2147483648 does not fit
  // a 32-bit int.
  EXPECT_EQ(totals, (Totals{2, -2147483647 - 1, 2147483647, -1}));
  EXPECT_EQ(TotalsText(totals),
            "ファイル数 計 = 2\n\r"
            "全ステップ数 計 = -2147483648\n\r"
            "有効ステップ数 計 = 2147483647\n\r"
            "コメント行数 計 = -1\n\r");
}

}  // namespace
}  // namespace quorvix
