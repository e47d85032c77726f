/*
 * Tests how the interface language is chosen from the stored setting and the desktop's language
 * list, first as a plain function and then with a real store and a hooked desktop. It also checks
 * that Qt's own texts change while a Translations object lives and change back after it. The store
 * is redirected to a temporary folder before the language is first read, so the user's own
 * settings play no part.
 */
#include "platform/ui_language.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/settings_profile.h"

namespace quorvix::platform {
namespace {

TEST(UiLanguageTest, SettingOverridesTheDesktopAndOnlyEnglishDesktopsGetEnglish) {
  struct Case {
    const char* setting;
    QStringList desktop;
    UiLanguage expected;
  };
  // Rows with "auto", an empty or an unknown setting fall through to the desktop's first language;
  // "ja" and "en" win over it. " EN " shows that blanks and letter case in the setting are
  // ignored.
  const Case cases[] = {
      {"auto", {"ja-JP"}, UiLanguage::kJapanese},
      {"auto", {"en-US", "ja-JP"}, UiLanguage::kEnglish},
      {"auto", {"en"}, UiLanguage::kEnglish},
      {"auto", {"de-DE", "en-US"}, UiLanguage::kJapanese},  // the first choice decides
      {"auto", {"C"}, UiLanguage::kJapanese},
      {"auto", {}, UiLanguage::kJapanese},
      {"", {"en-GB"}, UiLanguage::kEnglish},
      {"nonsense", {"en-GB"}, UiLanguage::kEnglish},  // taken as auto
      {"ja", {"en-US"}, UiLanguage::kJapanese},
      {" EN ", {"ja-JP"}, UiLanguage::kEnglish},
      {"en", {}, UiLanguage::kEnglish},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseUiLanguage(QString::fromUtf8(c.setting), c.desktop), c.expected)
        << c.setting << " / " << c.desktop.join(',').toStdString();
  }
}

TEST(UiLanguageTest, UserLanguageReadsSettingsLanguage) {
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  DesktopLanguageHook desktop({QStringLiteral("en-US")});
  EXPECT_EQ(UserUiLanguage(), UiLanguage::kEnglish);  // nothing stored: the desktop's
  {
    SettingsProfile profile;
    profile.WriteProfileString(kLanguageSection, kLanguageEntry, "ja");
  }
  EXPECT_EQ(UserUiLanguage(), UiLanguage::kJapanese);
  {
    DesktopLanguageHook japanese({QStringLiteral("ja-JP")});
    SettingsProfile profile;
    profile.WriteProfileString(kLanguageSection, kLanguageEntry, "en");
    // The desktop is Japanese here, so English can only come from the stored "en".
    EXPECT_EQ(UserUiLanguage(), UiLanguage::kEnglish);
  }
}

// Qt's own texts follow the interface language: a standard button reads
// Japanese while the Japanese translations are installed, and English again
// once they are removed.
TEST(UiLanguageTest, JapaneseInstallsQtsOwnTranslations) {
  // A new box is built on each call, so the button's text is looked up with the translators
  // installed at that moment.
  const auto cancelText = [] {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
  };
  // Kept for comparison after the scope below, where the destructor of `japanese` must have
  // restored this text.
  const QString before = cancelText();
  {
    Translations japanese(UiLanguage::kJapanese);
    ASSERT_TRUE(japanese.qtTranslationsLoaded());
    EXPECT_EQ(cancelText(), QStringLiteral("キャンセル"));
  }
  EXPECT_EQ(cancelText(), before);
}

}  // namespace
}  // namespace quorvix::platform
