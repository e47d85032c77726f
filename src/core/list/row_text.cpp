#include "core/list/row_text.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace quorvix {

namespace {

constexpr size_t kRatioFieldWidth = 5;

// Fixed notation with `decimals` decimals, rounded to nearest (an exact half
// to even), in the "C" locale's form whatever the process locale is.
std::string FixedText(double value, int decimals) {
  // The longest finite double in fixed notation with one decimal needs
  // 1 sign + 309 digits + 2 characters.
  char buffer[330];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// A double lies exactly halfway between two one-decimal values only if it is
// (2k + 1) / 20 exactly, which a binary fraction can be only as m / 4 with m
// odd: so the value times four (an exact product) is an odd integer.
bool IsExactHalfAtOneDecimal(double value) {
  const double quarters = value * 4.0;
  return std::isfinite(quarters) && quarters == std::trunc(quarters) &&
         std::fmod(quarters, 2.0) != 0.0;
}

// The one-decimal text of an exact half rounded away from zero. Its
// fractional part is .25 or .75, so it rounds to .3 or .8 of the same whole
// part; built from the whole part so that no rounding step is involved.
std::string HalfAwayFromZeroText(double value) {
  const double magnitude = std::fabs(value);
  const double whole = std::trunc(magnitude);
  std::string text = value < 0 ? "-" : "";
  text += FixedText(whole, 0);
  text += (magnitude - whole) < 0.5 ? ".3" : ".8";
  return text;
}

}  // namespace

std::string CountText(int64_t n) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

std::string RatioText(double percent) {
  std::string text =
      IsExactHalfAtOneDecimal(percent) ? HalfAwayFromZeroText(percent) : FixedText(percent, 1);
  if (text.size() < kRatioFieldWidth) text.append(kRatioFieldWidth - text.size(), ' ');
  return text;
}

std::string CommentRatioText(uint32_t c, int32_t divisor) {
  if (divisor == 0) return std::string(kUnmeasurableText);
  return RatioText(static_cast<double>(c) / static_cast<double>(divisor) * 100.0);
}

std::string TimeStampText(int64_t t) {
  if (t < 0) return {};
  if constexpr (sizeof(time_t) < sizeof(int64_t)) {
    if (t > static_cast<int64_t>(std::numeric_limits<time_t>::max())) return {};
  }
  const auto time = static_cast<time_t>(t);
  struct tm local {};
  if (localtime_r(&time, &local) == nullptr) return {};
  char buffer[64];
  const size_t length = std::strftime(buffer, sizeof buffer, "%Y.%m.%d %H:%M:%S", &local);
  if (length == 0) return {};
  return std::string(buffer, length);
}

RowTexts MakeRowTexts(const Measurement& m) {
  const auto comments = static_cast<uint32_t>(m.m_nCommentLines);
  return RowTexts{
      m.m_strPath,
      CountText(m.m_fileStatus.m_size),
      TimeStampText(m.m_fileStatus.m_mtime),
      CountText(m.m_nAllSteps),
      CountText(m.m_nEffectiveSteps),
      CountText(m.m_nCommentLines),
      CommentRatioText(comments, m.m_nEffectiveSteps),
      CommentRatioText(comments, m.m_nAllSteps),
  };
}

}  // namespace quorvix
