/*
 * Pins down the CSV export at three levels: single header and row lines, the whole UTF-8 text, and
 * the finished bytes with the encoding chosen for them. Many expectations derive from kExampleRow
 * and its hand-written line kExampleLine, with RowWithPath swapping in the path under test. The
 * expected code page 932 header comes from a byte table, so a faulty conversion cannot confirm
 * itself. ExpectUtf8Fallback covers the lists that must switch to UTF-8.
 */
#include "core/listfile/csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvix {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHeaderUtf8 =
    "ファイル名,ファイルサイズ,タイムスタンプ,全ステップ数=A,有効ステップ数=B,"
    "コメント行数=C,コメント含有率(%)=C÷B,コメント含有率(%)=C÷A";

// The titles in code page 932, byte for byte, column 1 first.
constexpr std::string_view kTitlesCp932[] = {
    "\x83t\x83@\x83\x43\x83\x8B\x96\xBC"sv,                 // ファイル名
    "\x83t\x83@\x83\x43\x83\x8B\x83T\x83\x43\x83Y"sv,       // ファイルサイズ
    "\x83^\x83\x43\x83\x80\x83X\x83^\x83\x93\x83v"sv,       // タイムスタンプ
    "\x91S\x83X\x83\x65\x83\x62\x83v\x90\x94=A"sv,          // 全ステップ数=A
    "\x97L\x8C\xF8\x83X\x83\x65\x83\x62\x83v\x90\x94=B"sv,  // 有効ステップ数=B
    "\x83R\x83\x81\x83\x93\x83g\x8Ds\x90\x94=C"sv,          // コメント行数=C
    "\x83R\x83\x81\x83\x93\x83g\x8A\xDC\x97L\x97\xA6(%)=C\x81\x80\x42"sv,  // ...=C÷B
    "\x83R\x83\x81\x83\x93\x83g\x8A\xDC\x97L\x97\xA6(%)=C\x81\x80\x41"sv,  // ...=C÷A
};

// Joins the byte table instead of converting kHeaderUtf8. In the table, characters that are also
// hex digits, such as C, are written as escapes (\x43), because a hex escape takes in all the hex
// digits that follow it.
std::string HeaderCp932() {
  std::string header;
  for (std::string_view title : kTitlesCp932) {
    if (!header.empty()) header += ',';
    header += title;
  }
  return header;
}

// The two ratio texts end in a blank that belongs to the text, so the expected line has one before
// its last comma and one at its end.
const RowTexts kExampleRow = {"C:\\src\\a.c", "1234", "2007.04.21 15:07:17", "5", "3", "1",
                              "33.3 ",        "20.0 "};
constexpr std::string_view kExampleLine = "C:\\src\\a.c,1234,2007.04.21 15:07:17,5,3,1,33.3 ,20.0 ";

RowTexts RowWithPath(std::string path) {
  RowTexts row = kExampleRow;
  row[0] = std::move(path);
  return row;
}

TEST(CsvLinesTest, HeaderIsTheTitlesSeparatedByCommas) { EXPECT_EQ(CsvHeaderLine(), kHeaderUtf8); }

TEST(CsvLinesTest, RowLineKeepsEveryTextAsShown) {
  EXPECT_EQ(CsvRowLine(kExampleRow), kExampleLine);

  RowTexts unmeasurable = kExampleRow;
  unmeasurable[6] = "計測不能";
  EXPECT_EQ(CsvRowLine(unmeasurable), "C:\\src\\a.c,1234,2007.04.21 15:07:17,5,3,1,計測不能,20.0 ");

  const RowTexts empty_texts{};
  // Eight empty fields still need seven commas, and an empty text gets no quotes.
  EXPECT_EQ(CsvRowLine(empty_texts), ",,,,,,,");
}

TEST(CsvLinesTest, FieldsThatWouldSplitTheLineAreQuoted) {
  const struct {
    std::string text;
    std::string field;
  } cases[] = {
      {"/src/a,b.c", "\"/src/a,b.c\""},
      {"/src/say \"hi\".c", "\"/src/say \"\"hi\"\".c\""},
      {"\"", "\"\"\"\""},
      {"/src/line\nbreak.c", "\"/src/line\nbreak.c\""},
      {"/src/carriage\rreturn.c", "\"/src/carriage\rreturn.c\""},
      {"/src/crlf\r\n.c", "\"/src/crlf\r\n.c\""},
      {"/src/all,\"\r\n.c", "\"/src/all,\"\"\r\n.c\""},
      // Everything else stays exactly as it is.
      {"", ""},
      {"  padded  ", "  padded  "},
      {"/src/semi;colon 'single'\t.c", "/src/semi;colon 'single'\t.c"},
      {"/src/ファイル.c", "/src/ファイル.c"},
  };
  for (const auto& c : cases) {
    // The example path is 10 bytes long, so substr(10) is the rest of the line from its first
    // comma on.
    EXPECT_EQ(CsvRowLine(RowWithPath(c.text)), c.field + std::string(kExampleLine.substr(10)))
        << testing::PrintToString(c.text);
  }
  // Quoting depends on the text and not on the column: 5,5 in the fourth field is quoted as a path
  // would be.
  RowTexts middle = kExampleRow;
  middle[3] = "5,5";
  EXPECT_EQ(CsvRowLine(middle), "C:\\src\\a.c,1234,2007.04.21 15:07:17,\"5,5\",3,1,33.3 ,20.0 ");
}

