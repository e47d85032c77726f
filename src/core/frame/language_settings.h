// The other languages' settings in the per-user store (new sections; the
// sections the window always had are not touched):
//
//   Section             Entry    Type    Default
//   Languages           others   int     0   1: measure the other languages too
//                       off      string  ""  ids switched off, packed ("perl,yaml,")
//                       cescapes int     0   1: the C family with standard C escapes
//   LanguageExtensions  <id>     string  the table's extensions, packed ("py,pyw,")
//
// A LanguageExtensions entry is written only for a language whose
// extensions the user changed (or changed back), so a store in which
// nobody touched them holds no such section.
#pragma once

#include <string_view>

#include "core/frame/profile.h"
#include "core/lang/syntax_chooser.h"

namespace quorvix {

inline constexpr std::string_view kSectionLanguages = "Languages";
inline constexpr std::string_view kEntryLanguagesOthers = "others";
inline constexpr std::string_view kEntryLanguagesOff = "off";
inline constexpr std::string_view kEntryLanguagesCEscapes = "cescapes";
inline constexpr std::string_view kSectionLanguageExtensions = "LanguageExtensions";

// Reads the settings; what is missing takes its default. Never fails.
LanguageSettings LoadLanguageSettings(Profile& profile);

// Writes them. Writes that fail are dropped.
void SaveLanguageSettings(Profile& profile, const LanguageSettings& settings);

}  // namespace quorvix
