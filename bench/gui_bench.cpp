// The desktop program at scale, on the offscreen platform.
//
//   GuiWalk: opening the folder $QUORVIX_BENCH_TREE (default /tmp/qcorpus)
//     in the window: every file walked, counted on worker threads, its row,
//     document and recent-file effects applied in walk order. Compare with
//     quorvix-cli over the same tree (bench/compare.sh does both).
//   Rows100k/*: the commands on a list of 100,000 rows: select all, the
//     totals, delete all, save list, open list, CSV export, the print page
//     count, opening the print preview (laid out, shown, its first page
//     drawn), and painting the list scrolled to its middle. Each reports the
//     time of the command alone; PeakRssMB is the process's peak memory.
//
// The extension lists are those the speed goals name (C family: h, hpp, hh,
// hxx, c, cc, cpp, cxx, ipp, tcc; ObjectPascal: pas, pp, inc, dpr, lpr).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/list/totals.h"
#include "gui/app/quorvix_app.h"
#include "gui/frame/main_frame.h"
#include "gui/list/quorvix_view.h"
#include "gui/list/result_list_model.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/preview_page_view.h"

namespace quorvix {
namespace {

void Fail(const QString& what) {
  std::fprintf(stderr, "gui_bench: %s\n", what.toUtf8().constData());
  std::abort();
}

// One program for the whole run, with a store of its own.
struct Program {
  Program() {
    if (!store.isValid()) Fail("no temporary folder");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QDir().mkpath(store.path() + "/Quorvix");
    QFile file(store.path() + "/Quorvix/Quorvix.conf");
    if (!file.open(QIODevice::WriteOnly)) Fail("cannot write the settings");
    file.write(
        "[Target]\next=\"h,hpp,hh,hxx,c,cc,cpp,cxx,ipp,tcc,\"\nopext=\"pas,pp,inc,dpr,lpr,\"\n"
        "[Mode]\nlang=-1\n");
    file.close();
    if (!app.InitInstance({})) Fail("start-up failed");
  }
  ~Program() { app.ExitInstance(); }

  CQuorvixView& View() { return *app.view(); }
  std::string Path(const char* name) const { return (store.path() + "/" + name).toStdString(); }

  QTemporaryDir store;
  CQuorvixApp app;
};

std::unique_ptr<Program> g_program;  // made at first use, ended before the QApplication

Program& TheProgram() {
  if (!g_program) g_program = std::make_unique<Program>();
  return *g_program;
}

long PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void GuiWalk(benchmark::State& state) {
  const char* tree = std::getenv("QUORVIX_BENCH_TREE");
  const std::string folder = tree ? tree : "/tmp/qcorpus";
  if (!QDir(QString::fromStdString(folder)).exists()) {
    state.SkipWithError("no tree (set QUORVIX_BENCH_TREE or run bench/compare.sh)");
    return;
  }
  Program& program = TheProgram();
  // Files that cannot be read tell so in a message box; answer them all.
  platform::MessageBoxHook boxes([](const QString&) {});
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program.View().Rows().Clear();
    boxes.ExpectOk(1000);
    state.ResumeTiming();
    program.app.OpenDocumentFile(folder);
    rows = program.View().RowCount();
  }
  state.counters["rows"] = rows;
  state.counters["PeakRssMB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK(GuiWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 100,000 rows with realistic texts.
std::vector<RowTexts> HundredThousandRows() {
  std::vector<RowTexts> rows;
  rows.reserve(100000);
  for (int i = 0; i < 100000; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back(
        {"/home/user/projects/quorvix/src/module" + std::to_string(i % 97) + "/file" + n + ".cpp",
         std::to_string(1000 + i % 50000), "2026.12.01 09:30:00", std::to_string(40 + i % 900),
         std::to_string(30 + i % 700), std::to_string(i % 200), "33.3 ", "20.0 "});
  }
  return rows;
}

void FillRows(CQuorvixView& view) {
  static const std::vector<RowTexts> rows = HundredThousandRows();
  view.Rows().Clear();
  view.Rows().AppendRows(rows);
}

enum class RowCommand {
  kSelectAll,
  kTotals,
  kDeleteAll,
  kSaveList,
  kOpenList,
  kCsv,
  kPrintPages,
  kPrintPreview,
  kScrollPaint
};

void Rows100k(benchmark::State& state, RowCommand command) {
  Program& program = TheProgram();
  CQuorvixView& view = program.View();
  platform::MessageBoxHook boxes(Fail);
  platform::FileDialogHook fileDialogs(Fail);
  platform::ModalDialogHook dialogs(Fail);
  const std::string list = program.Path("bench.qvl");
  const std::string csv = program.Path("bench.csv");
  FillRows(view);
  if (command == RowCommand::kOpenList) {
    fileDialogs.ExpectChoice(QString::fromStdString(list));
    view.OnSaveList();
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (command == RowCommand::kOpenList) view.Rows().Clear();
    if (command == RowCommand::kDeleteAll && view.RowCount() == 0) FillRows(view);
    if (command == RowCommand::kTotals) view.SelectAllRows();
    state.ResumeTiming();
    switch (command) {
      case RowCommand::kSelectAll:
        view.OnSelectAll();
        break;
      case RowCommand::kTotals:
        dialogs.ExpectReject();
        view.OnTotal();
        break;
      case RowCommand::kDeleteAll:
        boxes.ExpectOk();
        view.OnClear();
        break;
      case RowCommand::kSaveList:
        fileDialogs.ExpectChoice(QString::fromStdString(list));
        view.OnSaveList();
        break;
      case RowCommand::kOpenList:
        fileDialogs.ExpectChoice(QString::fromStdString(list));
        view.OnOpenList();
        break;
      case RowCommand::kCsv:
        fileDialogs.ExpectChoice(QString::fromStdString(csv));
        view.OnSaveCsv();
        break;
      case RowCommand::kPrintPages: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        view.printer().ResetLayout();
        benchmark::DoNotOptimize(view.printer().BeginPrinting(printer));
        view.printer().EndPrinting();
        break;
      }
      case RowCommand::kPrintPreview:
        dialogs.Expect([](QDialog& dialog) {
          dialog.show();
          const auto* pages = dialog.findChild<platform::PreviewPageView*>();
          if (pages == nullptr) Fail("no preview pages");
          benchmark::DoNotOptimize(pages->viewport()->grab());
          return static_cast<int>(QDialog::Rejected);
        });
        view.OnFilePrintPreview();
        break;
      case RowCommand::kScrollPaint: {
        QScrollBar* bar = view.verticalScrollBar();
        bar->setValue(bar->value() == bar->maximum() / 2 ? bar->maximum() / 2 + 40
                                                         : bar->maximum() / 2);
        benchmark::DoNotOptimize(view.viewport()->grab());
        break;
      }
    }
  }
  state.counters["rows"] = view.RowCount();
  state.counters["PeakRssMB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK_CAPTURE(Rows100k, SelectAll, RowCommand::kSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, Totals, RowCommand::kTotals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, DeleteAll, RowCommand::kDeleteAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, SaveList, RowCommand::kSaveList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, OpenList, RowCommand::kOpenList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, CsvExport, RowCommand::kCsv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, PrintPageCount, RowCommand::kPrintPages)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, PrintPreview, RowCommand::kPrintPreview)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows100k, ScrollPaint, RowCommand::kScrollPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvix

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quorvix::g_program.reset();
  return 0;
}
