/*
 * Checks ResultListModel as a plain store of text rows, with no view attached. Most tests append
 * rows built by MakeRow, then read them back through Text, Texts or the Qt data and headerData
 * calls and compare them with the same MakeRow values. FirstColumn and Paths turn the model's
 * order and an expected order into comparable lists of paths. The removal cases are table-driven,
 * and the last test watches the insertion signal to see how a large batch arrives.
 */
#include "gui/widgets/result_list_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

namespace quorvix {
namespace {

// The number appears both inside the path and alone as the second text, which lets the removal
// test detect a row whose texts were separated. Changing the path's prefix or suffix means
// changing the offsets used there.
RowTexts MakeRow(int n) {
  const std::string s = std::to_string(n);
  return {"/src/file" + s + ".c", s, "2007.04.21 15:07:17", "5", "3", "1", "33.3 ", "20.0 "};
}

std::vector<std::string> FirstColumn(const ResultListModel& model) {
  std::vector<std::string> paths;
  for (int row = 0; row < model.rowCount(); ++row) paths.emplace_back(model.Text(row, 0));
  return paths;
}

std::vector<std::string> Paths(std::initializer_list<int> numbers) {
  std::vector<std::string> paths;
  for (int n : numbers) paths.push_back(MakeRow(n)[0]);
  return paths;
}

TEST(ResultListModelTest, RowsKeepTheirTextsAndTheOrderOfAppending) {
  ResultListModel model;
  // Covers multi-byte text and an empty text in the middle of a row.
  RowTexts japanese = {"ソース/日本語.cpp", "1234", "", "5", "3", "1", "計測不能", "20.0 "};
  model.AppendRow(MakeRow(2));
  model.AppendRow(japanese);
  model.AppendRow(MakeRow(2));  // a duplicate stays
  model.AppendRows({MakeRow(1), MakeRow(0)});

  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.columnCount(), 8);
  EXPECT_EQ(model.Texts(0), MakeRow(2));
  EXPECT_EQ(model.Texts(1), japanese);
  EXPECT_EQ(model.Texts(2), MakeRow(2));
  EXPECT_EQ(model.Text(3, 0), MakeRow(1)[0]);
  EXPECT_EQ(model.Text(4, 0), MakeRow(0)[0]);
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("ソース/日本語.cpp"));
  EXPECT_EQ(model.data(model.index(1, 6)).toString(), QStringLiteral("計測不能"));
  EXPECT_EQ(model.data(model.index(0, 6)).toString(), QStringLiteral("33.3 "));
}

TEST(ResultListModelTest, BytesThatAreNotUtf8AreKeptExactly) {
  ResultListModel model;
  RowTexts row = MakeRow(0);
  // The letter after \x80 must not be a hex digit, or the escape would swallow it.
  row[0] = std::string("/tmp/a\xff\x80z.c");
  // The explicit length keeps the embedded NUL; without it the string would end after "x".
  row[3] = std::string("x\0y", 3);
  model.AppendRow(row);
  EXPECT_EQ(model.Texts(0), row);
  // Compared through the byte role because a QString cannot carry invalid UTF-8 unchanged.
  EXPECT_EQ(model.data(model.index(0, 0), ResultListModel::kUtf8TextRole).toByteArray(),
            QByteArray("/tmp/a\xff\x80z.c"));
}

TEST(ResultListModelTest, AModelOfOtherColumnsKeepsItsOwnTitlesAlignmentAndTexts) {
  // The flag selects right alignment, as the alignment checks at the end of this test show.
  ResultListModel model({{"Path", false}, {"Added", true}, {"Deleted", true}});
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Added"));
  EXPECT_EQ(model.headerData(3, Qt::Horizontal), QVariant());

  const std::vector<std::string> full = {"a.c", "", "12"};  // an empty text in the middle
  const std::vector<std::string> short_ = {"b.c"};          // missing texts are empty
  const std::vector<std::string> long_ = {"c.c", "1", "2", "ignored"};
  model.AppendRow(full);
  model.AppendRow(short_);
  // Rows may also come as fixed-size arrays, here one text for each of the three columns.
  model.AppendRows(std::vector<std::array<std::string, 3>>{{"d.c", "3", "4"}});
  model.AppendRow(long_);
  ASSERT_EQ(model.rowCount(), 4);
  const std::vector<std::vector<std::string>> expected = {
      {"a.c", "", "12"}, {"b.c", "", ""}, {"d.c", "3", "4"}, {"c.c", "1", "2"}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(model.Text(row, column), expected[row][column]) << row << "," << column;
  EXPECT_EQ(model.Text(0, 3), "");

  // The mask drops the vertical bits, so only the horizontal alignment is compared.
  const auto alignment = [&](int column) {
    return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(0), Qt::AlignLeft);
  EXPECT_EQ(alignment(2), Qt::AlignRight);
}

TEST(ResultListModelTest, OutOfRangeGivesEmptyResults) {
  ResultListModel model;
  model.AppendRow(MakeRow(0));
  EXPECT_EQ(model.Texts(1), RowTexts{});
  EXPECT_EQ(model.Texts(-1), RowTexts{});
  EXPECT_EQ(model.Text(0, 8), "");
  EXPECT_EQ(model.Text(0, -1), "");
  EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
  EXPECT_FALSE(model.removeRows(1, 1));
  // Row 0 exists but row 1 does not: a range that runs past the end is refused whole, and row 0
  // stays.
  EXPECT_FALSE(model.removeRows(0, 2));
  EXPECT_FALSE(model.removeRows(-1, 1));
  EXPECT_EQ(model.rowCount(), 1);
}

TEST(ResultListModelTest, HeaderShowsTheColumnTitlesAndAlignments) {
  ResultListModel model;
  const char* const titles[] = {
      "ファイル名",       "ファイルサイズ", "タイムスタンプ",        "全ステップ数=A",
      "有効ステップ数=B", "コメント行数=C", "コメント含有率(%)=C÷B", "コメント含有率(%)=C÷A"};
  model.AppendRow(MakeRow(0));
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(),
              QString::fromUtf8(titles[column]));
    const Qt::Alignment expected = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
    const auto header = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    const auto cell = model.data(model.index(0, column), Qt::TextAlignmentRole);
    EXPECT_EQ(header.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, expected);
    EXPECT_EQ(cell.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, expected);
  }
  EXPECT_FALSE(model.headerData(8, Qt::Horizontal).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());  // no row numbers
}

