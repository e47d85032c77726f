/*
 * Writes the rows and totals of a comparison as a table, Markdown, JSON or CSV. MakeDiffReport
 * picks the writer, which takes Row for each file and then Finish once, with the totals and, if
 * asked for, the summary groups. The table and Markdown share one set of compact texts and leave
 * unchanged files out unless told otherwise; JSON and CSV write each row they are given, with its
 * full counts. SortDiffRows orders rows that the caller has held back before passing them to Row.
 */
#include "cli/diff_report.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "cli/aligned_table.h"
#include "cli/display_width.h"
#include "cli/interface_texts.h"
#include "cli/json_text.h"
#include "cli/report.h"
#include "cli/sort_order.h"
#include "cli/summary.h"
#include "cli/terminal_text.h"
#include "core/diff/diff_columns.h"
#include "core/listfile/csv_export.h"
#include "core/text/cp932.h"

namespace quorvix::cli {
namespace {


// The status words as a table shows them; marked here for the English
// translation (the texts themselves are the core's).
[[maybe_unused]] constexpr const char* kStatusWords[] = {
    QT_TRANSLATE_NOOP("Quorvix", "新規"), QT_TRANSLATE_NOOP("Quorvix", "削除"),
    QT_TRANSLATE_NOOP("Quorvix", "変更"), QT_TRANSLATE_NOOP("Quorvix", "同一"),
    QT_TRANSLATE_NOOP("Quorvix", "移動")};

// The word comes from the core, so a status added there also needs an entry in kStatusWords, or
// the translation tools will not find its text.
std::string StatusWord(DiffStatus status, bool english) {
  return Shown(DiffStatusText(status), english);
}

// ---- compact columns (table, md) -------------------------------------------

constexpr size_t kCompactColumns = 11;
using CompactTexts = std::array<std::string, kCompactColumns>;

// Path, status, then +, ~, - for code, comment and blank lines.
CompactTexts CompactTitles(bool english) {
  // The first title of each three names the class, and the "~" and "-" after it belong to that
  // name. The order has to follow kDiffClassOrder, by which PutLines fills the cells.
  return {Shown(QT_TRANSLATE_NOOP("Quorvix", "ファイル名"), english),
          Shown(QT_TRANSLATE_NOOP("Quorvix", "状態"), english),
          Shown(QT_TRANSLATE_NOOP("Quorvix", "有効 +"), english),
          "~",
          "-",
          Shown(QT_TRANSLATE_NOOP("Quorvix", "コメント +"), english),
          "~",
          "-",
          Shown(QT_TRANSLATE_NOOP("Quorvix", "空行 +"), english),
          "~",
          "-"};
}

// Fills three cells per class, so class number n, counted from 0, starts at cell 3n. Callers pass
// their array from its third cell on: 11 less 2 leaves 9 cells, enough for three classes.
void PutLines(const DiffCounts& counts, std::span<std::string> texts) {
  size_t column = 0;
  for (LineClass k : kDiffClassOrder) {
    texts[column++] = CountText(counts[k].added);
    texts[column++] = CountText(counts[k].changed);
    texts[column++] = CountText(counts[k].deleted);
  }
}

CompactTexts CompactRow(const DiffRow& row, bool english) {
  CompactTexts texts;
  texts[0] = DiffPathText(row);
  texts[1] = StatusWord(row.status, english);
  PutLines(row.counts, std::span(texts).subspan(2));
  return texts;
}

// The sums under the rows: "計" and the lines of every file.
CompactTexts CompactSums(const DiffTotals& totals, bool english) {
  // The status cell, texts[1], stays empty because a sum has no status.
  CompactTexts texts;
  texts[0] = Shown(QT_TRANSLATE_NOOP("Quorvix", "計"), english);
  PutLines(totals.counts, std::span(texts).subspan(2));
  return texts;
}

// "ファイル数 計 = 4（変更 1、新規 1、削除 1、同一 1）", the statuses no file
// has left out.
std::string FilesLine(const DiffTotals& totals, bool english) {
  std::string line =
      Shown(QT_TRANSLATE_NOOP("Quorvix", "ファイル数 計 = "), english) + CountText(totals.files);
  std::string parts;
  for (DiffStatus status : kDiffStatusOrder) {
    // Skipping empty statuses also decides the brackets: when all are zero, parts stays empty and
    // the line ends after the total.
    if (totals.Files(status) == 0) continue;
    if (!parts.empty()) parts += english ? ", " : "、";
    parts.append(StatusWord(status, english)).append(" ").append(CountText(totals.Files(status)));
  }
  if (!parts.empty()) line.append(english ? " (" : "（").append(parts).append(english ? ")" : "）");
  return line;
}

std::vector<ColumnAlign> CompactAligns() {
  std::vector<ColumnAlign> aligns(kCompactColumns, ColumnAlign::kRight);
  aligns[0] = aligns[1] = ColumnAlign::kLeft;
  return aligns;
}

// The summary's columns: group, files by status, then the compact line columns.
constexpr size_t kSummaryColumns = kDiffSummaryColumnCount;
using SummaryTexts = DiffSummaryTexts;

SummaryTexts CompactSummaryTitles(SummaryKind kind, bool english) {
  SummaryTexts texts;
  texts[0] = Shown(SummaryGroupTitle(kind), english);
  for (size_t i = 0; i < kDiffStatusOrder.size(); ++i)
    texts[1 + i] = StatusWord(kDiffStatusOrder[i], english);
  // The path and status titles are skipped, and the nine line titles go in behind the group and
  // the status columns. These places must agree with those MakeDiffSummaryTexts fills, as both are
  // printed with one set of widths.
  const CompactTexts titles = CompactTitles(english);
  std::copy(titles.begin() + 2, titles.end(), texts.begin() + 1 + kDiffStatusCount);
  return texts;
}

std::vector<ColumnAlign> SummaryAligns() {
  std::vector<ColumnAlign> aligns(kSummaryColumns, ColumnAlign::kRight);
  aligns[0] = ColumnAlign::kLeft;
  return aligns;
}

// Hides a row without touching the totals, so the file count under a table can exceed the rows
// shown.
bool Shows(const DiffRow& row, bool all) { return all || row.status != DiffStatus::kUnchanged; }

// Column widths depend on texts that come last, such as the sums, so rows are collected and
// nothing is written to m_out before Finish.
class TableReport : public DiffReport {
 public:
  TableReport(std::ostream& out, const DiffReportStyle& style)
      : m_out(out), m_style(style), m_table(CompactAligns(), style.encoding) {
    m_table.Widen(CompactTitles(style.english));
  }
  void Row(const DiffRow& row) override {
    if (!Shows(row, m_style.all)) return;
    CompactTexts texts = CompactRow(row, m_style.english);
    // Escaped before AddRow, so that the table measures the text it will print.
    if (m_style.escapeControls) texts[0] = EscapeControls(texts[0]);
    m_table.AddRow(texts);
  }
  void Finish(const DiffTotals& totals, const std::vector<DiffGroup>* summary) override {
    const CompactTexts sums = CompactSums(totals, m_style.english);
    m_table.Widen(sums);
    const std::string files = FilesLine(totals, m_style.english) + "\n";
    m_table.Note(std::span(&files, 1));
    std::vector<SummaryTexts> lines;
    // The summary has other columns than the rows and so gets widths of its own, each growing from
    // 0 to the widest cell, title included. Display width is used rather than size() because 状態 is
    // six bytes in UTF-8 but two characters.
    std::vector<size_t> widths(kSummaryColumns);
    if (summary != nullptr) {
      lines.push_back(CompactSummaryTitles(m_style.summary.kind, m_style.english));
      for (const DiffGroup& group : *summary) {
        lines.push_back(MakeDiffSummaryTexts(group));
        if (m_style.escapeControls) lines.back()[0] = EscapeControls(lines.back()[0]);
      }
      for (const SummaryTexts& line : lines) {
        for (size_t i = 0; i < kSummaryColumns; ++i)
          widths[i] = std::max(widths[i], DisplayWidth(line[i]));
        m_table.Note(line);
      }
    }
    m_table.Write(m_out, CompactTitles(m_style.english), sums);
    m_table.WriteText(m_out, files);
    if (summary != nullptr) {
      const std::vector<ColumnAlign> aligns = SummaryAligns();
      m_table.WriteText(m_out, "\n");
      for (const SummaryTexts& line : lines)
        m_table.WriteText(m_out, AlignedLine(line, widths, aligns));
    }
  }
  std::string Problem() const override { return m_table.problem(); }

