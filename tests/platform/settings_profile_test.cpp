/*
 * Tests the settings store against a real file in a temporary folder: values written through one
 * store are read by another, hand-written text is read with the same getters, and the automation
 * record is added and removed. The fixture redirects QSettings before a test makes its store,
 * because a later setPath does not move a QSettings object that already exists.
 */
#include "platform/settings_profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/automation_registration.h"

namespace quorvix::platform {
namespace {

// Points the user's store at a fresh temporary folder.
class SettingsProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  }
  QString StoreFile() const { return dir.path() + "/Quorvix/Quorvix.conf"; }
  void WriteStoreFile(const QByteArray& text) {
    // QFile creates the file but not its folder, which is absent until something has been stored.
    QDir().mkpath(dir.path() + "/Quorvix");
    QFile file(StoreFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir dir;
};

TEST_F(SettingsProfileTest, RoundTripThroughTheUsersFile) {
  {
    SettingsProfile store;
    EXPECT_EQ(store.fileName(), StoreFile());
    store.WriteProfileInt("Settings", "left", -1280);
    store.WriteProfileInt("Mode", "lang", 2);
    store.WriteProfileString("Target", "ext", "c,cpp,h,");
    store.WriteProfileString("Target", "opext", "");
    store.WriteProfileString("Recent File List", "File1", "/home/me/ソース/a b.cpp");
  }
  SettingsProfile store;
  EXPECT_EQ(store.GetProfileInt("Settings", "left", 0), -1280);
  EXPECT_EQ(store.GetProfileInt("Mode", "lang", -1), 2);
  EXPECT_EQ(store.GetProfileString("Target", "ext", "x"), "c,cpp,h,");
  // A stored empty string is a value of its own: "opext" gives "" here, while the absent "vbext"
  // below gives its default.
  EXPECT_EQ(store.GetProfileString("Target", "opext", "x"), "");
  EXPECT_EQ(store.GetProfileString("Recent File List", "File1", ""), "/home/me/ソース/a b.cpp");
  EXPECT_EQ(store.GetProfileInt("View", "colmun1", 350), 350);
  EXPECT_EQ(store.GetProfileString("Target", "vbext", "dflt"), "dflt");
  // The packed list is written as one quoted text, so the command-line tool
  // (which reads the file with QSettings as well) gets the commas back.
  QSettings raw(StoreFile(), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Target/ext").toString(), "c,cpp,h,");
}

TEST_F(SettingsProfileTest, ValuesWrittenByHandReadAsTheirText) {
  // The text is written before the store is made, so the store starts from it.
  WriteStoreFile(
      "[Target]\next=c,cpp,\nvbext=vbs\n"
      "[Mode]\nlang=abc\n"
      "[View]\ncolmun1=4294967296\ncolmun2= 120\ncolmun3=1,2\n");
  SettingsProfile store;
  // QSettings reads unquoted commas as a list, here "c", "cpp" and an empty last part; joined with
  // commas again they give the text as typed.
  EXPECT_EQ(store.GetProfileString("Target", "ext", ""), "c,cpp,");
  EXPECT_EQ(store.GetProfileString("Target", "vbext", ""), "vbs");
  // "abc" is not a number, so the caller's default comes back.
  EXPECT_EQ(store.GetProfileInt("Mode", "lang", -1), -1);
  // 4294967296 is 2^32; cut to 32 bits it would read as 0, so getting 350 shows that the value was
  // rejected.
  EXPECT_EQ(store.GetProfileInt("View", "colmun1", 350), 350);  // out of range
  // The blank before 120 is tolerated; a strict reading would have given 90.
  EXPECT_EQ(store.GetProfileInt("View", "colmun2", 90), 120);
  EXPECT_EQ(store.GetProfileInt("View", "colmun3", 110), 110);  // a list
}

TEST_F(SettingsProfileTest, AutomationRecordIsWrittenAndRemoved) {
  SettingsProfile store;
  // An unrelated value, stored first to show later that unregistering leaves other sections alone.
  store.WriteProfileInt("Mode", "lang", 1);
  EXPECT_FALSE(IsAutomationRegistered(store));
  RegisterAutomation(store);
  EXPECT_TRUE(IsAutomationRegistered(store));
  EXPECT_EQ(store.GetProfileString(kAutomationSection, "ProgID", ""), "Quorvix.Document");
  UnregisterAutomation(store);
  EXPECT_FALSE(IsAutomationRegistered(store));
  EXPECT_FALSE(store.Contains(kAutomationSection, "CLSID"));
  EXPECT_EQ(store.GetProfileInt("Mode", "lang", -1), 1);  // other sections stay
  UnregisterAutomation(store);                            // twice: nothing happens
}

}  // namespace
}  // namespace quorvix::platform
