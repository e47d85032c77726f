/*
 * Writes measured rows, totals and an optional summary as CSV, table, Markdown or JSON. MakeReport
 * picks the class; AddRow then takes one row at a time, and Finish, called once at the end, adds
 * the totals and the summary. UTF-8 CSV, Markdown and JSON write each row as it comes, while the
 * table and the CP932 CSV write nothing until Finish. Each report keeps a reference to the output
 * stream, so the stream must outlive it. The summary reuses the row type with its own column
 * order.
 */
#include "cli/report.h"

#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/aligned_table.h"
#include "cli/display_width.h"
#include "cli/interface_texts.h"
#include "cli/json_text.h"
#include "cli/terminal_text.h"
#include "core/list/column_table.h"
#include "core/listfile/csv_export.h"
#include "core/text/cp932.h"

namespace quorvix::cli {
namespace {

using Aligns = std::array<ColumnAlign, kColumnCount>;

// The summary's eight columns: group, file count, size, A, B, C, C÷B, C÷A;
// in English when `english` (table and md only).
RowTexts SummaryTitles(SummaryKind kind, bool english = false) {
  // Column 2 of kColumns, a row's time stamp, is left out, as a group has none; the file count
  // takes place 1 and the size moves to place 2.
  RowTexts titles = {SummaryGroupTitle(kind),        QT_TRANSLATE_NOOP("Quorvix", "ファイル数"),
                     std::string(kColumns[1].title), std::string(kColumns[3].title),
                     std::string(kColumns[4].title), std::string(kColumns[5].title),
                     std::string(kColumns[6].title), std::string(kColumns[7].title)};
  for (std::string& title : titles) title = Shown(title, english);
  return titles;
}

// The places must match SummaryTitles and kSummaryAligns one by one, since only the index ties a
// value to its title.
RowTexts SummaryTexts(const SummaryLine& line) {
  const Tally& t = line.tally;
  return {line.group,       CountText(t.files),     CountText(t.size),
          CountText(t.all), CountText(t.effective), CountText(t.comment),
          t.RatioCbText(),  t.RatioCaText()};
}

// Not kColumns' alignments: place 2 holds a size here and a time stamp in a row.
constexpr Aligns kSummaryAligns = {ColumnAlign::kLeft,  ColumnAlign::kRight, ColumnAlign::kRight,
                                   ColumnAlign::kRight, ColumnAlign::kRight, ColumnAlign::kRight,
                                   ColumnAlign::kRight, ColumnAlign::kRight};

Aligns RowAligns() {
  Aligns aligns{};
  for (size_t i = 0; i < kColumnCount; ++i) aligns[i] = kColumns[i].align;
  return aligns;
}

RowTexts RowTitles(bool english = false) {
  RowTexts titles;
  for (size_t i = 0; i < kColumnCount; ++i) titles[i] = Shown(kColumns[i].title, english);
  return titles;
}

// The totals line as the table and the Markdown table show it.
RowTexts TotalsTexts(const Tally& totals, bool english = false) {
  // Place 2 stays empty, since totals have no time stamp. The other places are those of a row, so
  // the line fits under the same titles.
  RowTexts texts;
  // The label alone is the translation key; the count joins after the lookup.
  texts[0] = Shown(QT_TRANSLATE_NOOP("Quorvix", "ファイル数 計 = "), english) + CountText(totals.files);
  texts[1] = CountText(totals.size);
  texts[3] = CountText(totals.all);
  texts[4] = CountText(totals.effective);
  texts[5] = CountText(totals.comment);
  texts[6] = totals.RatioCbText();
  texts[7] = totals.RatioCaText();
  return texts;
}

// The path a table, JSON or Markdown row shows: a walked file below its
// folder as the command line named it ("./src/a.c" for "."), or the full
// path with --absolute-paths and for everything not walked.
std::string ShownPath(const std::string& path, const RowOrigin& origin, bool absolute) {
  // `base` is the length of the walked folder's full path: for "/work/p/src/a.c" walked as ".",
  // base 7 leaves "/src/a.c" and gives "./src/a.c". A base of 0 means not walked, 1 the root
  // folder, and one past the path's end would make substr throw.
  if (absolute || origin.base == 0 || origin.named.empty() || origin.base <= 1 ||
      origin.base > path.size())
    return path;
  // The rest of the path begins with its own slash, so "src/" is cut to "src" to avoid "src//a.c".
  // A name of slashes alone shrinks to "/", and the full path then serves as it is.
  std::string named = origin.named;
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  if (named == "/") return path;
  return named + path.substr(origin.base);
}

// ---- csv -------------------------------------------------------------------

std::string CsvSummaryText(SummaryKind kind, const std::vector<SummaryLine>& lines) {
  // The leading line end makes an empty line between the rows and the summary. The titles stay
  // Japanese, since `english` is not passed.
  std::string text(kCsvLineEnd);
  text.append(CsvRowLine(SummaryTitles(kind))).append(kCsvLineEnd);
  for (const SummaryLine& line : lines)
    text.append(CsvRowLine(SummaryTexts(line))).append(kCsvLineEnd);
  return text;
}

// With --no-rows the totals go out as a row of their own, its first column
// naming it as the table's totals line does ("ファイル数 計 = 5"); with rows
// the export is as it always was.
class CsvUtf8Report : public Report {
 public:
  CsvUtf8Report(std::ostream& out, SummaryKind kind, bool totalsRow)
      : m_out(out), m_kind(kind), m_totalsRow(totalsRow) {
    m_out << CsvHeaderLine() << kCsvLineEnd;
  }
  void AddRow(const RowTexts& texts, const RowOrigin&) override {
    m_out << CsvRowLine(texts) << kCsvLineEnd;
  }
  void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) override {
    if (m_totalsRow) m_out << CsvRowLine(TotalsTexts(totals)) << kCsvLineEnd;
    if (summary != nullptr) m_out << CsvSummaryText(m_kind, *summary);
  }