TEST(CsvFileTest, ExampleIsCodePage932WithCrLfByteForByte) {
  const CsvFile file = MakeCsvFile({kExampleRow});
  EXPECT_EQ(file.encoding, CsvEncoding::kCp932);
  // The row is plain ASCII, which has the same bytes in code page 932, so kExampleLine serves
  // unconverted.
  EXPECT_EQ(file.bytes, HeaderCp932() + "\r\n" + std::string(kExampleLine) + "\r\n");
}

TEST(CsvFileTest, EmptyListIsTheHeaderAlone) {
  const CsvFile file = MakeCsvFile({});
  EXPECT_EQ(file.encoding, CsvEncoding::kCp932);
  EXPECT_EQ(file.bytes, HeaderCp932() + "\r\n");
}

TEST(CsvFileTest, RowsKeepTheirOrderAndJapaneseTextIsConverted) {
  RowTexts second = RowWithPath("/src/計測.c");
  second[6] = "計測不能";
  // The converted row stands between two ASCII rows, so a lost or misplaced row would show.
  const CsvFile file = MakeCsvFile({kExampleRow, second, kExampleRow});
  EXPECT_EQ(file.encoding, CsvEncoding::kCp932);
  EXPECT_EQ(file.bytes, HeaderCp932() + "\r\n" + std::string(kExampleLine) + "\r\n" +
                            "/src/\x8C\x76\x91\xAA.c,1234,2007.04.21 15:07:17,5,3,1,"
                            "\x8C\x76\x91\xAA\x95\x73\x94\x5C,20.0 \r\n" +
                            std::string(kExampleLine) + "\r\n");
}

TEST(CsvFileTest, Utf8TextHasNoByteOrderMark) {
  const std::vector<RowTexts> rows = {kExampleRow, RowWithPath("/src/a,b.c")};
  EXPECT_EQ(MakeCsvUtf8Text(rows), std::string(kHeaderUtf8) + "\r\n" + std::string(kExampleLine) +
                                       "\r\n" + CsvRowLine(rows[1]) + "\r\n");
}

// A text code page 932 cannot hold exactly turns the whole file into UTF-8
// with a byte-order mark, every row included, and loses no byte.
void ExpectUtf8Fallback(const std::string& path) {
  SCOPED_TRACE(testing::PrintToString(path));
  // The first row alone would fit code page 932. Its path must still come out as UTF-8, which
  // shows that the encoding is chosen for the file and not row by row.
  const std::vector<RowTexts> rows = {RowWithPath("/src/計測.c"), RowWithPath(path)};
  const CsvFile file = MakeCsvFile(rows);
  EXPECT_EQ(file.encoding, CsvEncoding::kUtf8WithBom);
  // Paths passed to this helper must hold no comma, quote or line break, since the expected bytes
  // contain them unquoted.
  EXPECT_EQ(file.bytes, "\xEF\xBB\xBF" + std::string(kHeaderUtf8) + "\r\n" + "/src/計測.c" +
                            std::string(kExampleLine.substr(10)) + "\r\n" + path +
                            std::string(kExampleLine.substr(10)) + "\r\n");
}

TEST(CsvFileTest, FallsBackToUtf8ForCharactersTheCodePageLacks) {
  ExpectUtf8Fallback("/src/café😀.c");
  ExpectUtf8Fallback("/src/\xC2\xA5price.c");  // YEN SIGN must not become a backslash
}

TEST(CsvFileTest, FallsBackToUtf8ForNamesThatAreNotUtf8) {
  ExpectUtf8Fallback("/src/name\xFF\xFE.c");
  // These two bytes are フ in code page 932, but as a path they are not valid UTF-8, so they go out
  // unchanged in a UTF-8 file.
  ExpectUtf8Fallback("/src/\x83\x74.c");  // code page 932 bytes in a file name
}

}  // namespace
}  // namespace quorvix
