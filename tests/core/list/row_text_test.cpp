/*
 * Checks how the numbers of a measurement become the texts of a list row: counts, percentages with
 * one decimal, local times, and all eight together. The time stamps depend on the process's time
 * zone, so each test that formats one first sets a fixed zone through a scoped object, which
 * restores the old one at the end of its block. The row tests start from one example measurement
 * and change only the fields they are about.
 */
#include "core/list/row_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace quorvix {
namespace {

// Sets TZ for the life of the object and puts the old value back after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; changing the variable alone need not affect later
    // conversions to local time.
    tzset();
  }
  ~ScopedTimeZone() {
    // Tells a variable that was not set from one that was set to an empty text, so each is put
    // back as it was.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the zone a second time, possibly after another object had set its own.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// 2007-04-21 06:07:17 UTC, which is 15:07:17 at UTC+9.
constexpr int64_t kExampleTime = 1177135637;
// The sign in this form counts westward, so -9 means nine hours ahead of UTC.
constexpr const char* kUtcPlus9 = "JST-9";  // POSIX form: needs no time-zone database

TEST(CountTextTest, PlainDecimal) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1234, "1234"},
      {-5, "-5"},
      {5368709120, "5368709120"},  // 5 GiB: sizes are not cut to 32 bits
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountText(c.n), c.text) << c.n;
}

// Short texts are filled up with spaces on the right to five characters; longer ones keep their
// full length.
TEST(RatioTextTest, OneDecimalInAFieldOfFive) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {0.0, "0.0  "},
      {12.5, "12.5 "},
      {33.333333333333336, "33.3 "},
      {100.0, "100.0"},
      {250.0, "250.0"},
      {1e20, "100000000000000000000.0"},  // longer than the field: not cut
      {-25.0, "-25.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RatioText(c.percent), c.text) << c.percent;
}

// The usual rounding of printf sends an exact half to the even digit and would make 6.25 into 6.2,
// so these cases need a step of their own. Near 2^50 doubles lie 1/4 apart, and adding a small
// amount before formatting would be lost or jump too far.
TEST(RatioTextTest, ExactHalvesRoundAwayFromZero) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {6.25, "6.3  "},
      {0.25, "0.3  "},
      {0.75, "0.8  "},
      {99.75, "99.8 "},
      {-6.25, "-6.3 "},
      {-0.25, "-0.3 "},
      {1000000.75, "1000000.8"},
      {1125899906842624.25, "1125899906842624.3"},  // 2^50 + 1/4: no room to nudge
  };
  for (const auto& c : cases) EXPECT_EQ(RatioText(c.percent), c.text) << c.percent;
}

// Guards against treating near halves as halves: the doubles next to 6.25 on either side must
// still go their own ways.
TEST(RatioTextTest, EverythingElseRoundsToTheNearerDecimal) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {std::nextafter(6.25, 0.0), "6.2  "},    // just below a half
      {std::nextafter(6.25, 100.0), "6.3  "},  // just above
      {6.35, "6.3  "},                         // the double nearest 6.35 lies below it
      {0.05, "0.1  "},                         // the double nearest 0.05 lies above it
      {99.95, "100.0"},                        // above, and the carry widens the text
      {2.5, "2.5  "},                          // a half at the first decimal is exact
      {99.94, "99.9 "},
  };
  for (const auto& c : cases) EXPECT_EQ(RatioText(c.percent), c.text) << c.percent;
}

