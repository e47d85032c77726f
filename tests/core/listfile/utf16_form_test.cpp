#include "core/listfile/utf16_form.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvix {
namespace {

TEST(Utf16FormTest, CharactersBecomeUtf16AndOtherBytesLoneSurrogates) {
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"café", u"café"},
      {"計測不能", u"計測不能"},
      {"😀", u"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
      {"\xFF", u"\xDCFF"},
      {"\x80", u"\xDC80"},
      {"a\xC3", u"a\xDCC3"},                              // cut short
      {"\xC3(", u"\xDCC3("},                              // no continuation byte
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // overlong "/"
      {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},            // overlong "/"
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},            // the surrogate U+DC80 itself
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
      {"\xE3\x81\xE3\x81\x82", u"\xDCE3\xDC81あ"},        // a cut sequence before a whole one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BytesToUtf16Form(c.bytes), c.units) << c.bytes;
    EXPECT_EQ(Utf16FormToBytes(c.units), c.bytes) << c.bytes;
  }
}

TEST(Utf16FormTest, EveryByteStringSurvivesTheRoundTrip) {
  // All two-byte strings, and three-byte strings around the multibyte leads.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(Utf16FormToBytes(BytesToUtf16Form(two)), two) << a << ' ' << b;
      for (int c : {0x00, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF}) {
        const std::string three = two + static_cast<char>(c);
        ASSERT_EQ(Utf16FormToBytes(BytesToUtf16Form(three)), three) << a << ' ' << b << ' ' << c;
      }
    }
  }
}

TEST(Utf16FormTest, LoneSurrogatesThatStandForNoByteReadAsReplacement) {
  EXPECT_EQ(Utf16FormToBytes(u"\xD800"), "\uFFFD");
  EXPECT_EQ(Utf16FormToBytes(u"\xD800x"), "\uFFFDx");
  EXPECT_EQ(Utf16FormToBytes(u"\xDC7F"), "\uFFFD");
  EXPECT_EQ(Utf16FormToBytes(u"\xDFFF"), "\uFFFD");
  // A high surrogate followed by an escape-range unit is a pair.
  EXPECT_EQ(Utf16FormToBytes(u"\xD800\xDC80"), "\U00010080");
}

}  // namespace
}  // namespace quorvix
