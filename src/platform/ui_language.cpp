/*
 * Chooses Japanese or English from the stored setting and the desktop's language list, and loads
 * the translators for a language into the application. UserUiLanguage reads the setting and passes
 * it with the result of DesktopUiLanguages to ChooseUiLanguage. Translations takes a language and
 * owns its translators until destruction. A live DesktopLanguageHook replaces the desktop's list
 * through g_hook, so nested hooks must end in reverse order of construction.
 */
#include "platform/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/settings_profile.h"

namespace quorvix::platform {
namespace {

DesktopLanguageHook* g_hook = nullptr;

// The program's English texts, compiled from translations/quorvix_en.ts.
constexpr char kProgramTranslationEn[] = ":/i18n/quorvix_en.qm";

}  // namespace

UiLanguage ChooseUiLanguage(const QString& setting, const QStringList& desktopLanguages) {
  const QString chosen = setting.trimmed().toLower();
  if (chosen == QLatin1String("ja")) return UiLanguage::kJapanese;
  if (chosen == QLatin1String("en")) return UiLanguage::kEnglish;
  // The most preferred language decides; "en", "en-US", "en_GB" are English.
  if (!desktopLanguages.isEmpty()) {
    // Later entries are ignored: "ja-JP" before "en-US" gives Japanese. A bare prefix is not
    // enough either, so "enm" does not count as English.
    const QString first = desktopLanguages.first().toLower();
    if (first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
        first.startsWith(QLatin1String("en_")))
      return UiLanguage::kEnglish;
  }
  return UiLanguage::kJapanese;
}

QStringList DesktopUiLanguages() {
  if (g_hook) return g_hook->languages();
  return QLocale::system().uiLanguages();
}

UiLanguage UserUiLanguage() {
  SettingsProfile profile;
  const std::string setting = profile.GetProfileString(kLanguageSection, kLanguageEntry, "auto");
  return ChooseUiLanguage(QString::fromStdString(setting), DesktopUiLanguages());
}

Translations::Translations(UiLanguage language) : m_language(language) {
  auto install = [this](const QString& file, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, directory)) return false;
    // The application does not take ownership, so m_translators keeps the translator alive; moving
    // the unique_ptr leaves the object's address as it was installed.
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
    return true;
  };
  if (language == UiLanguage::kJapanese) {
    m_bQtLoaded =
        install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  } else {
    m_bQtLoaded = true;
    install(QString::fromLatin1(kProgramTranslationEn), QString());
  }
}

Translations::~Translations() {
  for (const auto& translator : m_translators) QCoreApplication::removeTranslator(translator.get());
}

DesktopLanguageHook::DesktopLanguageHook(QStringList languages)
    : m_languages(std::move(languages)), m_previous(g_hook) {
  g_hook = this;
}

DesktopLanguageHook::~DesktopLanguageHook() { g_hook = m_previous; }

}  // namespace quorvix::platform
