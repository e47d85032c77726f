// The report quorvix-cli prints: rows as CSV lines or as an aligned table.
#pragma once

#include <memory>
#include <ostream>

#include "cli/cli_options.h"
#include "core/list/row_text.h"

namespace quorvix::cli {

class Report {
 public:
  virtual ~Report() = default;
  // Adds one row, its eight texts as the result list shows them, in output
  // order.
  virtual void AddRow(const RowTexts& texts) = 0;
  // Writes whatever is still held back. Called once, after the last row.
  virtual void Finish() = 0;
};

// csv: the CSV export's lines, header first, CR LF after each. In UTF-8 they
// go out as the rows come; in code page 932 the whole export is written at
// the end, as the export file would be (UTF-8 with a byte-order mark when
// code page 932 cannot hold some text).
// table: the eight columns aligned for a terminal, a totals line under them
// (sums of the numbers the rows show).
std::unique_ptr<Report> MakeReport(OutputFormat format, OutputEncoding encoding, std::ostream& out);

}  // namespace quorvix::cli