 private:
  std::ostream& m_out;
  SummaryKind m_kind;
  bool m_totalsRow;
};

// Holds all rows, because one character that CP932 lacks changes the encoding of the whole output,
// and that is known only when the last text is there. Memory grows with the number of rows.
class CsvCp932Report : public Report {
 public:
  CsvCp932Report(std::ostream& out, SummaryKind kind, bool totalsRow)
      : m_out(out), m_kind(kind), m_totalsRow(totalsRow) {}
  void AddRow(const RowTexts& texts, const RowOrigin&) override { m_rows.push_back(texts); }
  void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) override {
    if (m_totalsRow) m_rows.push_back(TotalsTexts(totals));
    if (summary == nullptr) {
      m_out << MakeCsvFile(m_rows).bytes;
      return;
    }
    // One file, one encoding: the summary block decides together with the rows.
    const std::string utf8 = MakeCsvUtf8Text(m_rows) + CsvSummaryText(m_kind, *summary);
    std::string cp932;
    // CP932 when the whole text converts; otherwise everything in UTF-8 behind a byte order mark,
    // which tells a reader which of the two it got.
    if (Utf8ToCp932(utf8, &cp932))
      m_out << cp932;
    else
      m_out << kUtf8ByteOrderMark << utf8;
  }

 private:
  std::ostream& m_out;
  SummaryKind m_kind;
  bool m_totalsRow;
  std::vector<RowTexts> m_rows;
};

// ---- table -----------------------------------------------------------------

std::vector<ColumnAlign> RowAlignList() {
  const Aligns aligns = RowAligns();
  return {aligns.begin(), aligns.end()};
}

// Columns fit their widest text, so nothing can be written before the last row: titles, rows and
// totals first pass through m_table, and Finish writes.
class TableReport : public Report {
 public:
  TableReport(std::ostream& out, const ReportStyle& style)
      : m_out(out), m_style(style), m_table(RowAlignList(), style.encoding) {
    m_table.Widen(RowTitles(style.english));
  }

  void AddRow(const RowTexts& row, const RowOrigin& origin) override {
    RowTexts texts = row;
    texts[0] = ShownPath(row[0], origin, m_style.absolutePaths);
    // Blanks at the end would otherwise count in the width and keep right-aligned numbers off the
    // edge.
    for (std::string& text : texts) text = TrimEnd(std::move(text));
    // After ShownPath, so that the folder name from the command line is escaped as well, and
    // before AddRow, so that the table gets the text it will print.
    if (m_style.escapeControls) texts[0] = EscapeControls(texts[0]);
    m_table.AddRow(texts);
  }

  void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) override {
    const RowTexts totalsLine = TotalsTexts(totals, m_style.english);
    m_table.Widen(totalsLine);
    std::vector<RowTexts> summaryLines;
    // The summary has its own widths, as its columns differ from the rows'. They are counted in
    // display columns, not bytes: "ファイル数" is 15 bytes but takes 10 columns.
    std::array<size_t, kColumnCount> summaryWidths{};
    if (summary != nullptr) {
      summaryLines.push_back(SummaryTitles(m_style.summary, m_style.english));
      for (const SummaryLine& line : *summary) {
        summaryLines.push_back(SummaryTexts(line));
        if (m_style.escapeControls) summaryLines.back()[0] = EscapeControls(summaryLines.back()[0]);
      }
      for (const RowTexts& line : summaryLines) {
        for (size_t i = 0; i < kColumnCount; ++i)
          summaryWidths[i] = std::max(summaryWidths[i], DisplayWidth(line[i]));
        m_table.Note(line);
      }
    }
    m_table.Write(m_out, RowTitles(m_style.english), totalsLine);
    if (summary != nullptr) {
      // Through m_table and not m_out, because m_table was given the output encoding.
      m_table.WriteText(m_out, "\n");
      for (const RowTexts& line : summaryLines)
        m_table.WriteText(m_out, AlignedLine(line, summaryWidths, kSummaryAligns));
    }
  }

  std::string Problem() const override { return m_table.problem(); }

 private:
  std::ostream& m_out;
  ReportStyle m_style;
  AlignedTable m_table;
};

