/*
 * Sums comparison rows per group in an ordered map, then turns a group's totals into the fixed
 * array of texts that makes one summary line.
 */
#include "core/diff/diff_summary.h"

#include "core/list/row_text.h"

namespace quorvix {

void DiffSummarizer::Add(const DiffRow& row) {
  m_groups[SummaryGroupOf(m_choice, row.path, row.syntax)].Add(row);
}

std::vector<DiffGroup> DiffSummarizer::Lines() const {
  std::vector<DiffGroup> lines;
  lines.reserve(m_groups.size());
  for (const auto& [group, totals] : m_groups) lines.push_back({group, totals});
  return lines;
}

// Fills 1 + 5 + 3 * 3 = 15 columns, exactly kDiffSummaryColumnCount; a class added to
// kDiffClassOrder must also raise that constant's literal 9.
DiffSummaryTexts MakeDiffSummaryTexts(const DiffGroup& group) {
  DiffSummaryTexts texts;
  size_t column = 0;
  texts[column++] = group.group;
  for (DiffStatus status : kDiffStatusOrder) texts[column++] = CountText(group.totals.Files(status));
  for (LineClass k : kDiffClassOrder) {
    const ClassDelta& d = group.totals.counts[k];
    texts[column++] = CountText(d.added);
    texts[column++] = CountText(d.changed);
    texts[column++] = CountText(d.deleted);
  }
  return texts;
}

}  // namespace quorvix
