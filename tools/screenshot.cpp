// quorvix-screenshot OUTPUT.png: starts the program on the offscreen
// platform with a settings store and a small source tree of its own (file
// names in Japanese among them), measures the tree, selects two rows and
// writes a picture of the main window. The README's screenshots are made
// with it (scripts/make-screenshot.sh); --english draws the English
// interface.
//
// quorvix-screenshot --languages [--english] OUTPUT.png: the language list
// dialog (解析対象 → 言語一覧) with the other languages on, one language
// switched off and one language's extensions changed.
//
// quorvix-screenshot --diff [--english] OUTPUT.png: the comparison window
// over two versions of the same tree (a file changed, one renamed and
// edited, one added, one deleted, the rest the same), changed files only.
//
// quorvix-screenshot --history REPOSITORY [--english] OUTPUT.png: the history
// chart window (ﾌｧｲﾙ → 推移グラフ) on every commit of REPOSITORY's
// first-parent line up to HEAD, once every point is counted.
//
// quorvix-screenshot --print OUTPUT.pdf: the same rows, printed as the
// window prints them (A4 landscape, 300 dpi) into a PDF file (scripts/make-print-page.sh).
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QPageSize>
#include <QPixmap>
#include <QPrinter>
#include <QSettings>
#include <QTableWidget>
#include <QTextStream>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "gui/app/quorvix_app.h"
#include "gui/diff/diff_frame.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/frame/language_list_dlg.h"
#include "gui/frame/main_frame.h"
#include "gui/frame/quorvix_view.h"
#include "gui/history/history_frame.h"
#include "gui/history/history_setup_dlg.h"
#include "gui/widgets/list_printer.h"
#include "gui/widgets/result_list_model.h"
#include "platform/command_table.h"

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // One fixed time stamp, so the picture does not change from run to run.
  const QDateTime stamp(QDate(2026, 12, 1), QTime(9, 30), QTimeZone("Asia/Tokyo"));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
         file.setFileTime(stamp, QFileDevice::FileModificationTime);
}

// A C-family source of `code` lines with a comment every `every` lines.
QByteArray Source(int code, int every, const char* commentOpen = "//") {
  QByteArray text = "/* generated sample */\n#include <stdio.h>\n\n";
  for (int i = 1; i <= code; ++i) {
    if (every > 0 && i % every == 0)
      text += QByteArray(commentOpen) + " step " + QByteArray::number(i) + "\n";
    text += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i * 7) + ";\n";
    if (i % 9 == 0) text += "\n";
  }
  return text;
}

// Draws the language list dialog into `output`.
bool GrabLanguageList(const QString& output) {
  quorvix::LanguageSettings settings;
  settings.enabled = true;
  settings.off = {"perl"};
  settings.extensions["python"] = {"py", "pyw", "pyi", "sage"};
  quorvix::CLanguageListDlg dialog(settings);
  dialog.resize(dialog.sizeHint().width() + 40, 520);
  dialog.show();
  // The rows around the changed ones.
  auto* table = dialog.findChild<QTableWidget*>(quorvix::CLanguageListDlg::kTableName);
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, quorvix::CLanguageListDlg::kIdColumn)->text() == "python") {
      table->scrollToItem(table->item(row, 0), QAbstractItemView::PositionAtTop);
    }
  QCoreApplication::processEvents();
  return dialog.grab().save(output, "PNG");
}

// Draws the comparison window over versions `oldTree` and `newTree`.
bool GrabComparison(quorvix::CQuorvixApp& app, const QString& oldTree, const QString& newTree,
                    const QString& output) {
  quorvix::DiffSetup setup;
  setup.oldFolder = oldTree;
  setup.newFolder = newTree;
  auto* frame = new quorvix::CDiffFrame(app.mainFrame());
  QEventLoop loop;
  QObject::connect(frame, &quorvix::CDiffFrame::finished, &loop, &QEventLoop::quit);
  if (!frame->Start(setup, app.Targets())) return false;
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  if (frame->IsRunning()) return false;
  // The versions' folders are made afresh each time: the title names them
  // by their last two names only, so the picture does not change.
  frame->setWindowTitle(frame->windowTitle()
                            .replace(QDir(oldTree).absolutePath() + "/", "")
                            .replace(QDir(newTree).absolutePath(), "new")
                            .replace(QFileInfo(oldTree).path() + "/", ""));
  frame->resize(1240, 520);
  frame->show();
  QCoreApplication::processEvents();
  const bool saved = frame->grab().save(output, "PNG");
  delete frame;
  return saved;
}