// ---- md --------------------------------------------------------------------

// A table cell: every character that Markdown gives a meaning inside a line
// escaped with a backslash (the cell's '|', code '`', emphasis '*' '_' '~',
// links and images '[' ']', HTML and autolinks '<' '>', entities '&', and '\'
// itself), so a name shows as its characters; control characters written
// visibly (a table cell cannot hold a line break), the ratio's blanks cut.
std::string MarkdownCell(const std::string& text) {
  static constexpr std::string_view kActive = "|\\`*_~[]<>&";
  std::string cell;
  // Backslashes are added last, so an active character that EscapeControls wrote gets one too:
  // "a_b|c" becomes "a\_b\|c". The bytes of a multi-byte UTF-8 sequence are all above 0x7F and
  // never match.
  for (char c : EscapeControls(TrimEnd(text))) {
    if (kActive.find(c) != std::string_view::npos) cell.push_back('\\');
    cell.push_back(c);
  }
  return cell;
}

std::string MarkdownLine(std::span<const std::string> texts) {
  std::string line = "|";
  for (const std::string& text : texts) line.append(" ").append(MarkdownCell(text)).append(" |");
  line += '\n';
  return line;
}

std::string MarkdownRule(std::span<const ColumnAlign> aligns) {
  std::string line = "|";
  for (ColumnAlign align : aligns) line += align == ColumnAlign::kLeft ? " :--- |" : " ---: |";
  line += '\n';
  return line;
}

class MarkdownReport : public Report {
 public:
  MarkdownReport(std::ostream& out, SummaryKind kind, bool absolutePaths, bool english)
      : m_out(out), m_kind(kind), m_absolutePaths(absolutePaths), m_english(english) {
    // Markdown wants the titles and the rule before any row, so both are written on construction.
    m_out << MarkdownLine(RowTitles(english)) << MarkdownRule(RowAligns());
  }
  void AddRow(const RowTexts& texts, const RowOrigin& origin) override {
    RowTexts shown = texts;
    shown[0] = ShownPath(texts[0], origin, m_absolutePaths);
    m_out << MarkdownLine(shown);
  }
  void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) override {
    m_out << MarkdownLine(TotalsTexts(totals, m_english));
    if (summary == nullptr) return;
    // The empty line ends the first table; without it the summary's titles would read as one more
    // row.
    m_out << '\n'
          << MarkdownLine(SummaryTitles(m_kind, m_english)) << MarkdownRule(kSummaryAligns);
    for (const SummaryLine& line : *summary) m_out << MarkdownLine(SummaryTexts(line));
  }

 private:
  std::ostream& m_out;
  SummaryKind m_kind;
  bool m_absolutePaths;
  bool m_english;
};

// ---- json ------------------------------------------------------------------

// The blank lines of counts A, B, C over `files` files: A counts one more
// than the lines of each file. Empty when a count is not a number.
std::string BlankText(const std::string& all, const std::string& effective,
                      const std::string& comment, int64_t files) {
  int64_t a = 0, b = 0, c = 0;
  const auto read = [](const std::string& text, int64_t* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The number must fill the whole text: "12x" and an empty text are refused.
    return ec == std::errc() && end == text.data() + text.size();
  };
  // The empty result becomes null in AppendJsonNumber.
  if (!read(all, &a) || !read(effective, &b) || !read(comment, &c)) return {};
  // A file of 10 lines has A = 11; with B = 6 and C = 2 this gives 11 - 1 - 6 - 2 = 2 blank lines.
  return std::to_string(a - files - b - c);
}

