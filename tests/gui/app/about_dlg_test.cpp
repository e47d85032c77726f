/*
 * Drives the about box through its real widgets: it finds labels and buttons by object name,
 * clicks them with synthetic mouse events and checks both the box and the addresses a hook reports
 * as opened. The fixture points the user settings at a temporary folder before a dialog exists, so
 * no address is stored unless a test writes one. One test runs the box with exec(), so its clicks
 * have to be scheduled beforehand.
 */
#include "gui/app/about_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "platform/settings_profile.h"
#include "platform/shell_open.h"

namespace quorvix {
namespace {

// The user's store points at a fresh temporary folder.
class CAboutDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the folder cannot be made, this fatal check skips the test body, which would otherwise
    // run on the user's real settings.
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  }

  QTemporaryDir dir;
  platform::ShellOpenHook shell;
};

TEST_F(CAboutDlgTest, ShowsCaptionPictureVersionAndButtons) {
  CAboutDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  auto* version = dlg.findChild<QLabel*>(CAboutDlg::kVersionName);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), QStringLiteral("Quorvix Proffesional Version 4.1"));
  auto* picture = dlg.findChild<QLabel*>(CAboutDlg::kPictureName);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixmap().size(), QSize(301, 178));
  auto* close = dlg.findChild<QPushButton*>(CAboutDlg::kCloseButtonName);
  auto* web = dlg.findChild<QPushButton*>(CAboutDlg::kWebButtonName);
  ASSERT_TRUE(close && web);
  EXPECT_EQ(close->text(), QStringLiteral("閉じる(&C)"));
  EXPECT_TRUE(close->isDefault());
  EXPECT_EQ(web->text(), QStringLiteral("www(&W)"));
}

// What "www(&W)" hands to the desktop for a stored address (none: the
// default); addresses that are not http or https are never opened.
TEST_F(CAboutDlgTest, WwwOpensTheConfiguredAddress) {
  struct Case {
    std::optional<QString> stored;
    QStringList opened;
  };
  // No stored value and an empty one differ: the first opens the default address, the second opens
  // nothing.
  const Case cases[] = {
      {std::nullopt, {QStringLiteral("https://quorvix.example/")}},
      {QStringLiteral("https://example.org/quorvix?a=1"),
       {QStringLiteral("https://example.org/quorvix?a=1")}},
      {QStringLiteral("file:///bin/sh"), {}},
      {QStringLiteral(""), {}},
  };
  for (const Case& c : cases) {
    {
      platform::SettingsProfile store;
      store.RemoveSection("Settings");
      if (c.stored) store.WriteProfileString("Settings", "WebPage", c.stored->toStdString());
    }
    // A new hook for each case, so opened() holds this case's click and none from earlier ones.
    platform::ShellOpenHook hook;
    CAboutDlg dlg;
    auto* web = dlg.findChild<QPushButton*>(CAboutDlg::kWebButtonName);
    ASSERT_NE(web, nullptr);
    QTest::mouseClick(web, Qt::LeftButton);
    EXPECT_EQ(hook.opened(), c.opened) << c.stored.value_or("(none)").toStdString();
  }
}

TEST_F(CAboutDlgTest, CloseEndsTheBoxAndWwwDoesNot) {
  CAboutDlg dlg;
  auto* close = dlg.findChild<QPushButton*>(CAboutDlg::kCloseButtonName);
  auto* web = dlg.findChild<QPushButton*>(CAboutDlg::kWebButtonName);
  ASSERT_TRUE(close && web);
  bool openAfterWww = false;
  // exec() blocks, so the clicks wait in a zero timer that fires once its event loop runs.
  QTimer::singleShot(0, &dlg, [&] {
    QTest::mouseClick(web, Qt::LeftButton);
    openAfterWww = dlg.isVisible();
    QTest::mouseClick(close, Qt::LeftButton);
    // If the close click had no effect, this ends exec() with Rejected, so the test fails instead
    // of hanging.
    if (dlg.isVisible()) dlg.reject();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_TRUE(openAfterWww);
  EXPECT_EQ(shell.opened(), QStringList{QStringLiteral("https://quorvix.example/")});
}

}  // namespace
}  // namespace quorvix
