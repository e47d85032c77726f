#include "core/list/shorten_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix {
namespace {

// Widths by byte, so that a cut inside a character shows in the width:
// 'a' 5, 'W' 11, '.' 3, other ASCII 8; a continuation byte (0x80..0xBF) 4;
// the lead bytes 0xC3 2 ("é" = 6), 0xE3 6 ("あ" = 14), 0xF0 5 ("😀" = 17);
// any other byte 7. "..." is 9 wide. Counts its calls.
class FakeMeasurer : public TextMeasurer {
 public:
  int Width(std::string_view text) const override {
    ++calls;
    int width = 0;
    for (const char ch : text) width += ByteWidth(static_cast<unsigned char>(ch));
    return width;
  }
  mutable int calls = 0;

 private:
  static int ByteWidth(unsigned char b) {
    switch (b) {
      case 'a':
        return 5;
      case 'W':
        return 11;
      case '.':
        return 3;
      case 0xC3:
        return 2;
      case 0xE3:
        return 6;
      case 0xF0:
        return 5;
      default:
        break;
    }
    if (b < 0x80) return 8;
    if (b <= 0xBF) return 4;
    return 7;
  }
};

struct Case {
  std::string text;
  int available;
  int margin;
  std::string expected;
  bool shortened;
};

void CheckCases(const std::vector<Case>& cases) {
  const FakeMeasurer measurer;
  for (const Case& c : cases) {
    const ShortenedText result = ShortenToWidth(measurer, c.text, c.available, c.margin);
    EXPECT_EQ(result.text, c.expected) << testing::PrintToString(c.text) << " in " << c.available;
    EXPECT_EQ(result.shortened, c.shortened)
        << testing::PrintToString(c.text) << " in " << c.available;
  }
}

TEST(ShortenToWidthTest, FitsOrIsCutToTheLongestFittingBeginning) {
  CheckCases({
      {"", 0, 4, "", false},                           // empty: unchanged even without room
      {"aaaa", 24, 4, "aaaa", false},                  // 20 + 4 = 24: fits exactly
      {"aaaa", 22, 4, "a...", true},                   // "aa" would need 10 + 4 + 9 = 23
      {"aaaaa", 28, 4, "aaa...", true},                // "aaa" needs exactly 15 + 4 + 9 = 28
      {"aaaaW", 34, 4, "aaaa...", true},               // the whole is 35 wide with its margin
      {"aaaa", -100, 4, "a...", true},                 // nothing fits: the first step stays
      {"W", 10, 0, "W...", true},                      // a single step that does not fit is kept
      {"a...", 14, 0, "a...", false},                  // fits, although it ends in dots
      {"aaaa", 2147483647, 2147483647, "a...", true},  // sums do not overflow
  });
}

TEST(ShortenToWidthTest, NeverCutsInsideACharacter) {
  // Widths: a 5, é 6, あ 14, 😀 17; a cut after 1..3 bytes of "😀" would be
  // 5, 9 or 13 wide.
  CheckCases({
      {"あいう", 42, 0, "あいう", false},
      {"あいう", 37, 0, "あい...", true},
      {"あいう", 36, 0, "あ...", true},
      {"aé😀a", 33, 1, "aé...", true},  // room 23: "aé" + 2 bytes of 😀 would fit
      {"aé😀aa", 37, 0, "aé😀...", true},
      {"😀", 0, 0, "😀...", true},  // the first step is a whole character
  });
}

TEST(ShortenToWidthTest, EachByteOutsideAWellFormedCharacterIsAStep) {
  CheckCases({
      {"\xFF\xFE"
       "aa",
       23, 0, "\xFF\xFE...", true},
      {"\xE3\x81"
       "bc",
       18, 0, "\xE3...", true},  // a lead byte cut short
      {"\xED\xA0\x80"
       "b",
       22, 0, "\xED\xA0...", true},  // a surrogate is no character
      {"\xC0\xAF"
       "b",
       0, 0, "\xC0...", true},                  // an overlong form neither
      {"\x80\x80\x80", 0, 0, "\x80...", true},  // stray continuation bytes
  });
}

// The rule taken literally: drop one step at a time from the end, from the
// text less its last step, until the kept steps plus margin and "..." fit;
// stop at the first step in any case.
std::string LiteralShorten(const TextMeasurer& measurer, const std::vector<std::string>& steps,
                           int available, int margin) {
  std::string whole;
  for (const std::string& step : steps) whole += step;
  if (whole.empty() || measurer.Width(whole) + margin <= available) return whole;
  const int dots = measurer.Width("...");
  std::string kept = whole;
  for (size_t n = steps.size(); n > 1; --n) {
    kept.resize(kept.size() - steps[n - 1].size());
    if (measurer.Width(kept) + margin + dots <= available) break;
  }
  return kept + "...";
}

TEST(ShortenToWidthTest, AgreesWithTheStepByStepRule) {
  const std::vector<std::string> alphabet = {"a", "W", ".", "x", "é", "あ", "😀", "\xFF", "\x80"};
  std::mt19937 random(20240601);
  const FakeMeasurer measurer;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> steps(random() % 30);
    std::string text;
    for (std::string& step : steps) {
      step = alphabet[random() % alphabet.size()];
      text += step;
    }
    const int available = static_cast<int>(random() % 260) - 10;
    const int margin = static_cast<int>(random() % 13);
    EXPECT_EQ(ShortenToWidth(measurer, text, available, margin).text,
              LiteralShorten(measurer, steps, available, margin))
        << testing::PrintToString(text) << " in " << available << " margin " << margin;
  }
}

TEST(ShortenToWidthTest, LongTextTakesFewMeasurements) {
  // A path of thousands of characters in a narrow column is measured a few
  // dozen times, not once per character.
  const FakeMeasurer measurer;
  const ShortenedText result = ShortenToWidth(measurer, std::string(4000, 'a'), 100, 12);
  EXPECT_EQ(result.text, std::string(15, 'a') + "...");  // 75 + 12 + 9 <= 100
  EXPECT_LT(measurer.calls, 40);
}

}  // namespace
}  // namespace quorvix