 private:
  std::ostream& m_out;
  DiffReportStyle m_style;
  AlignedTable m_table;
};

// Needs no widths, so each line goes out as soon as it is known, title and rule already in the
// constructor.
class MarkdownReport : public DiffReport {
 public:
  MarkdownReport(std::ostream& out, const DiffReportStyle& style) : m_out(out), m_style(style) {
    m_out << MarkdownLine(CompactTitles(style.english)) << MarkdownRule(CompactAligns());
  }
  void Row(const DiffRow& row) override {
    if (Shows(row, m_style.all)) m_out << MarkdownLine(CompactRow(row, m_style.english));
  }
  void Finish(const DiffTotals& totals, const std::vector<DiffGroup>* summary) override {
    // The sums are the table's last row. The empty line after them ends the table; without it
    // Markdown could take the files line for one more row.
    m_out << MarkdownLine(CompactSums(totals, m_style.english)) << '\n'
          << FilesLine(totals, m_style.english) << '\n';
    if (summary == nullptr) return;
    m_out << '\n'
          << MarkdownLine(CompactSummaryTitles(m_style.summary.kind, m_style.english))
          << MarkdownRule(SummaryAligns());
    for (const DiffGroup& group : *summary) m_out << MarkdownLine(MakeDiffSummaryTexts(group));
  }

