// The interface language and the translations behind it. The program's
// texts are written in Japanese; the English interface comes from the
// program's own English translation, embedded in the executable. Qt's own
// texts (file and print dialogs, standard buttons, Qt's error texts) come
// from Qt's translations for the interface language (qtbase_ja.qm for
// Japanese; English is Qt's source language).
//
// The interface is Japanese unless the desktop's preferred interface
// language is English. The entry Language of section Settings overrides
// that: "ja", "en" or "auto" (anything else counts as auto). Only what is
// shown or printed follows the language; what is stored or exported never
// does.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

namespace quorvix::platform {

enum class UiLanguage { kJapanese, kEnglish };

// The settings entry that chooses the language, and its values.
inline constexpr char kLanguageSection[] = "Settings";
inline constexpr char kLanguageEntry[] = "Language";

// The language for the stored `setting` and the desktop's interface
// languages in order of preference (QLocale::uiLanguages form: "en-GB",
// "ja-JP", "C").
UiLanguage ChooseUiLanguage(const QString& setting, const QStringList& desktopLanguages);

// The desktop's interface languages, or what a DesktopLanguageHook says.
QStringList DesktopUiLanguages();

// The language the user's settings store and the desktop choose.
UiLanguage UserUiLanguage();

// Installs the translations for `language` into the application while
// alive and removes them at destruction. REQUIRES: a QCoreApplication.
class Translations {
 public:
  explicit Translations(UiLanguage language);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  UiLanguage language() const { return m_language; }
  // Whether Qt's own translation for the language was found (always true
  // for English, which needs none).
  bool qtTranslationsLoaded() const { return m_bQtLoaded; }

 private:
  UiLanguage m_language;
  bool m_bQtLoaded = false;
  std::vector<std::unique_ptr<QTranslator>> m_translators;
};

// While alive, DesktopUiLanguages answers `languages` (tests fix the
// language this way); hooks nest.
class DesktopLanguageHook {
 public:
  explicit DesktopLanguageHook(QStringList languages);
  ~DesktopLanguageHook();
  DesktopLanguageHook(const DesktopLanguageHook&) = delete;
  DesktopLanguageHook& operator=(const DesktopLanguageHook&) = delete;

  const QStringList& languages() const { return m_languages; }

 private:
  QStringList m_languages;
  DesktopLanguageHook* m_previous;
};

}  // namespace quorvix::platform
