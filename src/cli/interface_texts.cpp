/*
 * Picks the interface language from a stored setting or the environment, and turns Japanese source
 * texts into English through a Qt translation embedded as a resource.
 */
#include "cli/interface_texts.h"

#include <QString>
#include <QTranslator>
#include <cstdlib>

namespace quorvix::cli {
namespace {

bool StartsWithEnglish(std::string_view language) {
  return language == "en" || language.rfind("en_", 0) == 0 || language.rfind("en-", 0) == 0 ||
         language.rfind("en.", 0) == 0;
}

}  // namespace

bool EnglishInterface(const std::optional<std::string>& setting) {
  if (setting) {
    std::string chosen;
    // Blanks are dropped and ASCII capitals lowered, so " EN " counts as "en"; any other value
    // falls through to the locale.
    for (char c : *setting)
      if (c != ' ' && c != '\t') chosen += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (chosen == "ja") return false;
    if (chosen == "en") return true;
  }
  // The locale's most preferred language decides, as the desktop's does
  // for the window. LANGUAGE is a list ("en_GB:ja"): its first entry.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string_view first(value);
    first = first.substr(0, first.find(':'));
    // ":ja" has an empty first entry, so the next variable is asked.
    if (first.empty()) continue;
    return StartsWithEnglish(first);
  }
  return false;
}

std::string Shown(std::string_view japanese, bool english) {
  if (!english) return std::string(japanese);
  // Loaded once, at the first English text, and kept for the whole run; a failed load is kept too,
  // as null, and not tried again.
  static const QTranslator* translator = [] {
    auto* loaded = new QTranslator;
    if (!loaded->load(QStringLiteral(":/i18n/quorvix_en.qm"))) {
      delete loaded;
      return static_cast<QTranslator*>(nullptr);
    }
    return loaded;
  }();
  if (translator == nullptr) return std::string(japanese);
  const std::string source(japanese);
  const QString text = translator->translate("Quorvix", source.c_str());
  return text.isEmpty() ? source : text.toStdString();
}

}  // namespace quorvix::cli
