// The window measuring the other languages: with them on, walks and single
// files are decided as the command line decides them; with them off, every
// row, title and message is as it always was.
#include <QString>
#include <algorithm>
#include <map>

#include "core/measure/folder_walk.h"
#include "gui/support/app_fixture.h"
#include "platform/command_ids.h"
#include "platform/trigger_action.h"

namespace quorvix::testing {
namespace {

using namespace platform;

// One file of each kind; each has one line of code and its comment lines,
// so a file counted by the wrong rules shows in B and C.
struct Sample {
  const char* name;
  const char* text;
  const char* a;  // the row's A, B and C texts, or nullptr for no row
  const char* b;
  const char* c;
};
constexpr Sample kSamples[] = {
    {"a.c", "int a;\n// note\n", "3", "1", "1"},
    {"p.pas", "x := 1;\n{ note }\n", "3", "1", "1"},
    {"s.py", "x = 1\n# note\n", "3", "1", "1"},
    {"sub/q.sql", "select 1;\n-- note\n", "3", "1", "1"},
    {"sub/r.sh", "echo hi\n# note\n", "3", "1", "1"},
    {"sub/Makefile", "all:\n# note\n", "3", "1", "1"},
    {"sub/tool", "#!/usr/bin/env python3\nprint(1)\n", "3", "1", "1"},
    {"notes.txt", "words # and -- more\n", nullptr, nullptr, nullptr},
    {"sub/README", "no #! line\n", nullptr, nullptr, nullptr},
};

class OtherLanguagesTest : public AppFixture {
 protected:
  void WriteTree() {
    for (const Sample& sample : kSamples)
      files.Write(std::string("tree/") + sample.name, sample.text);
  }
  // The rows by path: A, B and C.
  std::map<std::string, std::string> RowCounts() {
    std::map<std::string, std::string> counts;
    for (int row = 0; row < Rows().rowCount(); ++row) {
      const RowTexts texts = Rows().Texts(row);
      counts[texts[0]] = texts[3] + " " + texts[4] + " " + texts[5];
    }
    return counts;
  }
  std::vector<RowTexts> AllRows() {
    std::vector<RowTexts> rows;
    for (int row = 0; row < Rows().rowCount(); ++row) rows.push_back(Rows().Texts(row));
    return rows;
  }
};

TEST_F(OtherLanguagesTest, AWalkMeasuresEveryLanguageOnlyWhenSwitchedOn) {
  WriteUsualSettings();
  WriteTree();
  ASSERT_TRUE(Start());

  // Off: the two counters' rows only; a name without an extension is a folder.
  app->OpenDocumentFile(files / "tree");
  EXPECT_EQ(RowCounts(), (std::map<std::string, std::string>{{files / "tree/a.c", "3 1 1"},
                                                             {files / "tree/p.pas", "3 1 1"}}));
  const std::vector<RowTexts> offRows = AllRows();
  const QString offTitle = Frame().windowTitle();
  EXPECT_EQ(app->OpenDocumentFile(files / "tree/sub/Makefile"), nullptr);
  EXPECT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(Frame().windowTitle(), offTitle);

  TriggerAction(Commands(), "cmd33301");
  Rows().Clear();
  app->OpenDocumentFile(files / "tree");
  std::map<std::string, std::string> expected;
  for (const Sample& sample : kSamples)
    if (sample.a)
      expected[files / "tree/" + sample.name] =
          std::string(sample.a) + " " + sample.b + " " + sample.c;
  EXPECT_EQ(RowCounts(), expected);
  // The two counters' rows are the same bytes either way.
  const std::vector<RowTexts> onRows = AllRows();
  for (const RowTexts& row : offRows)
    EXPECT_NE(std::find(onRows.begin(), onRows.end(), row), onRows.end()) << row[0];

  // And off again: as before the switch.
  TriggerAction(Commands(), "cmd33301");
  Rows().Clear();
  app->OpenDocumentFile(files.Write("elsewhere.txt", ""));
  app->OpenDocumentFile(files / "tree");
  EXPECT_EQ(AllRows(), offRows);
}

// With the languages on, a walk leaves what opening its files one by one
// leaves: the same rows in the same order and the same title, whether a
// file is measured, taken by nothing (notes.txt) or named by nothing
// (README, whose first line names no language).
TEST_F(OtherLanguagesTest, AWalkLeavesWhatOpeningItsFilesOneByOneWould) {
  WriteSettings("[Target]\next=\"c,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n[Languages]\nothers=1\n");
  WriteTree();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app->m_languages.enabled);
  app->OpenDocumentFile(files / "tree");
  const std::vector<RowTexts> walked = AllRows();
  const QString title = Frame().windowTitle();
  ASSERT_EQ(walked.size(), 7u);

