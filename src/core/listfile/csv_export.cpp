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
std::string JoinFields(const Texts& texts) {
  std::string line;
  bool first = true;
  for (const auto& text : texts) {
    if (!first) line.push_back(',');
    first = false;
    AppendCsvField(text, &line);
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
// stops and returns false as soon as `each` does.
template <typename Each>
bool ForEachLine(const RowSource& rows, const Each& each) {
  if (!each(CsvHeaderLine())) return false;
  for (size_t i = 0; i < rows.RowCount(); ++i)
    if (!each(CsvRowLine(rows.Row(i)))) return false;
  return true;
}

}  // namespace

CsvEncoding WriteCsvFile(const RowSource& rows, ByteSink* sink, bool* sinkOk) {
  std::string scratch, discard;
  const bool cp932 = ForEachLine(rows, [&](const std::string& line) {
    discard.clear();
    return AppendCp932Line(line, &discard, &scratch);
  });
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
