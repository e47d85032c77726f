// The program's shown texts in the interface language. Texts are written in
// Japanese (UTF-8) and marked for the translation tools where they are
// defined: QT_TRANSLATE_NOOP("Quorvix", "...") for a text kept in a table or
// constant, UiText() where it is used. Every text of the program shares the
// one context "Quorvix", so the same Japanese text has one translation.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

namespace quorvix::platform {

inline constexpr char kUiTextContext[] = "Quorvix";

// `japanese` in the interface language (as it is when no translation has it).
inline QString UiText(const char* japanese) {
  return QCoreApplication::translate(kUiTextContext, japanese);
}
inline QString UiText(std::string_view japanese) {
  return QCoreApplication::translate(kUiTextContext, std::string(japanese).c_str());
}

}  // namespace quorvix::platform
