// The desktop program at scale, on the offscreen platform.
//
//   GuiWalk: opening the folder $QUORVIX_BENCH_TREE (default /tmp/qcorpus)
//     in the window: every file walked, counted on worker threads, its row,
//     document and recent-file effects applied in walk order. Compare with
//     quorvix-cli over the same tree (bench/compare.sh does both).
//   Rows/*/100000 and /1000000: the commands on a list of 100,000 and
//     1,000,000 rows: select all, the totals, delete all, save list, open
//     list, CSV export, the print page count, opening the print preview (laid
//     out, shown, its first page drawn), and painting the list scrolled to
//     its middle. Each reports the time of the command alone;
//     RssMB is the process's resident memory with the rows in the list (the
//     rows are made piece by piece, so it is the window's own), PeakRssMB
//     the process's peak.
//
// The extension lists are those the speed goals name (C family: h, hpp, hh,
// hxx, c, cc, cpp, cxx, ipp, tcc; ObjectPascal: pas, pp, inc, dpr, lpr).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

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
#include "gui/frame/quorvix_view.h"
#include "gui/widgets/result_list_model.h"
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

// `count` rows with realistic texts, appended in pieces so that no second
// copy of the list is ever held.
void FillRows(CQuorvixView& view, int count) {
  view.Rows().Clear();
  constexpr int kPiece = 4096;
  std::vector<RowTexts> piece;
  piece.reserve(kPiece);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    piece.push_back(
        {"/home/user/projects/quorvix/src/module" + std::to_string(i % 97) + "/file" + n + ".cpp",
         std::to_string(1000 + i % 50000), "2026.12.01 09:30:00", std::to_string(40 + i % 900),
         std::to_string(30 + i % 700), std::to_string(i % 200), "33.3 ", "20.0 "});
    if (piece.size() == kPiece || i + 1 == count) {
      view.Rows().AppendRows(piece);
      piece.clear();
    }
  }
}

// The process's resident memory now, in MB.
double RssMB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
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

void Rows(benchmark::State& state, RowCommand command) {
  const int count = static_cast<int>(state.range(0));
  Program& program = TheProgram();
  CQuorvixView& view = program.View();
  platform::MessageBoxHook boxes(Fail);
  platform::FileDialogHook fileDialogs(Fail);
  platform::ModalDialogHook dialogs(Fail);
  const std::string list = program.Path("bench.qvl");
  const std::string csv = program.Path("bench.csv");
  FillRows(view, count);
  const double filledRss = RssMB();
  if (command == RowCommand::kOpenList) {
    fileDialogs.ExpectChoice(QString::fromStdString(list));
    view.OnSaveList();
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (command == RowCommand::kOpenList) view.Rows().Clear();
    if (command == RowCommand::kDeleteAll && view.RowCount() == 0) FillRows(view, count);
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
  state.counters["RssMB"] = filledRss;
  state.counters["PeakRssMB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK_CAPTURE(Rows, SelectAll, RowCommand::kSelectAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, Totals, RowCommand::kTotals)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, DeleteAll, RowCommand::kDeleteAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, SaveList, RowCommand::kSaveList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, OpenList, RowCommand::kOpenList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, CsvExport, RowCommand::kCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, PrintPageCount, RowCommand::kPrintPages)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, PrintPreview, RowCommand::kPrintPreview)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rows, ScrollPaint, RowCommand::kScrollPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
