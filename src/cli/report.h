// The report quorvix-cli prints: rows as CSV lines, an aligned table, a
// Markdown table or one JSON object, then the totals and, with --summary,
// one line per group.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/summary.h"
#include "cli/tally.h"
#include "core/list/column_table.h"
#include "core/list/row_text.h"

namespace quorvix::cli {

class Report {
 public:
  virtual ~Report() = default;
  // Adds one row, its eight texts as the result list shows them, in output
  // order. Not called with --no-rows.
  virtual void AddRow(const RowTexts& texts, const RowOrigin& origin) = 0;
  // Writes the totals of every row, the summary lines (null without
  // --summary) and whatever is still held back. Called once, at the end.
  virtual void Finish(const Tally& totals, const std::vector<SummaryLine>* summary) = 0;
  // After Finish: empty, or why the report lacks rows it was given.
  virtual std::string Problem() const { return {}; }
};

struct ReportStyle {
  OutputFormat format = OutputFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  SummaryKind summary = SummaryKind::kNone;
  bool escapeControls = false;  // table to a terminal: names' control characters escaped
  bool noRows = false;          // --no-rows: csv then gives its totals as a row of its own
  bool absolutePaths = false;   // table, json, md: a walked file's full path, not as named
  bool english = false;         // table, md: titles and totals words in English
};

// csv: the CSV export's lines, header first, CR LF after each. In UTF-8 they
// go out as the rows come; in code page 932 the whole export is written at
// the end, as the export file would be (UTF-8 with a byte-order mark when
// code page 932 cannot hold some text). A summary follows after an empty
// line, as a CSV block of its own with its own header.
// table: the eight columns aligned for a terminal, a totals line under them
// (sums of the numbers the rows show), then the summary as a second table.
// The rows wait in a temporary file, not in memory, until the column widths
// are known.
// md: a Markdown table with a totals row, then the summary table.
// json: {"rows": [...], "totals": {...}, "summary": [...]}, rows written as
// they come.
std::unique_ptr<Report> MakeReport(const ReportStyle& style, std::ostream& out);

// One line of a Markdown table, each cell escaped as the md report escapes
// its cells; and the rule under the titles, left or right aligned. Every
// Markdown table quorvix-cli writes is made of these.
std::string MarkdownTableLine(std::span<const std::string> texts);
std::string MarkdownRuleLine(std::span<const ColumnAlign> aligns);

}  // namespace quorvix::cli
