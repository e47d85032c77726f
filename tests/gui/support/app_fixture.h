// A whole program in a test: the user's settings store in a temporary
// folder, the message boxes, file dialogs and the program's own dialogs
// answered by hooks (anything unexpected fails the test), and a
// CQuorvixApp started with the arguments a test gives.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

#include "gui/app/quorvix_app.h"
#include "gui/frame/main_frame.h"
#include "gui/frame/quorvix_view.h"
#include "gui/widgets/result_list_model.h"
#include "platform/command_table.h"
#include "platform/fail_test.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/ui_language.h"
#include "support/temp_dir.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace quorvix::testing {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_store.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    ResetColumnWidthTable();
  }
  void TearDown() override {
    if (app) app->ExitInstance();
    app.reset();
  }

  // Writes the user's settings file before the program starts.
  void WriteSettings(const QByteArray& text) {
    QDir().mkpath(m_store.path() + "/Quorvix");
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  QString SettingsFile() const { return m_store.path() + "/Quorvix/Quorvix.conf"; }

  // Settings with extension lists, so no first-run dialog appears.
  void WriteUsualSettings(int lang = -1) {
    WriteSettings("[Target]\next=\"c,cpp,h,\"\nopext=\"pas,\"\n[Mode]\nlang=" +
                  QByteArray::number(lang) + "\n");
  }

  // Starts the program with `arguments`; returns InitInstance's answer.
  bool Start(const QStringList& arguments = {}) {
    app = std::make_unique<CQuorvixApp>();
    const bool started = app->InitInstance(arguments);
    if (started) app->commands().UpdateAll();  // as the idle pass after start-up would
    return started;
  }

  CMainFrame& Frame() { return *app->mainFrame(); }
  CQuorvixView& View() { return *app->view(); }
  ResultListModel& Rows() { return View().Rows(); }
  platform::CommandTable& Commands() { return app->commands(); }
  // The path of the row's first column.
  std::string RowPath(int row) { return std::string(Rows().Text(row, 0)); }

  // The current enabling of command `id`, after an update pass.
  bool Enabled(int id) { return Commands().UpdateCommand(id); }
  bool Checked(int id) {
    Commands().UpdateCommand(id);
    return Commands().Action(id)->isChecked();
  }

  // The interface is Japanese whatever the desktop running the tests says.
  platform::DesktopLanguageHook desktopLanguage{{QStringLiteral("ja-JP")}};
  TempDir files;
  platform::MessageBoxHook messages{FailTest()};
  platform::FileDialogHook fileDialogs{FailTest()};
  platform::ModalDialogHook dialogs{FailTest()};
  std::unique_ptr<CQuorvixApp> app;

 private:
  QTemporaryDir m_store;
};

}  // namespace quorvix::testing
