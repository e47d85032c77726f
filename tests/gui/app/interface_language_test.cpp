// The English interface: chosen by the settings or the desktop, it changes
// what is shown and never what is stored or exported.
#include <QAction>
#include <QMenuBar>

#include "core/listfile/csv_export.h"
#include "gui/support/app_fixture.h"
#include "platform/command_ids.h"
#include "platform/ui_language.h"
#include "support/temp_dir.h"

namespace quorvix::testing {
namespace {

using namespace platform;

constexpr char kSource[] = "int a;\n// note\n";

QStringList MenuTitles(CMainFrame& frame) {
  QStringList titles;
  for (QAction* menu : frame.menuBar()->actions()) titles << menu->text();
  return titles;
}

class InterfaceLanguageTest : public AppFixture {};

TEST_F(InterfaceLanguageTest, EnglishMenusMessagesAndTitlesButJapaneseExport) {
  WriteSettings(
      "[Settings]\nLanguage=en\n[Target]\next=\"c,cpp,h,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()), QStringList({"&File", "Pro&ject", "&Target", "&View", "&Help"}));
  EXPECT_EQ(Commands().Action(kCmdOpenFolder)->text(), "Open &Folder...\tCtrl+Shift+O");
  EXPECT_EQ(Rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "File name");

  messages.ExpectOk();
  app->OpenDocumentFile(files / "gone.cpp");
  EXPECT_EQ(messages.texts(), QStringList({"The file cannot be accessed."}));

  // The export keeps its Japanese header whatever the interface shows.
  app->OpenDocumentFile(files.Write("a.c", kSource));
  const std::string csv = files / "out.csv";
  fileDialogs.ExpectChoice(QString::fromStdString(csv));
  ASSERT_TRUE(Commands().Execute(kCmdSaveCsv));
  const std::string text = ReadWholeFile(csv);
  EXPECT_EQ(text.rfind("\x83t\x83@\x83"
                       "C\x83\x8b\x96\xbc,",
                       0),
            0u);  // "ファイル名," in code page 932
}

TEST_F(InterfaceLanguageTest, DesktopLanguageDecidesUnlessTheSettingSaysOtherwise) {
  WriteUsualSettings();
  {
    DesktopLanguageHook english({QStringLiteral("en-GB")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuTitles(Frame()).first(), "&File");
    app->ExitInstance();
    app.reset();
  }
  ASSERT_TRUE(Start());  // the fixture's desktop: Japanese
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
  app->ExitInstance();
  app.reset();

  WriteSettings("[Settings]\nLanguage=ja\n[Target]\next=\"c,\"\n");
  DesktopLanguageHook english({QStringLiteral("en-US")});
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Frame()).first(), QStringLiteral("ﾌｧｲﾙ(&F)"));
}

}  // namespace
}  // namespace quorvix::testing
