#include "core/listfile/number_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace quorvix {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` starts with `word` (lower case), ignoring ASCII case.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (ToLowerAscii(text[i]) != word[i]) return false;
  }
  return true;
}

size_t SkipSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The value of a word that names infinity or NaN at the start of `text`.
bool ReadSpecialWord(std::string_view text, double* value) {
  if (StartsWithWord(text, "inf")) {
    *value = std::numeric_limits<double>::infinity();
    return true;
  }
  if (StartsWithWord(text, "nan")) {
    *value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

// The parts of a decimal number at the start of a text, found before any
// conversion so that the conversion sees exactly the prefix atof would take.
struct DecimalPrefix {
  size_t end = 0;             // one past the prefix
  size_t integer_digits = 0;  // digits before the "."
  size_t leading_zeros = 0;   // zeros before the first other digit, "." skipped
  int64_t exponent = 0;       // the written exponent, held within +/-10^9
};

// Finds the decimal number at the start of `text` (no sign). Returns false
// when there is none (no digit before the exponent).
bool FindDecimalPrefix(std::string_view text, DecimalPrefix* prefix) {
  size_t i = SkipDigits(text, 0);
  prefix->integer_digits = i;
  size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction_end = SkipDigits(text, i + 1);
    fraction_digits = fraction_end - (i + 1);
    i = fraction_end;
  }
  if (prefix->integer_digits + fraction_digits == 0) return false;
  for (size_t k = 0; k < i; ++k) {
    if (text[k] == '.') continue;
    if (text[k] != '0') break;
    ++prefix->leading_zeros;
  }
  prefix->end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      int64_t exponent = 0;
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - '0');
      }
      prefix->exponent = negative ? -exponent : exponent;
      prefix->end = j;
    }
  }
  return true;
}

}  // namespace

double ReadDoubleText(std::string_view text) {
  size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);

  double value = 0.0;
  DecimalPrefix prefix;
  if (ReadSpecialWord(rest, &value)) {
    // value set
  } else if (!FindDecimalPrefix(rest, &prefix)) {
    return 0.0;
  } else {
    const char* first = rest.data();
    const auto result =
        std::from_chars(first, first + prefix.end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
      // The decimal exponent of the first significant digit tells which way.
      const int64_t magnitude = static_cast<int64_t>(prefix.integer_digits) -
                                static_cast<int64_t>(prefix.leading_zeros) + prefix.exponent;
      value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
      value = 0.0;
    }
  }
  return negative ? -value : value;
}

float NarrowToFloat(double value) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  if (std::isnan(value)) return std::signbit(value) ? -kNaN : kNaN;
  // The largest float plus half a unit in its last place: from here on the
  // nearest float (a tie going to the even one) is infinity.
  constexpr double kToInfinity = 0x1.ffffffp127;
  constexpr double kLargest = std::numeric_limits<float>::max();
  const double magnitude = std::fabs(value);
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (magnitude >= kToInfinity) return value > 0 ? kInfinity : -kInfinity;
  if (magnitude > kLargest) {
    return static_cast<float>(value > 0 ? kLargest : -kLargest);
  }
  return static_cast<float>(value);
}

}  // namespace quorvix
