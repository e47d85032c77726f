// A comparison's rows in groups, as a count's summary groups files (by
// syntax, extension or folder[:DEPTH], paths relative to the versions'
// roots), with the texts of a summary line that the command line's reports
// and the comparison window's summary pane both show.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/diff/diff_run.h"
#include "core/measure/summary_group.h"

namespace quorvix {

// The statuses in the order the summaries and totals list them.
inline constexpr std::array<DiffStatus, kDiffStatusCount> kDiffStatusOrder = {
    DiffStatus::kChanged, DiffStatus::kAdded, DiffStatus::kDeleted, DiffStatus::kRenamed,
    DiffStatus::kUnchanged};

// The line classes in the order the compact columns show them.
inline constexpr std::array<LineClass, 3> kDiffClassOrder = {
    LineClass::kEffective, LineClass::kComment, LineClass::kBlank};

// One summary line: a group and the sums of its files.
struct DiffGroup {
  std::string group;
  DiffTotals totals;
};

class DiffSummarizer {
 public:
  explicit DiffSummarizer(SummaryChoice choice) : m_choice(choice) {}
  // Adds a row to its group; a renamed file counts where it is now.
  void Add(const DiffRow& row);
  // One line per group, ordered by the group's bytes.
  std::vector<DiffGroup> Lines() const;

 private:
  SummaryChoice m_choice;
  std::map<std::string, DiffTotals> m_groups;
};

// A summary line's columns: the group, its files by status (in
// kDiffStatusOrder), then the lines added, changed and deleted of each class
// (in kDiffClassOrder).
inline constexpr size_t kDiffSummaryColumnCount = 1 + kDiffStatusCount + 9;
using DiffSummaryTexts = std::array<std::string, kDiffSummaryColumnCount>;
DiffSummaryTexts MakeDiffSummaryTexts(const DiffGroup& group);

}  // namespace quorvix
