#include "cli/summary.h"

#include <QtGlobal>

#include "core/lang/syntax_chooser.h"
#include "core/measure/dispatch.h"

namespace quorvix::cli {
namespace {

// The first `depth` components of `folder` after its first `base` bytes.
std::string CutFolder(const std::string& folder, size_t base, int depth) {
  size_t at = std::min(base, folder.size());
  for (int level = 0; level < depth && at < folder.size(); ++level) {
    while (at < folder.size() && folder[at] == '/') ++at;  // a leading or doubled '/'
    const size_t slash = folder.find('/', at);
    at = slash == std::string::npos ? folder.size() : slash;
  }
  return folder.substr(0, at);
}

}  // namespace

std::string SyntaxName(Syntax syntax) { return std::string(SyntaxId(syntax)); }

const char* SummaryGroupTitle(SummaryKind kind) {
  switch (kind) {
    case SummaryKind::kSyntax:
      return QT_TRANSLATE_NOOP("Quorvix", "構文");
    case SummaryKind::kExtension:
      return QT_TRANSLATE_NOOP("Quorvix", "拡張子");
    default:
      return QT_TRANSLATE_NOOP("Quorvix", "フォルダ");
  }
}

std::string SummaryGroupOf(const SummaryChoice& choice, const std::string& path,
                           const RowOrigin& origin) {
  switch (choice.kind) {
    case SummaryKind::kSyntax:
      return origin.syntax ? SyntaxName(*origin.syntax) : "unknown";
    case SummaryKind::kExtension: {
      std::string ext(TakeExtension(path));
      for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return ext;
    }
    default: {
      const size_t slash = path.find_last_of('/');
      std::string folder = slash == std::string::npos ? "."
                           : slash == 0               ? "/"
                                                      : path.substr(0, slash);
      if (choice.depth < 0 || folder == "." || folder == "/") return folder;
      return CutFolder(folder, origin.base, choice.depth);
    }
  }
}

void Summarizer::Add(const RowTexts& row, const RowOrigin& origin) {
  m_groups[SummaryGroupOf(m_choice, row[0], origin)].Add(row);
}

std::vector<SummaryLine> Summarizer::Lines() const {
  std::vector<SummaryLine> lines;
  lines.reserve(m_groups.size());
  for (const auto& [group, tally] : m_groups) lines.push_back({group, tally});
  return lines;
}

}  // namespace quorvix::cli
