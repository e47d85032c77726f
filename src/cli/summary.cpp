/*
 * Sorts report rows into groups and keeps one running tally for each; Add updates the tallies row
 * by row, and Lines copies them out.
 */
#include "cli/summary.h"

#include <QtGlobal>

namespace quorvix::cli {

const char* SummaryGroupTitle(SummaryKind kind) {
  switch (kind) {
    case SummaryKind::kSyntax:
      // QT_TRANSLATE_NOOP only marks the text for translation: the caller gets the untranslated
      // title.
      return QT_TRANSLATE_NOOP("Quorvix", "構文");
    case SummaryKind::kExtension:
      return QT_TRANSLATE_NOOP("Quorvix", "拡張子");
    default:
      return QT_TRANSLATE_NOOP("Quorvix", "フォルダ");
  }
}

std::string SummaryGroupOf(const SummaryChoice& choice, const std::string& path,
                           const RowOrigin& origin) {
  return quorvix::SummaryGroupOf(choice, path, origin.syntax, origin.base);
}

void Summarizer::Add(const RowTexts& row, const RowOrigin& origin) {
  // The first row of a group creates its tally with all sums at 0.
  m_groups[SummaryGroupOf(m_choice, row[0], origin)].Add(row);
}

std::vector<SummaryLine> Summarizer::Lines() const {
  std::vector<SummaryLine> lines;
  lines.reserve(m_groups.size());
  for (const auto& [group, tally] : m_groups) lines.push_back({group, tally});
  return lines;
}

}  // namespace quorvix::cli