  Rows().Clear();
  app->OpenDocumentFile(files.Write("elsewhere.txt", ""));
  std::vector<std::string> order;
  WalkFolder(files / "tree", [&](const std::string& file) {
    order.push_back(file);
    return true;
  });
  for (const std::string& file : order) EXPECT_NE(app->OpenDocumentFile(file), nullptr) << file;
  EXPECT_EQ(AllRows(), walked);
  EXPECT_EQ(Frame().windowTitle(), title);

  // A folder named without an extension is still walked.
  Rows().Clear();
  EXPECT_EQ(app->OpenDocumentFile(files / "tree/sub"), nullptr);
  EXPECT_EQ(Rows().rowCount(), 4);
}

TEST_F(OtherLanguagesTest, VbScriptOnlyMeasuresTheVbScriptListWithTheLanguagesOn) {
  WriteSettings(
      "[Target]\next=\"c,\"\nvbext=\"vbs,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n"
      "[Languages]\nothers=1\n");
  ASSERT_TRUE(Start());
  const std::string vbs = files.Write("a.vbs", "x = 1\n' note\n");
  const std::string c = files.Write("a.c", "int a;\n");
  const std::string py = files.Write("a.py", "x = 1\n");

  TriggerAction(Commands(), "cmd32791");  // no message: the fixture fails on one
  EXPECT_TRUE(Checked(kCmdLangVbScript));
  app->OpenDocumentFile(vbs);
  app->OpenDocumentFile(c);
  app->OpenDocumentFile(py);
  EXPECT_EQ(RowCounts(), (std::map<std::string, std::string>{{vbs, "3 1 1"}}));

  // With VBScript switched off in the language list, or the languages off:
  // the notice as always, and nothing is measured.
  const std::string notice = "次期バージョンをご期待ください。選択し直してください。";
  for (const bool languagesOn : {true, false}) {
    app->m_languages.enabled = languagesOn;
    app->m_languages.off = {"vbscript"};
    if (!languagesOn) app->m_languages.off.clear();
    messages.ExpectOk();
    TriggerAction(Commands(), "cmd32791");
    EXPECT_EQ(messages.texts().last().toStdString(), notice);
    Rows().Clear();
    app->OpenDocumentFile(files.Write(languagesOn ? "b.vbs" : "c.vbs", "x = 1\n"));
    EXPECT_EQ(Rows().rowCount(), 0) << languagesOn;
  }
  EXPECT_EQ(messages.texts().size(), 2);
}

}  // namespace
}  // namespace quorvix::testing

namespace quorvix::testing {
namespace {

// 標準Cのエスケープ: a C-family file counted with standard C escapes, in a
// walk and alone, whether the other languages are on or off; saved only
// when switched.
TEST_F(OtherLanguagesTest, StandardCEscapesAreAnOptInForTheCFamily) {
  WriteSettings("[Target]\next=\"c,\"\nopext=\"pas,\"\n[Mode]\nlang=-1\n");
  ASSERT_TRUE(Start());
  const std::string c = files.Write("tree/e.c", "c = '\\''; // c\n/* d */\n");
  app->OpenDocumentFile(c);
  EXPECT_EQ(RowCounts()[c], "3 2 0");  // the documented rule: the literal stays open
  TriggerAction(Commands(), "cmd33303");
  EXPECT_TRUE(Checked(kCmdCEscapes));
  Rows().Clear();
  const std::string elsewhere = files.Write("elsewhere.txt", "");
  app->OpenDocumentFile(elsewhere);  // another document, so the same file counts again
  app->OpenDocumentFile(c);
  app->OpenDocumentFile(elsewhere);
  app->OpenDocumentFile(files / "tree");
  ASSERT_EQ(Rows().rowCount(), 2);
  EXPECT_EQ(Rows().Texts(0)[4] + Rows().Texts(0)[5], "11");
  EXPECT_EQ(Rows().Texts(1)[4] + Rows().Texts(1)[5], "11");
  TriggerAction(Commands(), "cmd33301");  // the other languages on: the same count
  Rows().Clear();
  app->OpenDocumentFile(elsewhere);
  app->OpenDocumentFile(files / "tree");
  EXPECT_EQ(RowCounts()[c], "3 1 1");
}

}  // namespace
}  // namespace quorvix::testing