// A divisor of 0 gives the fixed text even when the comment count is 0 too, so no division by zero
// reaches the formatting.
TEST(CommentRatioTextTest, CommentsOverDivisorInPercent) {
  const struct {
    uint32_t c;
    int32_t divisor;
    std::string text;
  } cases[] = {
      {1, 3, "33.3 "},
      {1, 5, "20.0 "},
      {1, 16, "6.3  "},  // exactly 6.25
      {3, 3, "100.0"},
      {5, 2, "250.0"},
      {0, 7, "0.0  "},
      {0, 0, "計測不能"},
      {7, 0, "計測不能"},
      // The dividend is unsigned, the divisor signed.
      {4294967295u, 1, "429496729500.0"},
      {1, -4, "-25.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommentRatioText(c.c, c.divisor), c.text) << c.c << " / " << c.divisor;
  }
}

// The same instant is shown under two zones, each in its own block so that the first is undone
// before the second is set. 253402268399 is the last second of the year 9999 at UTC+9.
TEST(TimeStampTextTest, LocalTime) {
  {
    ScopedTimeZone tz(kUtcPlus9);
    EXPECT_EQ(TimeStampText(kExampleTime), "2007.04.21 15:07:17");
    EXPECT_EQ(TimeStampText(0), "1970.01.01 09:00:00");
    EXPECT_EQ(TimeStampText(253402268399), "9999.12.31 23:59:59");
  }
  {
    ScopedTimeZone tz("UTC0");
    EXPECT_EQ(TimeStampText(kExampleTime), "2007.04.21 06:07:17");
  }
}

// Negative times and those whose year cannot be represented give an empty text, not an error.
TEST(TimeStampTextTest, EmptyForTimesThatCannotBeShown) {
  ScopedTimeZone tz(kUtcPlus9);
  EXPECT_EQ(TimeStampText(-1), "");
  EXPECT_EQ(TimeStampText(std::numeric_limits<int64_t>::min()), "");
  EXPECT_EQ(TimeStampText(std::numeric_limits<int64_t>::max()), "");  // beyond any year
}

Measurement ExampleMeasurement() {
  Measurement m;
  m.m_strPath = "C:\\src\\a.c";
  m.m_fileStatus.m_size = 1234;
  m.m_fileStatus.m_mtime = kExampleTime;
  m.m_nAllSteps = 5;
  m.m_nEffectiveSteps = 3;
  m.m_nCommentLines = 1;
  return m;
}

TEST(MakeRowTextsTest, TheEightTextsOfAMeasurement) {
  ScopedTimeZone tz(kUtcPlus9);
  const RowTexts expected = {"C:\\src\\a.c", "1234", "2007.04.21 15:07:17", "5", "3", "1",
                             "33.3 ",        "20.0 "};
  EXPECT_EQ(MakeRowTexts(ExampleMeasurement()), expected);
}

// Only the ratio over the effective steps loses its divisor; the one over all steps is still 3 / 4
// = 75.0.
TEST(MakeRowTextsTest, NoEffectiveStepsGivesUnmeasurableRatio) {
  ScopedTimeZone tz(kUtcPlus9);
  Measurement m = ExampleMeasurement();
  m.m_nAllSteps = 4;
  m.m_nEffectiveSteps = 0;
  m.m_nCommentLines = 3;
  const RowTexts texts = MakeRowTexts(m);
  EXPECT_EQ(texts[4], "0");
  EXPECT_EQ(texts[6], "計測不能");
  EXPECT_EQ(texts[7], "75.0 ");
}

TEST(MakeRowTextsTest, KeepsPathBytesLargeSizesAndUnsignedComments) {
  ScopedTimeZone tz(kUtcPlus9);
  Measurement m = ExampleMeasurement();
  m.m_strPath = "/home/u/src/na,me \xFF\"x\".c";  // any bytes a Linux name may hold
  m.m_fileStatus.m_size = 5368709120;
  m.m_fileStatus.m_mtime = -1;
  m.m_nAllSteps = 1;
  m.m_nEffectiveSteps = 1;
  // The count column shows the signed value, while both ratios read the same bits as 4294967295
  // and, over a divisor of 1, give 429496729500.0.
  m.m_nCommentLines = -1;  // read as unsigned for the ratio
  const RowTexts texts = MakeRowTexts(m);
  EXPECT_EQ(texts[0], m.m_strPath);
  EXPECT_EQ(texts[1], "5368709120");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[5], "-1");
  EXPECT_EQ(texts[6], "429496729500.0");
  EXPECT_EQ(texts[7], "429496729500.0");
}

}  // namespace
}  // namespace quorvix
