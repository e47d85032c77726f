// The texts a table or Markdown report shows around the rows (column
// titles, the totals words, the summary's titles), in the interface
// language, chosen as the window chooses it: the Language entry of the
// window's settings ("ja", "en", else automatic), else English when the
// locale's first language is English, else Japanese. The English comes from
// the window's own translation, embedded in the program too. CSV, JSON and
// list files never change with the language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvix::cli {

// Whether the interface is English for the stored `setting` (nullopt: none
// stored) and the locale of the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, in that order).
bool EnglishInterface(const std::optional<std::string>& setting);

// `japanese` as shown: itself, or its English translation when `english`
// (itself when there is none).
std::string Shown(std::string_view japanese, bool english);

}  // namespace quorvix::cli
