/*
 * Checks how text becomes a double and how a double becomes a float. The text tests cover where
 * reading stops, what counts as no number, and results too large or too small for a double. The
 * narrowing test covers ties, overflow, underflow and the signs of zero and NaN.
 */
#include "core/listfile/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvix {
namespace {

TEST(ReadDoubleTextTest, ReadsTheLongestDecimalPrefixLikeAtof) {
  // The digits and the exponent count together: 0.00001e400 is 1e395, still too large for a
  // double, and 100000e-400 is 1e-395, which becomes 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"33.3 ", 33.3},
      {"0.0  ", 0.0},
      {"100.0", 100.0},
      {"-50.0", -50.0},
      {"+6.3", 6.3},
      {" \t\n\v\f\r12.5", 12.5},
      {"7", 7.0},
      {"7.", 7.0},
      {".5", 0.5},
      {"1e2", 100.0},
      {"1E+2x", 100.0},
      {"25e-1", 2.5},
      {"3e", 3.0},  // no digit after the "e": the exponent is not taken
      {"3e+", 3.0},
      {"4.5.6", 4.5},
      {"0x10", 0.0},   // decimal only
      {"12,5", 12.0},  // "," is no decimal point, whatever the locale
      {"計測不能", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"e5", 0.0},
      {"- 1", 0.0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"1e99999999999999999999", HUGE_VAL},
      {"1e-400", 0.0},
      {"0e99999999999", 0.0},
      {"0.00001e400", HUGE_VAL},
      {"100000e-400", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDoubleText(c.text), c.value) << '"' << c.text << '"';
  }
}

// NaN equals nothing, itself included, so isnan and signbit check it instead of EXPECT_EQ.
TEST(ReadDoubleTextTest, ReadsTheWordsForInfinityAndNaN) {
  EXPECT_EQ(ReadDoubleText("inf  "), HUGE_VAL);
  EXPECT_EQ(ReadDoubleText("-INFINITY"), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(ReadDoubleText("nan  ")));
  EXPECT_TRUE(std::signbit(ReadDoubleText("-nan ")));
  EXPECT_EQ(ReadDoubleText("in"), 0.0);
}

TEST(NarrowToFloatTest, RoundsToNearestFloat) {
  const float max = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  // Floats just above 1 lie 2^-23 apart. 1 + 2^-24 is therefore a tie that falls to 1, while 1 +
  // 1.5 * 2^-23 is a tie that rises to 1 + 2^-22.
  const struct {
    double value;
    float narrowed;
  } cases[] = {
      {33.3, 33.3f},
      {-0.0, -0.0f},
      {1.0 + 0x1p-24, 1.0f},               // ties go to the even float
      {1.0 + 0x1.8p-23, 1.0f + 0x1p-22f},  //
      {1.0 + 0x1.1p-24, 1.0f + 0x1p-23f},  // just above a tie
      {0x1.fffffefffffffp127, max},
      {0x1.ffffffp127, inf},  // half a unit beyond the largest float
      {-1e300, -inf},
      {HUGE_VAL, inf},
      {1e-50, 0.0f},
  };
  for (const auto& c : cases) {
    const float narrowed = NarrowToFloat(c.value);
    // Comparing the bits tells -0.0f from 0.0f, which == treats as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(narrowed), std::bit_cast<uint32_t>(c.narrowed)) << c.value;
  }
  EXPECT_TRUE(std::isnan(NarrowToFloat(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::signbit(NarrowToFloat(-std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace quorvix
