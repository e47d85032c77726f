// The report of quorvix-cli --diff, in the four formats of a count.
//
// json and csv hold every file with every count (added, changed, deleted,
// unchanged per class, reclassified, A, B, C of each side), as the CSV
// export of the window does. table and md are for reading: the files that
// changed (changed, added, deleted, renamed; every file with `all`), in the
// compact columns path, status, then code, comment and blank lines each
// added (+), changed (~) and deleted (-); a line of sums, and the files by
// status. --summary groups the files as a count's summary does (syntax,
// extension, folder[:DEPTH]) with the same columns per group.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "core/diff/diff_run.h"
#include "core/diff/diff_summary.h"

namespace quorvix::cli {

struct DiffReportStyle {
  OutputFormat format = OutputFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  SummaryChoice summary;
  bool all = false;             // table, md: unchanged files too
  bool noRows = false;          // no per-file rows (csv then gives its totals as a row)
  bool escapeControls = false;  // table to a terminal: names' control characters escaped
  bool english = false;         // table, md: titles and words in English
};

class DiffReport {
 public:
  virtual ~DiffReport() = default;
  // One row, in order. Not called with noRows.
  virtual void Row(const DiffRow& row) = 0;
  // The totals of every row and the summary (null without --summary).
  virtual void Finish(const DiffTotals& totals, const std::vector<DiffGroup>* summary) = 0;
  // After Finish: empty, or why the report lacks rows it was given.
  virtual std::string Problem() const { return {}; }
};

// --sort KEY (-r: `reverse`): the rows by the path's bytes, or by A, B, C,
// C÷B or C÷A of the new version (the old version's for a deleted file), the
// ratios as shown, to one decimal; smallest first, ties in their order. A
// row without the value (a ratio over no lines, an unchanged file the report
// left uncounted) comes after every other, either way.
void SortDiffRows(const std::string& key, bool reverse, std::vector<DiffRow>* rows);

std::unique_ptr<DiffReport> MakeDiffReport(const DiffReportStyle& style, std::ostream& out);

// Whether the report shows every file's unchanged lines and A, B, C: when
// not, files known equal need not be read.
bool ReportCountsEqualFiles(const DiffReportStyle& style);

}  // namespace quorvix::cli
