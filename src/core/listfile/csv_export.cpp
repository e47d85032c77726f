#include "core/listfile/csv_export.h"

#include <array>

#include "core/text/cp932.h"

namespace quorvix {

namespace {

// Appends `text` as one field, quoted only when it would otherwise split the
// line: these bytes never occur inside a multibyte character.
void AppendField(std::string_view text, std::string* line) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line->append(text);
    return;
  }
  line->push_back('"');
  for (char c : text) {
    if (c == '"') line->push_back('"');
    line->push_back(c);
  }
  line->push_back('"');
}

template <typename Texts>
std::string JoinFields(const Texts& texts) {
  std::string line;
  bool first = true;
  for (const auto& text : texts) {
    if (!first) line.push_back(',');
    first = false;
    AppendField(text, &line);
  }
  return line;
}

}  // namespace

std::string CsvHeaderLine() {
  std::array<std::string_view, kColumnCount> titles;
  for (size_t i = 0; i < kColumnCount; ++i) titles[i] = kColumns[i].title;
  return JoinFields(titles);
}

std::string CsvRowLine(const RowTexts& texts) { return JoinFields(texts); }

std::string MakeCsvUtf8Text(const std::vector<RowTexts>& rows) {
  std::string text = CsvHeaderLine();
  text.append(kCsvLineEnd);
  for (const RowTexts& row : rows) {
    text.append(CsvRowLine(row));
    text.append(kCsvLineEnd);
  }
  return text;
}

CsvFile MakeCsvFile(const std::vector<RowTexts>& rows) {
  std::string utf8 = MakeCsvUtf8Text(rows);
  CsvFile file{std::string(), CsvEncoding::kCp932};
  if (Utf8ToCp932(utf8, &file.bytes)) return file;
  file.encoding = CsvEncoding::kUtf8WithBom;
  file.bytes.reserve(kUtf8ByteOrderMark.size() + utf8.size());
  file.bytes.assign(kUtf8ByteOrderMark);
  file.bytes.append(utf8);
  return file;
}

}  // namespace quorvix