TEST(ResultListModelTest, SortingChangesNothing) {
  ResultListModel model;
  // The order 1, 3, 2 is neither ascending nor descending, so either sort below would visibly
  // change it if it took effect.
  model.AppendRows({MakeRow(1), MakeRow(3), MakeRow(2)});
  model.sort(0, Qt::DescendingOrder);
  model.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(FirstColumn(model), Paths({1, 3, 2}));
}

// One removal scenario: rowCount rows are numbered from 0, and removed is the count RemoveRowsAt
// must return, which is distinct existing rows rather than entries in the list.
struct RemoveCase {
  const char* name;
  int rowCount;
  std::vector<int> remove;
  int removed;
};

class ResultListModelRemoveTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(ResultListModelRemoveTest, RemovesExactlyTheNamedRowsAndKeepsTheOrder) {
  const RemoveCase& c = GetParam();
  ResultListModel model;
  std::vector<RowTexts> rows;
  for (int i = 0; i < c.rowCount; ++i) rows.push_back(MakeRow(i));
  model.AppendRows(rows);

  EXPECT_EQ(model.RemoveRowsAt(c.remove), c.removed);

  std::vector<std::string> expected;
  for (int i = 0; i < c.rowCount; ++i) {
    // The indices refer to positions before the call, so a row survives exactly when its original
    // number is not listed.
    if (std::find(c.remove.begin(), c.remove.end(), i) == c.remove.end()) {
      expected.push_back(MakeRow(i)[0]);
    }
  }
  EXPECT_EQ(FirstColumn(model), expected);
  // Each row's texts moved together.
  for (int row = 0; row < model.rowCount(); ++row) {
    const std::string_view path = model.Text(row, 0);
    // "/src/file" takes 9 characters and ".c" takes 2, so "/src/file12.c", 13 long, yields
    // substr(9, 2), which is "12", the row's second text.
    EXPECT_EQ(model.Texts(row)[1], path.substr(9, path.size() - 11));
  }
}

// Gives 0, 2, 4 and so on below count; no two are adjacent, so each row is a separate run to
// remove.
std::vector<int> EveryOther(int count) {
  std::vector<int> rows;
  for (int i = 0; i < count; i += 2) rows.push_back(i);
  return rows;
}

// In UnsortedWithDuplicates, {4, 0, 4, 2, 0} names rows 0, 2 and 4, hence 3; in OutOfRangeIgnored
// only row 1 of three exists, hence 1. The names become test name suffixes, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultListModelRemoveTest,
    ::testing::Values(RemoveCase{"Nothing", 5, {}, 0}, RemoveCase{"OneRun", 5, {1, 2}, 2},
                      RemoveCase{"TwoRuns", 5, {1, 3}, 2},
                      RemoveCase{"UnsortedWithDuplicates", 6, {4, 0, 4, 2, 0}, 3},
                      RemoveCase{"OutOfRangeIgnored", 3, {-1, 3, 100, 1}, 1},
                      RemoveCase{"All", 4, {3, 2, 1, 0}, 4},
                      RemoveCase{"ManyRuns", 200, EveryOther(200), 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultListModelTest, ClearRemovesEveryRow) {
  ResultListModel model;
  model.AppendRows({MakeRow(0), MakeRow(1)});
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  model.AppendRow(MakeRow(7));
  EXPECT_EQ(FirstColumn(model), Paths({7}));
}

TEST(ResultListModelTest, HundredThousandRowsArriveInOneInsertion) {
  constexpr int kRows = 100000;
  ResultListModel model;
  // A row already present makes the batch start at row 1 instead of 0, so a wrong offset would
  // show.
  model.AppendRow(MakeRow(-1));
  std::vector<RowTexts> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) rows.push_back(MakeRow(i));
  // Attached after the first append, so it counts the batch alone.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

  model.AppendRows(rows);

  ASSERT_EQ(inserted.count(), 1);
  // The signal carries parent, first and last; the last row is inclusive, so rows 1 to 100000 are
  // the 100000 new ones.
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), kRows);
  ASSERT_EQ(model.rowCount(), kRows + 1);
  // Each batch row sits one below its own number because of the row appended first.
  EXPECT_EQ(model.Texts(kRows), MakeRow(kRows - 1));
  EXPECT_EQ(model.Text(50001, 0), MakeRow(50000)[0]);
}

}  // namespace
}  // namespace quorvix