 private:
  std::ostream& m_out;
  DiffReportStyle m_style;
};

// ---- every count (json, csv) -----------------------------------------------

void AppendJsonCounts(const DiffCounts& counts, std::string* out) {
  // The keys are tied to their classes here, not through kDiffClassOrder, so another column order
  // leaves the JSON unchanged. The text begins with a comma: the caller must already have written
  // a member of the same object.
  const std::pair<const char*, LineClass> classes[] = {{"effective", LineClass::kEffective},
                                                       {"comment", LineClass::kComment},
                                                       {"blank", LineClass::kBlank}};
  for (const auto& [name, k] : classes) {
    const ClassDelta& d = counts[k];
    *out += ",\"";
    *out += name;
    *out += "\":{\"added\":" + std::to_string(d.added) +
            ",\"changed\":" + std::to_string(d.changed) +
            ",\"deleted\":" + std::to_string(d.deleted) +
            ",\"unchanged\":" + std::to_string(d.unchanged) + "}";
  }
  *out += ",\"reclassified\":" + std::to_string(counts.reclassified);
}

// Also begins with a comma. Unlike FilesLine it writes statuses with zero files too, so the keys
// are the same each time.
void AppendJsonStatuses(const DiffTotals& totals, std::string* out) {
  out->append(",\"files_by_status\":{");
  for (size_t i = 0; i < kDiffStatusOrder.size(); ++i) {
    if (i > 0) out->push_back(',');
    out->append("\"").append(DiffStatusName(kDiffStatusOrder[i])).append("\":");
    out->append(std::to_string(totals.Files(kDiffStatusOrder[i])));
  }
  out->push_back('}');
}

// A side that does not exist is null, as in "old":null for an added file; zeros would look like an
// empty file.
std::string JsonSide(bool has, const StepCounts& c) {
  if (!has) return "null";
  return "{\"A\":" + std::to_string(c.nAll) + ",\"B\":" + std::to_string(c.nEffective) +
         ",\"C\":" + std::to_string(c.nComment) + "}";
}

class JsonReport : public DiffReport {
 public:
  explicit JsonReport(std::ostream& out) : m_out(out) { m_out << "{\"files\":["; }
  void Row(const DiffRow& row) override {
    // The separator goes in front of the row, because it is not known here whether another
    // follows; Finish can then close the array without a stray comma.
    std::string line = m_first ? "\n{" : ",\n{";
    m_first = false;
    AppendJsonPath(&line, "path", row.path);
    if (!row.oldPath.empty()) {
      line += ',';
      AppendJsonPath(&line, "old_path", row.oldPath);
    }
    line += ",\"status\":\"";
    line += DiffStatusName(row.status);
    line += "\",\"old\":" + JsonSide(row.hasOld, row.oldCounts);
    line += ",\"new\":" + JsonSide(row.hasNew, row.newCounts);
    AppendJsonCounts(row.counts, &line);
    line += '}';
    m_out << line;
  }
  void Finish(const DiffTotals& totals, const std::vector<DiffGroup>* summary) override {
    std::string text = "\n],\"totals\":{\"files\":";
    text += std::to_string(totals.files);
    AppendJsonCounts(totals.counts, &text);
    AppendJsonStatuses(totals, &text);
    text += '}';
    // Without a summary the key is missing; a summary without groups is an empty list, closed on
    // the same line.
    if (summary != nullptr) {
      text += ",\"summary\":[";
      bool first = true;
      for (const DiffGroup& group : *summary) {
        text += first ? "\n{\"group\":" : ",\n{\"group\":";
        first = false;
        AppendJsonString(&text, group.group);
        text += ",\"files\":" + std::to_string(group.totals.files);
        AppendJsonCounts(group.totals.counts, &text);
        AppendJsonStatuses(group.totals, &text);
        text += '}';
      }
      text += first ? "]" : "\n]";
    }
    text += "}\n";
    m_out << text;
  }

