/*
 * Stores each list of the exclusion settings as one text with a line per item, and splits it again
 * on loading. Empty items are dropped in both directions, so a list that holds one comes back
 * shorter.
 */
#include "core/frame/exclusion_settings.h"

#include <string>
#include <vector>

namespace quorvix {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // In "a\n\nb" the pieces start at 0, 2 and 3; the empty one at 2 is skipped. The last has no LF,
  // so `end` is 4 and `start` becomes 5, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

ExclusionSettings LoadExclusionSettings(Profile& profile) {
  ExclusionSettings settings;
  settings.patterns =
      SplitLines(profile.GetProfileString(kSectionExclude, kEntryExcludePatterns, ""));
  settings.folderNames =
      SplitLines(profile.GetProfileString(kSectionExclude, kEntryExcludeFolders, ""));
  // Any number but 0 counts as on; saving writes 1.
  settings.gitignore = profile.GetProfileInt(kSectionExclude, kEntryExcludeGitignore, 0) != 0;
  return settings;
}

void SaveExclusionSettings(Profile& profile, const ExclusionSettings& settings) {
  profile.WriteProfileString(kSectionExclude, kEntryExcludePatterns, JoinLines(settings.patterns));
  profile.WriteProfileString(kSectionExclude, kEntryExcludeFolders,
                             JoinLines(settings.folderNames));
  profile.WriteProfileInt(kSectionExclude, kEntryExcludeGitignore, settings.gitignore ? 1 : 0);
}

}  // namespace quorvix