// Draws the history chart window of `repository` into `output`.
bool GrabHistory(quorvix::CQuorvixApp& app, const QString& repository, const QString& output) {
  quorvix::HistorySetup setup;
  setup.repository = repository;
  auto* frame = new quorvix::CHistoryFrame(app.mainFrame());
  frame->resize(1100, 760);
  frame->Start(setup, app.Targets(), app.m_exclusion);
  frame->show();
  while (frame->IsRunning()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  QCoreApplication::processEvents();
  frame->list()->scrollToBottom();
  QCoreApplication::processEvents();
  const bool saved = frame->grab().save(output, "PNG");
  delete frame;
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "Asia/Tokyo");
  QApplication qtApp(argc, argv);
  bool print = false, english = false, languages = false, diff = false, usage = argc < 2;
  QString history;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    print |= option == "--print";
    english |= option == "--english";
    languages |= option == "--languages";
    diff |= option == "--diff";
    if (option == "--history" && i + 2 < argc) {
      history = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    usage |= option != "--print" && option != "--english" && option != "--languages" &&
             option != "--diff";
  }
  const int windows = int(languages) + int(diff) + int(!history.isEmpty());
  if (usage || (print && (english || windows > 0)) || windows > 1) {
    std::fprintf(stderr,
                 "usage: quorvix-screenshot [--english] OUTPUT.png\n"
                 "       quorvix-screenshot --languages [--english] OUTPUT.png\n"
                 "       quorvix-screenshot --diff [--english] OUTPUT.png\n"
                 "       quorvix-screenshot --history REPOSITORY [--english] OUTPUT.png\n"
                 "       quorvix-screenshot --print OUTPUT.pdf\n");
    return 2;
  }
  const char* output = argv[argc - 1];
  // A short, fixed folder, so the rows read well; made afresh and removed.
  QDir work(QDir::temp().filePath(QStringLiteral("quorvix-demo")));
  work.removeRecursively();
  struct Cleanup {
    QDir& dir;
    ~Cleanup() { dir.removeRecursively(); }
  } cleanup{work};
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path() + "/config");
  WriteFile(work.path() + "/config/Quorvix/Quorvix.conf",
            QByteArray("[Settings]\nleft=0\ntop=0\nright=1240\nbottom=400\nLanguage=") +
                (english ? "en" : "ja") +
                "\n"
                "[View]\ncolmun1=330\ncolmun3=140\n"
                "[Target]\next=\"c,cpp,h,hpp,cs,java,\"\nopext=\"pas,dpr,\"\n[Mode]\nlang=-1\n");

  const QString tree = work.path() + "/sample";
  WriteFile(tree + "/main.cpp", Source(120, 6));
  WriteFile(tree + "/設定.h", Source(24, 3));
  WriteFile(tree + "/README", "not measured\n");
  WriteFile(tree + "/ネットワーク/接続.cpp", Source(310, 11));
  WriteFile(tree + "/ネットワーク/Packet.java", Source(88, 0));
  WriteFile(tree + "/ui/MainForm.pas", Source(64, 4, "//"));
  WriteFile(tree + "/ui/Startup.cs", Source(40, 5));

  quorvix::CQuorvixApp app;
  if (diff) {
    // The new version: main.cpp edited, 設定.h renamed and edited into
    // include/, Startup.cs deleted, a test added, the rest the same.
    const QString newTree = work.path() + "/sample-v2";
    QByteArray edited = Source(120, 6);
    edited.replace("int value7 = 49;\n", "int value7 = 50;  // tuned\n");
    edited += "// step 121\nint value121 = 847;\nint value122 = 854;\n";
    WriteFile(newTree + "/main.cpp", edited);
    WriteFile(newTree + "/include/設定.h", Source(24, 3) + "int extra = 1;\n");
    WriteFile(newTree + "/ネットワーク/接続.cpp", Source(310, 11));
    WriteFile(newTree + "/ネットワーク/Packet.java", Source(88, 0) + "// reviewed\n");
    WriteFile(newTree + "/ui/MainForm.pas", Source(64, 4, "//"));
    WriteFile(newTree + "/tests/main_test.cpp",
              "// Checks the values main.cpp sets.\n#include <assert.h>\n\n"
              "extern int value7;\n\nint main(void) {\n  assert(value7 == 50);\n"
              "  /* value121 follows */\n  return 0;\n}\n");
    if (!app.InitInstance({})) return 1;
    const bool grabbed = GrabComparison(app, tree, newTree, QString::fromLocal8Bit(output));
    app.ExitInstance();
    if (!grabbed) std::fprintf(stderr, "quorvix-screenshot: cannot write %s\n", output);
    return grabbed ? 0 : 1;
  }
  if (languages) {
    // The program starts empty (its interface language and fonts set up),
    // then the dialog is drawn on its own.
    if (!app.InitInstance({})) return 1;
    const bool grabbed = GrabLanguageList(QString::fromLocal8Bit(output));
    app.ExitInstance();
    if (!grabbed) std::fprintf(stderr, "quorvix-screenshot: cannot write %s\n", output);
    return grabbed ? 0 : 1;
  }
  if (!history.isEmpty()) {
    if (!app.InitInstance({})) return 1;
    const bool grabbed = GrabHistory(app, history, QString::fromLocal8Bit(output));
    app.ExitInstance();
    if (!grabbed) std::fprintf(stderr, "quorvix-screenshot: cannot write %s\n", output);
    return grabbed ? 0 : 1;
  }
  if (!app.InitInstance({tree})) return 1;
  quorvix::CQuorvixView& view = *app.view();
  // Rows in name order, so the picture is the same from run to run.
  std::vector<quorvix::RowTexts> rows;
  for (int i = 0; i < view.Rows().rowCount(); ++i) rows.push_back(view.Rows().Texts(i));
  std::sort(rows.begin(), rows.end());
  view.Rows().Clear();
  view.Rows().AppendRows(rows);
  view.selectionModel()->select(view.model()->index(1, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view.selectionModel()->select(view.model()->index(3, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view.RecordSelectedCount();
  app.commands().UpdateAll();
  QCoreApplication::processEvents();

  bool saved = false;
  if (print) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);  // room for every column
    printer.setOutputFileName(QString::fromLocal8Bit(output));
    saved = view.printer().PrintDocument(printer);
  } else {
    saved = app.mainFrame()->grab().save(QString::fromLocal8Bit(output), "PNG");
  }
  app.ExitInstance();
  if (!saved) {
    std::fprintf(stderr, "quorvix-screenshot: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