 private:
  std::ostream& m_out;
  bool m_first = true;
};

// The CSV summary: group, files by status, then the count columns of a row.
std::string CsvSummaryText(SummaryKind kind, const std::vector<DiffGroup>& groups) {
  DiffRowTexts titles;
  for (size_t i = 0; i < kDiffColumnCount; ++i) titles[i] = std::string(kDiffColumns[i].title);
  std::vector<std::string> header = {SummaryGroupTitle(kind)};
  for (DiffStatus status : kDiffStatusOrder) header.emplace_back(DiffStatusText(status));
  // Takes slots 2 to 14, thirteen columns. The values below are cut with the same bounds, so a
  // change to the column list must move both or titles and numbers drift apart.
  header.insert(header.end(), titles.begin() + 2, titles.begin() + 15);
  // Starting with a line end leaves the empty line that sets this block off from the rows above.
  std::string text(kCsvLineEnd);
  const auto put = [&](const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text.push_back(',');
      AppendCsvField(fields[i], &text);
    }
    text.append(kCsvLineEnd);
  };
  put(header);
  for (const DiffGroup& group : groups) {
    std::vector<std::string> fields = {group.group};
    for (DiffStatus status : kDiffStatusOrder) fields.push_back(CountText(group.totals.Files(status)));
    const DiffRowTexts counts = MakeDiffTotalsTexts(group.totals);
    fields.insert(fields.end(), counts.begin() + 2, counts.begin() + 15);
    put(fields);
  }
  return text;
}

// CSV as the list's export writes it: UTF-8 lines go out as they come; in
// code page 932 the whole text is converted at the end (UTF-8 with a
// byte-order mark when code page 932 cannot hold some of it). With --no-rows
// the totals go out as a row of their own; a summary follows after an
// empty line as a block with its own header.
class CsvReport : public DiffReport {
 public:
  CsvReport(std::ostream& out, const DiffReportStyle& style) : m_out(out), m_style(style) {
    Put(DiffCsvHeaderLine().append(kCsvLineEnd));
  }
  void Row(const DiffRow& row) override { Put(DiffCsvLine(MakeDiffRowTexts(row)).append(kCsvLineEnd)); }
  void Finish(const DiffTotals& totals, const std::vector<DiffGroup>* summary) override {
    if (m_style.noRows) Put(DiffCsvLine(MakeDiffTotalsTexts(totals)).append(kCsvLineEnd));
    if (summary != nullptr) Put(CsvSummaryText(m_style.summary.kind, *summary));
    if (m_style.encoding == OutputEncoding::kCp932) m_out << EncodeCsvText(m_held).bytes;
  }

