#include "cli/report.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "cli/display_width.h"
#include "core/list/column_table.h"
#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"
#include "core/text/cp932.h"

namespace quorvix::cli {
namespace {

// Writes `utf8` in the chosen encoding: code page 932 when it can hold all
// of it, else UTF-8 with a byte-order mark so that no character is lost.
void WriteEncoded(std::ostream& out, OutputEncoding encoding, const std::string& utf8) {
  if (encoding == OutputEncoding::kUtf8) {
    out << utf8;
    return;
  }
  std::string cp932;
  if (Utf8ToCp932(utf8, &cp932))
    out << cp932;
  else
    out << kUtf8ByteOrderMark << utf8;
}

class CsvUtf8Report : public Report {
 public:
  explicit CsvUtf8Report(std::ostream& out) : m_out(out) {
    m_out << CsvHeaderLine() << kCsvLineEnd;
  }
  void AddRow(const RowTexts& texts) override { m_out << CsvRowLine(texts) << kCsvLineEnd; }
  void Finish() override {}

 private:
  std::ostream& m_out;
};

class CsvCp932Report : public Report {
 public:
  explicit CsvCp932Report(std::ostream& out) : m_out(out) {}
  void AddRow(const RowTexts& texts) override { m_rows.push_back(texts); }
  void Finish() override { m_out << MakeCsvFile(m_rows).bytes; }

 private:
  std::ostream& m_out;
  std::vector<RowTexts> m_rows;
};

// The whole number a count text shows; 0 for anything else.
int64_t ParseCount(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string TrimEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class TableReport : public Report {
 public:
  TableReport(std::ostream& out, OutputEncoding encoding) : m_out(out), m_encoding(encoding) {
    RowTexts titles;
    for (size_t i = 0; i < kColumnCount; ++i) titles[i] = std::string(kColumns[i].title);
    m_lines.push_back(titles);
  }

  void AddRow(const RowTexts& row) override {
    ++m_nFiles;
    m_nSize += ParseCount(row[1]);
    m_nAll += ParseCount(row[3]);
    m_nEffective += ParseCount(row[4]);
    m_nComment += ParseCount(row[5]);
    RowTexts texts = row;
    for (std::string& text : texts) text = TrimEnd(std::move(text));
    m_lines.push_back(std::move(texts));
  }

  void Finish() override {
    RowTexts totals;
    totals[0] = "ファイル数 計 = " + CountText(m_nFiles);
    totals[1] = CountText(m_nSize);
    totals[3] = CountText(m_nAll);
    totals[4] = CountText(m_nEffective);
    totals[5] = CountText(m_nComment);
    totals[6] = TrimEnd(Ratio(m_nComment, m_nEffective));
    totals[7] = TrimEnd(Ratio(m_nComment, m_nAll));
    m_lines.push_back(totals);

    std::vector<size_t> widths(kColumnCount, 0);
    for (const RowTexts& line : m_lines)
      for (size_t i = 0; i < kColumnCount; ++i)
        widths[i] = std::max(widths[i], DisplayWidth(line[i]));
    // In UTF-8 each line goes out as it is made, so printing needs little
    // memory beyond the rows; code page 932 needs the whole text to tell
    // whether it can hold all of it.
    std::string text;
    for (const RowTexts& line : m_lines) {
      for (size_t i = 0; i < kColumnCount; ++i) {
        const std::string padding(widths[i] - DisplayWidth(line[i]), ' ');
        if (i > 0) text += "  ";
        text += kColumns[i].align == ColumnAlign::kLeft ? line[i] + padding : padding + line[i];
      }
      text = TrimEnd(std::move(text));
      text += '\n';
      if (m_encoding == OutputEncoding::kUtf8) {
        m_out << text;
        text.clear();
      }
    }
    if (!text.empty()) WriteEncoded(m_out, m_encoding, text);
  }

 private:
  static std::string Ratio(int64_t comment, int64_t divisor) {
    if (divisor == 0) return std::string(kUnmeasurableText);
    return RatioText(static_cast<double>(comment) / static_cast<double>(divisor) * 100.0);
  }

  std::ostream& m_out;
  OutputEncoding m_encoding;
  std::vector<RowTexts> m_lines;  // titles first, then one per row
  int64_t m_nFiles = 0, m_nSize = 0, m_nAll = 0, m_nEffective = 0, m_nComment = 0;
};

}  // namespace

std::unique_ptr<Report> MakeReport(OutputFormat format, OutputEncoding encoding,
                                   std::ostream& out) {
  if (format == OutputFormat::kTable) return std::make_unique<TableReport>(out, encoding);
  if (encoding == OutputEncoding::kUtf8) return std::make_unique<CsvUtf8Report>(out);
  return std::make_unique<CsvCp932Report>(out);
}

}  // namespace quorvix::cli
