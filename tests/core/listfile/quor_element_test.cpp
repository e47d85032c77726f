/*
 * Checks the conversion between a row of eight column texts and the element a list file stores.
 * The round trips take a row to an element, write it to a string, read that string back and turn
 * the result into a row again. A text that is not a number does not survive this, while paths must
 * come back byte for byte.
 */
#include "core/listfile/quor_element.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/listfile/list_file_reader.h"
#include "core/listfile/list_file_writer.h"
#include "list_file_test_util.h"

namespace quorvix {
namespace {

using testing::ExampleElement;
using testing::ExampleFile;

// Columns are found by position: 0 is the path, 1 the size and 6 the first ratio. Ratios are
// padded with blanks to five characters, and the comparisons include those blanks.
const RowTexts kExampleRow = {"a.c", "10", "2007.04.21 15:07:17", "5", "3", "1", "33.3 ", "20.0 "};

// The row is taken by value, so the shared example row stays as it is.
RowTexts WithColumn(RowTexts row, size_t index, std::string text) {
  row[index] = std::move(text);
  return row;
}

TEST(RowToElementTest, ExampleRowMakesTheExampleFile) {
  const CQuorElement element = RowToElement(kExampleRow);
  EXPECT_TRUE(SameElement(element, ExampleElement()));

  std::string bytes;
  StringSink sink(&bytes);
  const CQuorElement elements[] = {element, element};
  ASSERT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kOk);
  EXPECT_EQ(bytes, ExampleFile());
}

TEST(RowToElementTest, NumbersAreReadLikeAtolAndAtof) {
  // Leading blanks are skipped and reading stops at the first character that does not fit, so "
  // 1234x" gives 1234. Empty text and text without a number give 0.
  const CQuorElement e = RowToElement({"p", " 1234x", "", "-5", "+7", "", "計測不能", "1e2"});
  EXPECT_EQ(e.m_nSize, 1234);
  EXPECT_EQ(e.m_nAllSteps, -5);
  EXPECT_EQ(e.m_nEffectiveSteps, 7);
  EXPECT_EQ(e.m_nCommentLines, 0);
  EXPECT_EQ(e.m_fRatioCB, 0.0f);
  EXPECT_EQ(e.m_fRatioCA, 100.0f);
}

TEST(RowToElementTest, SizeKeepsOnly32Bits) {
  // The list file's size field has 32 bits: a size of 2 GiB or more wraps.
  EXPECT_EQ(RowToElement(WithColumn(kExampleRow, 1, "2147483647")).m_nSize, 2147483647);
  EXPECT_EQ(RowToElement(WithColumn(kExampleRow, 1, "2147483648")).m_nSize,
            std::numeric_limits<int32_t>::min());
  // 4294967306 is 2^32 + 10, so the low 32 bits leave 10.
  EXPECT_EQ(RowToElement(WithColumn(kExampleRow, 1, "4294967306")).m_nSize, 10);
}

TEST(ElementToRowTest, ShowsTheStoredTextsAndNumbers) {
  EXPECT_EQ(ElementToRow(ExampleElement()), kExampleRow);
  CQuorElement e;
  e.m_nSize = std::numeric_limits<int32_t>::min();
  e.m_fRatioCB = 6.25f;  // an exact half rounds away from zero
  e.m_fRatioCA = 250.0f;
  // Rounding halves to even would show 6.25 as "6.2".
  const RowTexts expected = {"", "-2147483648", "", "0", "0", "0", "6.3  ", "250.0"};
  EXPECT_EQ(ElementToRow(e), expected);
}

TEST(RowRoundTripTest, RowTextsComeBackThroughTheListFile) {
  const struct {
    const char* ratio;
    const char* reopened;
  } cases[] = {
      {"計測不能", "0.0  "},  // saved as 0
      {"0.0  ", "0.0  "},    {"6.3  ", "6.3  "}, {"33.3 ", "33.3 "}, {"99.9 ", "99.9 "},
      {"100.0", "100.0"},    {"250.0", "250.0"}, {"-50.0", "-50.0"},
  };
  for (const auto& c : cases) {
    const RowTexts row = WithColumn(kExampleRow, 6, c.ratio);
    std::string bytes;
    StringSink sink(&bytes);
    const CQuorElement elements[] = {RowToElement(row)};
    ASSERT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kOk);
    const ListFileReadResult read = ReadListFile(bytes);
    // ASSERT ends the test here, before elements[0] could be taken from an empty result.
    ASSERT_EQ(read.elements.size(), 1u);
    // Only the ratio column may differ from the example row, so this also checks that the other
    // seven columns come back unchanged.
    EXPECT_EQ(ElementToRow(read.elements[0]), WithColumn(kExampleRow, 6, c.reopened)) << c.ratio;
  }
}

TEST(RowRoundTripTest, NamesCodePage932CannotHoldComeBackUnchanged) {
  // The second and third paths hold bytes that are not UTF-8; the third ends its folder-less name
  // with the first two bytes of a three-byte character.
  for (const std::string path : {"/src/café😀.c", "/src/\xFF\xFE/a.c", "/src/計測\xE3\x81.c"}) {
    const RowTexts row = WithColumn(kExampleRow, 0, path);
    std::string bytes;
    StringSink sink(&bytes);
    const CQuorElement elements[] = {RowToElement(row)};
    ASSERT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kOk);
    const ListFileReadResult read = ReadListFile(bytes);
    ASSERT_EQ(read.elements.size(), 1u);
    EXPECT_EQ(ElementToRow(read.elements[0]), row) << path;
  }
}

}  // namespace
}  // namespace quorvix
