#include "cli/run_cli.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

#include "cli/diff_cli.h"
#include "cli/report.h"
#include "core/listfile/list_file_io.h"
#include "core/listfile/quor_element.h"
#include "core/measure/folder_walk.h"
#include "core/measure/ordered_measure.h"
#include "core/measure/source_file.h"

namespace quorvix::cli {
namespace {

constexpr const char* kProgram = "quorvix-cli";

// Hands every path of the command line to the measurer in output order: a
// measured file as it is, a folder's measured files in walk order.
void ProduceJobs(const std::vector<std::string>& paths, const MeasureTargets& targets,
                 OrderedMeasurer& measurer) {
  auto add = [&](const std::string& path) {
    switch (DispatchPath(path, targets.lang, targets.cFamily, targets.objectPascal)) {
      case Dispatch::kCFamily:
        return measurer.Add(path, Syntax::kCFamily);
      case Dispatch::kObjectPascal:
        return measurer.Add(path, Syntax::kObjectPascal);
      default:
        return true;  // a name without extension inside a walk, or an unlisted one
    }
  };
  for (const std::string& path : paths) {
    bool go_on =
        DispatchPath(path, targets.lang, targets.cFamily, targets.objectPascal) == Dispatch::kFolder
            ? WalkFolder(path, add)
            : add(path);
    if (!go_on) break;
  }
  measurer.Close();
}

// A PATH taken for a folder that cannot be walked is named on stderr: the
// walk itself passes over such folders without a word.
bool CheckFolders(const std::vector<std::string>& paths, const MeasureTargets& targets,
                  std::ostream& err) {
  bool allReadable = true;
  for (const std::string& path : paths) {
    if (DispatchPath(path, targets.lang, targets.cFamily, targets.objectPascal) !=
        Dispatch::kFolder)
      continue;
    struct stat st {};
    const char* reason = nullptr;
    if (stat(path.c_str(), &st) != 0)
      reason = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
      reason = "not a folder, and its name has no extension";
    if (reason != nullptr) {
      err << kProgram << ": " << path << ": " << reason << '\n';
      allReadable = false;
    }
  }
  return allReadable;
}

// Measures the PATHs and hands each row to `emit` in output order. Sets
// *outputBroken when the report's stream failed (its reader went away).
int MeasurePaths(const CliOptions& options, const MeasureTargets& targets,
                 const std::function<void(const RowTexts&)>& emit, std::ostream& out,
                 std::ostream& err, bool* outputBroken) {
  int status = CheckFolders(options.paths, targets, err) ? kExitOk : kExitSomeUnread;
  const int jobs = options.jobs > 0
                       ? options.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  OrderedMeasurer measurer(jobs);
  std::thread producer([&] { ProduceJobs(options.paths, targets, measurer); });
  MeasureResult result;
  while (measurer.Next(&result)) {
    if (result.ok()) {
      emit(MakeRowTexts(result.measurement));
    } else {
      err << kProgram << ": " << result.measurement.m_strPath << ": "
          << DescribeFailure(result.outcome) << '\n';
      status = kExitSomeUnread;
    }
    if (!out) {
      *outputBroken = true;
      measurer.Cancel();
    }
  }
  producer.join();
  return status;
}

// Hands the rows of a saved list file to `emit`, as stored.
int ReadList(const std::string& path, const std::function<void(const RowTexts&)>& emit,
             std::ostream& err) {
  ListFileReadResult read;
  std::string error;
  if (!LoadListFile(path, &read, &error)) {
    err << kProgram << ": " << path << ": " << error << '\n';
    return kExitSomeUnread;
  }
  for (const CQuorElement& element : read.elements) emit(ElementToRow(element));
  if (read.ok()) return kExitOk;
  err << kProgram << ": " << path << ": " << ListFileStopText(read) << '\n';
  return kExitSomeUnread;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SavedTargets& saved) {
  if (IsDiffCommand(args)) return RunDiffCli(args, out, err, saved);
  CliOptions options;
  std::string error;
  if (!ParseCliOptions(args, &options, &error)) {
    err << kProgram << ": " << error << "\nTry '" << kProgram << " --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << CliUsage();
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }
  if (options.version) {
    out << kProgram << " " << QUORVIX_VERSION << '\n';
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }

  std::unique_ptr<Report> report = MakeReport(options.format, options.encoding, out);
  std::vector<RowTexts> kept;  // the rows for --save-list
  auto emit = [&](const RowTexts& row) {
    report->AddRow(row);
    if (options.saveList) kept.push_back(row);
  };
  bool outputBroken = false;
  int status = options.readList ? ReadList(*options.readList, emit, err)
                                : MeasurePaths(options, ChooseTargets(options, saved), emit, out,
                                               err, &outputBroken);
  if (outputBroken) return kExitBrokenPipe;
  report->Finish();
  out.flush();
  if (!out) return kExitBrokenPipe;
  if (options.saveList) {
    const SaveResult result = SaveListFile(*options.saveList, kept);
    if (!result.ok()) {
      err << kProgram << ": cannot save " << *options.saveList << ": " << result.reason << '\n';
      status = kExitSomeUnread;
    }
  }
  return status;
}

}  // namespace quorvix::cli
