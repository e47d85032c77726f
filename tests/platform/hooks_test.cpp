// The test hooks of the modal services: message box, file dialogs, print
// dialog and preview, shell opening, the program's own modal dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPrinter>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/preview_pages.h"
#include "platform/print_dialog.h"
#include "platform/shell_open.h"

namespace quorvix::platform {
namespace {

// Collects what a hook reports instead of failing the test.
struct Failures {
  // The returned function keeps a pointer to this object, so a Failures must outlive the hooks
  // that report to it. The tests declare it first for that reason.
  std::function<void(const QString&)> Reporter() {
    return [this](const QString& what) { list << what; };
  }
  QStringList list;
};

TEST(MessageBoxHook, AnswersInOrderAndRecordsEveryBox) {
  Failures failures;
  {
    // The inner block matters: a hook reports unused answers when it is destroyed, so the list of
    // failures is checked only after the block ends.
    MessageBoxHook hook(failures.Reporter());
    hook.Expect(MessageAnswer::kCancel);
    hook.Expect(MessageAnswer::kOk);
    hook.ExpectOk();
    EXPECT_FALSE(AskOkCancel("表示項目すべて削除します。よろしいですか？"));
    EXPECT_TRUE(AskOkCancel("second"));
    // The third answer, an OK, is used up here. The text is recorded as passed, with its %1 still
    // in place.
    ShowFileError("%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
    EXPECT_EQ(hook.texts(), (QStringList{"表示項目すべて削除します。よろしいですか？", "second",
                                         "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"}));
    EXPECT_EQ(hook.shown()[0].buttons, MessageButtons::kOkCancel);
    EXPECT_EQ(hook.shown()[0].icon, MessageIcon::kExclamation);
    EXPECT_EQ(hook.shown()[2].buttons, MessageButtons::kOk);
    EXPECT_EQ(hook.shown()[2].icon, MessageIcon::kStop);
  }
  EXPECT_TRUE(failures.list.isEmpty()) << failures.list.join('\n').toStdString();
}

TEST(MessageBoxHook, UnexpectedBoxFailsAndGetsTheSafeAnswer) {
  Failures failures;
  {
    MessageBoxHook hook(failures.Reporter());
    // With nothing queued, the box is reported and still recorded, and the call returns false as
    // if Cancel had been pressed. The program under test can therefore go on without deleting
    // anything.
    EXPECT_FALSE(AskOkCancel("delete all?"));  // Cancel where there is one
    ShowMessage("開発中。");
    EXPECT_EQ(hook.texts(), (QStringList{"delete all?", "開発中。"}));
  }
  ASSERT_EQ(failures.list.size(), 2);
  EXPECT_TRUE(failures.list[0].contains("delete all?"));
}

TEST(MessageBoxHook, AnswersNeverUsedOrUnfitFail) {
  Failures failures;
  {
    MessageBoxHook hook(failures.Reporter());
    hook.Expect(MessageAnswer::kCancel);
    ShowMessage("OK only");  // a Cancel cannot answer it
    // These two answers are never used and give one failure when the hook goes away. The Cancel
    // that did not fit above is not in that count, which is why the text says 2 and not 3.
    hook.ExpectOk(2);
  }
  ASSERT_EQ(failures.list.size(), 2);
  EXPECT_TRUE(failures.list[0].contains("OK only"));
  EXPECT_TRUE(failures.list[1].contains("2 expected"));
}

TEST(MessageBoxHook, NestedHookAnswersAndTheOuterOneComesBack) {
  Failures failures;
  MessageBoxHook outer(failures.Reporter());
  {
    MessageBoxHook inner(failures.Reporter());
    inner.ExpectOk();
    ShowMessage("inner");
    EXPECT_EQ(inner.texts(), QStringList{"inner"});
  }
  // The inner hook is gone, so boxes reach the outer one again. Its record holds just its own box,
  // because the inner one was not passed on to it.
  outer.ExpectOk();
  ShowMessage("outer");
  EXPECT_EQ(outer.texts(), QStringList{"outer"});
  EXPECT_TRUE(failures.list.isEmpty());
}

TEST(FileDialogHook, PresetChoicesAndCancelsWithTitles) {
  Failures failures;
  {
    FileDialogHook hook(failures.Reporter());
    hook.ExpectChoice("/tmp/a.cpp");
    hook.ExpectCancel();
    EXPECT_EQ(GetOpenFilePath(nullptr, "", QString::fromUtf8(kAllFilesFilter)), "/tmp/a.cpp");
    EXPECT_EQ(GetSaveFilePath(nullptr, "表示一覧を保存"), "");
    // No answer is left, so this dialog acts as cancelled and returns an empty path. It still
    // appears among the three shown, and it causes the single failure.
    EXPECT_EQ(GetSaveFilePath(nullptr, "unexpected"), "");
    ASSERT_EQ(hook.shown().size(), 3u);
    EXPECT_EQ(hook.shown()[0].kind, FileDialogKind::kOpen);
    EXPECT_EQ(hook.shown()[1].kind, FileDialogKind::kSave);
    EXPECT_EQ(hook.shown()[1].title, "表示一覧を保存");
  }
  ASSERT_EQ(failures.list.size(), 1);
  EXPECT_TRUE(failures.list[0].contains("unexpected"));
}

TEST(ModalDialogHook, HandlersWorkTheDialogsInOrder) {
  Failures failures;
  {
    ModalDialogHook hook(failures.Reporter());
    // The handler stands in for the user: it works on the dialog itself, and the value it returns
    // is what RunModalDialog gives back.
    hook.Expect([](QDialog& dialog) {
      dialog.accept();
      return dialog.result();
    });
    hook.ExpectReject();
    QDialog first, second, third;
    first.setWindowTitle("first");
    third.setWindowTitle("third");
    EXPECT_EQ(RunModalDialog(first), QDialog::Accepted);
    EXPECT_EQ(RunModalDialog(second), QDialog::Rejected);
    EXPECT_EQ(RunModalDialog(third), QDialog::Rejected);  // nothing queued
    EXPECT_EQ(hook.titles(), QStringList({"first", "", "third"}));
    hook.ExpectReject();  // never used
  }
  // One failure comes from the third dialog, which had nothing queued, and one from the last
  // ExpectReject, found unused when the hook was destroyed.
  ASSERT_EQ(failures.list.size(), 2);
  EXPECT_TRUE(failures.list[0].contains("third"));
  EXPECT_TRUE(failures.list[1].contains("never appeared"));
}

TEST(PrintDialogHook, AnswersTheDialogAndPaintsThePreview) {
  Failures failures;
  QPrinter printer(QPrinter::HighResolution);
  {
    PrintDialogHook hook(failures.Reporter());
    hook.Expect(true);
    hook.Expect(false);
    EXPECT_TRUE(RunPrintDialog(&printer, nullptr));
    EXPECT_FALSE(RunPrintDialog(&printer, nullptr));
    QPaintDevice* laidOutOn = nullptr;
    PreviewPages pages;
    // Reporting no pages is enough here: the test wants to know which device the layout was
    // measured on, and drawPage has nothing to do.
    pages.layOut = [&laidOutOn](QPaintDevice& device, QSize) {
      laidOutOn = &device;
      return 0;
    };
    pages.drawPage = [](QPainter&, int) {};
    RunPrintPreview(&printer, pages, nullptr);
    EXPECT_EQ(laidOutOn, &printer);
    EXPECT_EQ(hook.dialogsShown(), 2);
    EXPECT_EQ(hook.previewsShown(), 1);
    // This call comes after the counts were checked. It gets false for lack of an answer and is
    // the one failure expected below.
    EXPECT_FALSE(RunPrintDialog(&printer, nullptr));  // not expected
  }
  EXPECT_EQ(failures.list.size(), 1);
}

TEST(ShellOpenHook, RecordsTargetsAndRefusesOtherSchemes) {
  ShellOpenHook hook;
  EXPECT_TRUE(OpenLocalFile("/tmp/a b.cpp"));
  EXPECT_TRUE(OpenWebPage("https://example.org/quorvix/"));
  // Refused addresses never reach the hook, nor does the empty file path below, so none of them
  // shows up in the recorded list.
  EXPECT_FALSE(OpenWebPage("file:///etc/passwd"));
  EXPECT_FALSE(OpenWebPage("javascript:alert(1)"));
  EXPECT_FALSE(OpenWebPage("not a url"));
  EXPECT_FALSE(OpenLocalFile(""));
  // Makes the opening itself fail. The target is recorded all the same, which separates a failed
  // opening from a refused one.
  hook.SetResult(false);
  EXPECT_FALSE(OpenLocalFile("/missing"));
  EXPECT_EQ(hook.opened(),
            (QStringList{"/tmp/a b.cpp", "https://example.org/quorvix/", "/missing"}));
}

}  // namespace
}  // namespace quorvix::platform
