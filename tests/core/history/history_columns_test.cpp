// The texts of a history's points that the command line and the window both
// write: dates on the committer's clock, ratios, the column groups per
// syntax and the CSV lines.
#include "core/history/history_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvix {
namespace {

HistoryPoint Point(int64_t time, int offset) {
  HistoryPoint point;
  // A full id of 40 digits, so that the short form of 12 can be told from it.
  point.commit = std::string(20, 'a') + std::string(20, 'b');
  point.time = time;
  point.offset = offset;
  return point;
}

TEST(HistoryColumnsTest, DatesAreOnTheCommittersClock) {
  struct Case {
    int64_t time;
    // Minutes east of UTC, negative to the west. At -630 the clock is 10 hours 30 minutes behind,
    // which puts 10:00 on the day before at 23:30. At -30 the hours are 00, so the minus sign has
    // to come from the whole offset and not from its hours.
    int offset;
    const char* text;
    const char* rfc3339;
  };
  // 1704448800 is 2024-01-05 10:00:00 UTC.
  for (const Case& c : {
           Case{1704448800, 0, "2024-01-05 10:00:00 +0000", "2024-01-05T10:00:00+00:00"},
           Case{1704448800, 540, "2024-01-05 19:00:00 +0900", "2024-01-05T19:00:00+09:00"},
           Case{1704448800, -630, "2024-01-04 23:30:00 -1030", "2024-01-04T23:30:00-10:30"},
           Case{1704448800, 330, "2024-01-05 15:30:00 +0530", "2024-01-05T15:30:00+05:30"},
           Case{1704448800, -30, "2024-01-05 09:30:00 -0030", "2024-01-05T09:30:00-00:30"},
       }) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(HistoryDateText(Point(c.time, c.offset)), c.text);
    EXPECT_EQ(HistoryRfc3339DateText(Point(c.time, c.offset)), c.rfc3339);
  }
}

// The first number as a percentage of the second, rounded to one decimal. It may exceed 100, as 5
// of 2 gives 250.0, and a second number of 0 gives a text in place of a division.
TEST(HistoryColumnsTest, RatiosHaveOneDecimalAndNoBlanks) {
  EXPECT_EQ(HistoryRatioText(1, 3), "33.3");
  EXPECT_EQ(HistoryRatioText(2, 3), "66.7");
  EXPECT_EQ(HistoryRatioText(0, 7), "0.0");
  EXPECT_EQ(HistoryRatioText(3, 3), "100.0");
  EXPECT_EQ(HistoryRatioText(5, 2), "250.0");
  EXPECT_EQ(HistoryRatioText(0, 0), "計測不能");
}

TEST(HistoryColumnsTest, TheExportQuotesSubjectsAndTagsAndKeepsTheWholeId) {
  HistoryPoint point = Point(1704448800, 540);
  point.subject = "fix \"a, b\"";
  point.tags = {"v1.0", "release,1"};
  // In order: files, all steps, effective steps, comment lines and blank lines. The two ratios of
  // the row follow from them: 3 / 4 is 75.0 and 3 / 9 is 33.3.
  point.totals = {2, 9, 4, 3, 0};
  HistoryPoint empty = Point(1704448800, 0);
  empty.subject = "empty";
  const std::string id = point.commit;
  // A quote inside a field is doubled, and the tags are joined into one field that is quoted as a
  // whole. The plain subject "empty" gets no quotes, and a point without tags leaves its field
  // empty.
  EXPECT_EQ(HistoryCsvText({point, empty}),
            "コミット,日時,件名,タグ,ファイル数,全ステップ数=A,有効ステップ数=B,コメント行数=C,"
            "空行数,コメント含有率(%)=C÷B,コメント含有率(%)=C÷A\r\n" +
                id +
                ",2024-01-05 19:00:00 +0900,\"fix \"\"a, b\"\"\",\"v1.0, release,1\","
                "2,9,4,3,0,75.0,33.3\r\n" +
                id + ",2024-01-05 10:00:00 +0000,empty,,0,0,0,0,0,計測不能,計測不能\r\n");
  EXPECT_EQ(MakeHistoryRowTexts(point, kHistoryShortCommitDigits)[0], id.substr(0, 12));
}

TEST(HistoryColumnsTest, AGroupFollowsTheTotalsAndIsZeroWhereTheGroupIsAbsent) {
  HistoryPoint point = Point(1704448800, 0);
  point.totals = {2, 8, 3, 2, 1};
  point.groups = {{"c-family", {1, 4, 1, 1, 1}}};
  const std::vector<std::string> groupNames = {"c-family", "object-pascal"};
  const std::vector<std::string> texts =
      MakeHistoryTexts(point, kHistoryFullCommitDigits, groupNames);
  // Eleven columns of the point itself, then seven for each name in groupNames, whether or not the
  // point has that group: 11 + 2 * 7 = 25.
  ASSERT_EQ(texts.size(), kHistoryColumnCount + 2 * kHistoryGroupColumnCount);
  const auto group = [&](size_t first) {
    return std::vector<std::string>(texts.begin() + static_cast<ptrdiff_t>(first),
                                    texts.begin() + static_cast<ptrdiff_t>(first) + 7);
  };
  // The totals begin at column 4, after commit, date, subject and tags. The groups follow at 11
  // and 18, in the order of groupNames. An absent group still fills its columns, so that later
  // ones stay under their titles.
  EXPECT_EQ(group(4), (std::vector<std::string>{"2", "8", "3", "2", "1", "66.7", "25.0"}));
  EXPECT_EQ(group(11), (std::vector<std::string>{"1", "4", "1", "1", "1", "100.0", "25.0"}));
  EXPECT_EQ(group(18), (std::vector<std::string>{"0", "0", "0", "0", "0", "計測不能", "計測不能"}));
  // The point's own texts are those of its row without groups.
  const HistoryRowTexts row = MakeHistoryRowTexts(point, kHistoryFullCommitDigits);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 11),
            std::vector<std::string>(row.begin(), row.end()));

  const std::vector<std::string> names = {"c-family"};
  // The function is applied to the fixed titles only. The group's name is put before the result as
  // it stands.
  const std::vector<std::string> titles = HistoryTitles(names, [](std::string_view title) {
    std::string shown = "<";
    return shown.append(title).append(">");
  });
  ASSERT_EQ(titles.size(), kHistoryColumnCount + kHistoryGroupColumnCount);
  EXPECT_EQ(titles[0], "<コミット>");
  EXPECT_EQ(titles[11], "c-family <ファイル数>");
  EXPECT_EQ(titles[17], "c-family <コメント含有率(%)=C÷A>");
  // Without a function the titles come out unchanged.
  EXPECT_EQ(HistoryTitles({})[8], "空行数");
}

}  // namespace
}  // namespace quorvix
