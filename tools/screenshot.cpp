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
// quorvix-screenshot --history REPOSITORY [--english] OUTPUT.png: the history
// chart window (ﾌｧｲﾙ → 推移グラフ) on every commit of REPOSITORY's
// first-parent line up to HEAD, once every point is counted.
//
// quorvix-screenshot --print OUTPUT.pdf: the same rows, printed as the
// window prints them (A4 landscape, 300 dpi) into a PDF file (scripts/make-print-page.sh).
#include <QApplication>
#include <QDateTime>
#include <QDir>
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
#include <algorithm>
#include <cstdio>
#include <string>

#include "gui/app/quorvix_app.h"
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
  bool print = false, english = false, languages = false, usage = argc < 2;
  QString history;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    print |= option == "--print";
    english |= option == "--english";
    languages |= option == "--languages";
    if (option == "--history" && i + 2 < argc) {
      history = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    usage |= option != "--print" && option != "--english" && option != "--languages";
  }
  if (usage || (print && (english || languages || !history.isEmpty()))) {
    std::fprintf(stderr,
                 "usage: quorvix-screenshot [--english] OUTPUT.png\n"
                 "       quorvix-screenshot --languages [--english] OUTPUT.png\n"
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
