#include "core/listfile/csv_export.h"

#include <array>

#include "core/text/cp932.h"

namespace quorvix {

// Quoted only when the field would otherwise split the line: these bytes
// never occur inside a multibyte character.
void AppendCsvField(std::string_view text, std::string* line) {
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

namespace {

template <typename Texts>
void JoinFieldsInto(const Texts& texts, std::string* line) {
  line->clear();
  bool first = true;
  for (const auto& text : texts) {
    if (!first) line->push_back(',');
    first = false;
    AppendCsvField(text, line);
  }
}

template <typename Texts>
std::string JoinFields(const Texts& texts) {
  std::string line;
  JoinFieldsInto(texts, &line);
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

CsvFile EncodeCsvText(std::string_view utf8Lines) {
  CsvFile file{std::string(), CsvEncoding::kCp932};
  if (Utf8ToCp932(utf8Lines, &file.bytes)) return file;
  file.encoding = CsvEncoding::kUtf8WithBom;
  file.bytes.assign(kUtf8ByteOrderMark);
  file.bytes.append(utf8Lines);
  return file;
}

CsvFile MakeCsvFile(const std::vector<RowTexts>& rows) {
  CsvFile file{std::string(), CsvEncoding::kCp932};
  StringSink sink(&file.bytes);
  bool sinkOk = true;
  file.encoding = WriteCsvFile(VectorRowSource(rows), &sink, &sinkOk);
  return file;
}

namespace {

constexpr size_t kCsvFlushSize = 64 * 1024;

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Appends `line` and the line end to *out in code page 932 (ASCII is the
// same in both). Returns false when code page 932 cannot hold it.
bool AppendCp932Line(std::string_view line, std::string* out, std::string* scratch) {
  if (IsAscii(line)) {
    out->append(line);
  } else {
    if (!Utf8ToCp932(line, scratch)) return false;
    out->append(*scratch);
  }
  out->append(kCsvLineEnd);
  return true;
}

// Calls `each` with the header line, then every row's line, in order;
// stops and returns false as soon as `each` does. One row and one line are
// reused from row to row.
template <typename Each>
bool ForEachLine(const RowSource& rows, const Each& each) {
  if (!each(CsvHeaderLine())) return false;
  RowTexts texts;
  std::string line;
  for (size_t i = 0; i < rows.RowCount(); ++i) {
    rows.RowInto(i, &texts);
    JoinFieldsInto(texts, &line);
    if (!each(line)) return false;
  }
  return true;
}

// Whether code page 932 holds every text of the export.
bool FitsCp932(const RowSource& rows) {
  std::string scratch;
  if (!Utf8ToCp932(CsvHeaderLine(), &scratch)) return false;
  RowTexts texts;
  for (size_t i = 0; i < rows.RowCount(); ++i) {
    rows.RowInto(i, &texts);
    // Quoting adds only ASCII, so the texts decide.
    for (const std::string& text : texts)
      if (!IsAscii(text) && !Utf8ToCp932(text, &scratch)) return false;
  }
  return true;
}

}  // namespace

CsvEncoding WriteCsvFile(const RowSource& rows, ByteSink* sink, bool* sinkOk) {
  std::string scratch;
  const bool cp932 = FitsCp932(rows);
  std::string buffer;
  *sinkOk = true;
  auto flush = [&](bool force) {
    if (buffer.size() >= kCsvFlushSize || (force && !buffer.empty())) {
      *sinkOk = sink->Append(buffer);
      buffer.clear();
    }
    return *sinkOk;
  };
  if (cp932) {
    ForEachLine(rows, [&](const std::string& line) {
      AppendCp932Line(line, &buffer, &scratch);
      return flush(false);
    });
  } else {
    buffer.assign(kUtf8ByteOrderMark);
    ForEachLine(rows, [&](const std::string& line) {
      buffer.append(line);
      buffer.append(kCsvLineEnd);
      return flush(false);
    });
  }
  if (*sinkOk) flush(true);
  return cp932 ? CsvEncoding::kCp932 : CsvEncoding::kUtf8WithBom;
}

}  // namespace quorvix