// "size": ..., "A": ..., "B": ..., "C": ..., "blank": ..., "ratio_cb": ...,
// "ratio_ca": ... (with "mtime" between size and A when `mtime` is given);
// `lines` is how many files the counts are of.
void AppendJsonCounts(std::string* out, const std::string& size, const std::string& all,
                      const std::string& effective, const std::string& comment,
                      const std::string& ratioCb, const std::string& ratioCa, int64_t lines,
                      const std::string* mtime = nullptr) {
  // Begins and ends without a comma; the caller sets those around it.
  out->append("\"size\":");
  AppendJsonNumber(out, size);
  // Copied as it is, so the caller passes finished JSON: a quoted time or null.
  if (mtime != nullptr) out->append(",\"mtime\":").append(*mtime);
  out->append(",\"A\":");
  AppendJsonNumber(out, all);
  out->append(",\"B\":");
  AppendJsonNumber(out, effective);
  out->append(",\"C\":");
  AppendJsonNumber(out, comment);
  // Lines neither B nor C, for comparing with other counters.
  out->append(",\"blank\":");
  AppendJsonNumber(out, BlankText(all, effective, comment, lines));
  out->append(",\"ratio_cb\":");
  // The ratio texts can end in blanks, which AppendJsonNumber would turn into null.
  AppendJsonNumber(out, TrimEnd(ratioCb));
  out->append(",\"ratio_ca\":");
  AppendJsonNumber(out, TrimEnd(ratioCa));
}

void AppendJsonTally(std::string* out, const Tally& t) {
  out->append("\"files\":").append(CountText(t.files)).append(",");
  AppendJsonCounts(out, CountText(t.size), CountText(t.all), CountText(t.effective),
                   CountText(t.comment), t.RatioCbText(), t.RatioCaText(), t.files);
}

// The constructor opens the object and the rows array and Finish closes them, so the output is
// valid JSON only after Finish.
class JsonReport : public Report {
 public:
  JsonReport(std::ostream& out, bool absolutePaths) : m_out(out), m_absolutePaths(absolutePaths) {
    m_out << "{\"rows\":[";
  }

  void AddRow(const RowTexts& row, const RowOrigin& origin) override {
    m_text.assign(m_first ? "\n{" : ",\n{");
    m_first = false;
    AppendJsonPath(&m_text, "path", ShownPath(row[0], origin, m_absolutePaths));
    m_text.push_back(',');
    // origin.mtime comes first, the row's own time text second; an empty text gives null in both
    // cases.
    std::optional<std::string> time = Rfc3339Time(origin.mtime, row[2]);
    const std::string mtime = time ? "\"" + *time + "\"" : "null";
    AppendJsonCounts(&m_text, row[1], row[3], row[4], row[5], row[6], row[7], 1, &mtime);
    m_text.append(",\"syntax\":");
    if (origin.syntax)
      AppendJsonString(&m_text, SyntaxName(*origin.syntax));
    else
      m_text.append("null");
    m_text.push_back('}');
    m_out << m_text;
  }

  void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) override {
    // m_first still set means that no row came, and the array closes as "[]" on one line.
    std::string text = m_first ? "],\n\"totals\":{" : "\n],\n\"totals\":{";
    AppendJsonTally(&text, totals);
    text.push_back('}');
    // A null pointer leaves the member out; a summary with no lines gives an empty array.
    if (summary != nullptr) {
      text.append(",\n\"summary\":[");
      bool first = true;
      for (const SummaryLine& line : *summary) {
        text.append(first ? "\n{\"group\":" : ",\n{\"group\":");
        first = false;
        AppendJsonString(&text, line.group);
        text.push_back(',');
        AppendJsonTally(&text, line.tally);
        text.push_back('}');
      }
      text.append(first ? "]" : "\n]");
    }
    text.append("}\n");
    m_out << text;
  }

 private:
  std::ostream& m_out;
  std::string m_text;  // one row's text, reused
  bool m_first = true;
  bool m_absolutePaths;
};

}  // namespace

std::string MarkdownTableLine(std::span<const std::string> texts) { return MarkdownLine(texts); }
std::string MarkdownRuleLine(std::span<const ColumnAlign> aligns) { return MarkdownRule(aligns); }

// Call it only when the output may begin, as three of the constructors write at once.
std::unique_ptr<Report> MakeReport(const ReportStyle& style, std::ostream& out) {
  switch (style.format) {
    case OutputFormat::kTable:
      return std::make_unique<TableReport>(out, style);
    case OutputFormat::kMarkdown:
      return std::make_unique<MarkdownReport>(out, style.summary, style.absolutePaths,
                                              style.english);
    case OutputFormat::kJson:
      return std::make_unique<JsonReport>(out, style.absolutePaths);
    case OutputFormat::kCsv:
      break;
  }
  // The table gets the encoding through its style; Markdown and JSON are made without it. In both
  // CSV reports noRows asks for the totals row.
  if (style.encoding == OutputEncoding::kUtf8)
    return std::make_unique<CsvUtf8Report>(out, style.summary, style.noRows);
  return std::make_unique<CsvCp932Report>(out, style.summary, style.noRows);
}

}  // namespace quorvix::cli
