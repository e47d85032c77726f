// The window's exclusion settings in the per-user store, section "Exclude":
//
//   Entry      Type    Default  Meaning
//   patterns   string  ""       gitignore patterns, one per line
//   folders    string  ""       folder names, one per line
//   gitignore  int     0        1: leave out what git ignores
//
// All off by default, so a walk in the window measures every file until the
// user asks otherwise. The lines are split at LF; empty lines are dropped.
#pragma once

#include <string_view>

#include "core/frame/profile.h"
#include "core/measure/walk_exclusion.h"

namespace quorvix {

inline constexpr std::string_view kSectionExclude = "Exclude";
inline constexpr std::string_view kEntryExcludePatterns = "patterns";
inline constexpr std::string_view kEntryExcludeFolders = "folders";
inline constexpr std::string_view kEntryExcludeGitignore = "gitignore";

// Reads the settings; what is missing takes its default. Never fails.
ExclusionSettings LoadExclusionSettings(Profile& profile);

// Writes the three entries. Writes that fail are dropped.
void SaveExclusionSettings(Profile& profile, const ExclusionSettings& settings);

}  // namespace quorvix
