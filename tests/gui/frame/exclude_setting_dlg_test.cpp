// 表示(&V) → 除外設定(&X)...: the choices are made in the dialog, kept in the
// settings file across runs, and a folder walk in the window honours them.
#include "gui/frame/exclude_setting_dlg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <set>

#include "gui/support/app_fixture.h"
#include "platform/trigger_action.h"

namespace quorvix::testing {
namespace {

using namespace platform;

class ExcludeSettingDlgTest : public AppFixture {
 protected:
  std::set<std::string> RowPaths() {
    std::set<std::string> paths;
    for (int row = 0; row < Rows().rowCount(); ++row) paths.insert(RowPath(row));
    return paths;
  }
};

TEST_F(ExcludeSettingDlgTest, ChoicesAreStoredAndTheWalkHonoursThem) {
  WriteUsualSettings();
  files.Write("tree/a.c", "x;\n");
  files.Write("tree/gen/b.c", "x;\n");
  files.Write("tree/out/c.c", "x;\n");
  files.Write("tree/sub/d.gen.c", "x;\n");
  files.Write("tree/sub/e.c", "x;\n");
  ASSERT_TRUE(Start());

  // Off by default: every file is measured, as before.
  EXPECT_FALSE(app->m_exclusion.Any());
  app->OpenDocumentFile(files / "tree");
  EXPECT_EQ(Rows().rowCount(), 5);

  dialogs.Expect([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "除外設定");
    dialog.findChild<QPlainTextEdit*>(CExcludeSettingDlg::kPatternsName)
        ->setPlainText("*.gen.c\n\n/out/\n");
    dialog.findChild<QPlainTextEdit*>(CExcludeSettingDlg::kFoldersName)->setPlainText("gen");
    dialog.findChild<QCheckBox*>(CExcludeSettingDlg::kGitignoreName)->setChecked(true);
    dialog.accept();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33101");
  EXPECT_EQ(app->m_exclusion.patterns, (std::vector<std::string>{"*.gen.c", "/out/"}));
  EXPECT_EQ(app->m_exclusion.folderNames, std::vector<std::string>{"gen"});
  EXPECT_TRUE(app->m_exclusion.gitignore);

  // Cancel keeps what was there.
  dialogs.Expect([](QDialog& dialog) {
    dialog.findChild<QPlainTextEdit*>(CExcludeSettingDlg::kFoldersName)->setPlainText("sub");
    dialog.reject();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd33101");
  EXPECT_EQ(app->m_exclusion.folderNames, std::vector<std::string>{"gen"});

  Rows().Clear();
  app->OpenDocumentFile(files / "tree");
  EXPECT_EQ(RowPaths(), (std::set<std::string>{files / "tree/a.c", files / "tree/sub/e.c"}));

  // Stored with the other settings, and back at the next start.
  app->ExitInstance();
  app.reset();
  QSettings stored(SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(stored.value("Exclude/gitignore").toInt(), 1);
  EXPECT_EQ(stored.value("Exclude/folders").toString(), "gen");
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->m_exclusion.patterns, (std::vector<std::string>{"*.gen.c", "/out/"}));
  EXPECT_TRUE(app->m_exclusion.gitignore);
}

}  // namespace
}  // namespace quorvix::testing
