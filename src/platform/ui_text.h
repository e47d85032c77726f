// The program's shown texts in the interface language. Texts are written in
// Japanese (UTF-8) and marked for the translation tools where they are
// defined: QT_TRANSLATE_NOOP("Quorvix", "...") for a text kept in a table or
// constant, UiText() where it is used. Every text of the program shares the
// one context "Quorvix", so the same Japanese text has one translation.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdint>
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

// `japanese` in the interface language in its form for `count` ("1 file",
// "2 files"), for a text marked with QT_TRANSLATE_N_NOOP. The count itself
// still goes in with arg(), as in the Japanese text.
inline QString UiText(const char* japanese, int64_t count) {
  return QCoreApplication::translate(kUiTextContext, japanese, nullptr,
                                     static_cast<int>(std::clamp<int64_t>(count, 0, INT_MAX)));
}

}  // namespace quorvix::platform