 private:
  void Put(const std::string& text) {
    // Text for code page 932 is held back because the choice of encoding depends on the whole of
    // it. Nothing reaches the stream before Finish then, so a broken output is noticed later than
    // with UTF-8.
    if (m_style.encoding == OutputEncoding::kUtf8)
      m_out << text;
    else
      m_held += text;
  }
  std::ostream& m_out;
  DiffReportStyle m_style;
  std::string m_held;
};

// The value --sort reads from a row, as SortDiffRows says.
std::optional<double> SortValue(const DiffRow& row, const std::string& key) {
  // A row without counts gets no value instead of 0, which would place it among the smallest.
  if (!row.counted || (!row.hasNew && !row.hasOld)) return std::nullopt;
  const StepCounts& c = row.hasNew ? row.newCounts : row.oldCounts;
  if (key == "A") return c.nAll;
  if (key == "B") return c.nEffective;
  if (key == "C") return c.nComment;
  // Keys other than A, B, C and ratio_cb end here as C/A. The ratio passes through its text form,
  // so rows are ordered by the figure shown. With A 100, B 80 and C 20, ratio_cb gives 25 and
  // ratio_ca 20.
  return ShownNumber(CommentRatioText(static_cast<uint32_t>(c.nComment),
                                     key == "ratio_cb" ? c.nEffective : c.nAll));
}

}  // namespace

void SortDiffRows(const std::string& key, bool reverse, std::vector<DiffRow>* rows) {
  if (key == "path") {
    std::stable_sort(rows->begin(), rows->end(), [&](const DiffRow& x, const DiffRow& y) {
      // Swapping the operands, rather than reversing the sorted list, lets the stable sort keep
      // rows of equal paths in their order in both directions.
      return reverse ? y.path < x.path : x.path < y.path;
    });
    return;
  }
  SortByNumber(rows, reverse, [&](const DiffRow& row) { return SortValue(row, key); });
}

std::unique_ptr<DiffReport> MakeDiffReport(const DiffReportStyle& style, std::ostream& out) {
  switch (style.format) {
    case OutputFormat::kTable:
      return std::make_unique<TableReport>(out, style);
    case OutputFormat::kMarkdown:
      return std::make_unique<MarkdownReport>(out, style);
    case OutputFormat::kJson:
      return std::make_unique<JsonReport>(out);
    case OutputFormat::kCsv:
      // CSV leaves the switch for the last return, so the function has a result on each path. With
      // no default label, compilers can warn about a format added without a case.
      break;
  }
  return std::make_unique<CsvReport>(out, style);
}

// RunDiffCli uses this to decide whether unchanged files need their lines counted. The compact
// columns have no figure for unchanged lines, so the table and Markdown do not ask for it, even
// with --all.
bool ReportCountsEqualFiles(const DiffReportStyle& style) {
  return style.format == OutputFormat::kJson || style.format == OutputFormat::kCsv;
}

}  // namespace quorvix::cli
