#include "cli/run_cli.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <thread>

#include "cli/diff_cli.h"
#include "cli/fd_output.h"
#include "cli/history_cli.h"
#include "cli/interface_texts.h"
#include "cli/language_list.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/run_checks.h"
#include "cli/sort_order.h"
#include "cli/summary.h"
#include "cli/terminal_text.h"
#include "core/listfile/list_file_io.h"
#include "core/listfile/quor_element.h"
#include "core/measure/absolute_path.h"
#include "core/measure/folder_walk.h"
#include "core/measure/long_path.h"
#include "core/measure/ordered_measure.h"
#include "core/measure/source_file.h"
#include "core/measure/walk_exclusion.h"

namespace quorvix::cli {
namespace {

constexpr const char* kProgram = "quorvix-cli";

// What the producer tells the consumer in order with the rows (AddNote tags).
enum NoteTag : int {
  kNoteBase = 1,          // the rows that follow come from the named folder given as the path
  kNoteNamed = 6,         // the same folder as the command line named it (before kNoteBase)
  kNoteFolderUnread = 2,  // a folder that could not be opened (outcome.error)
  kNoteMissing = 3,       // a named PATH that does not exist (outcome.error)
  kNoteSkipped = 4,       // a named file that no extension list takes
  kNoteBadExclusion = 5,  // the exclusion rules could not be set up for a named folder
};

// Messages name paths; on a terminal their control characters are escaped.
class Messages {
 public:
  Messages(std::ostream& err, const CliStreams& streams, bool quiet)
      : m_err(err),
        m_escape(streams.errIsTerminal),
        m_quiet(quiet),
        m_progress(err, streams.errIsTerminal && !quiet) {}

  // A message about one path; --quiet silences it.
  void AboutPath(const std::string& path, const std::string& text) {
    if (m_quiet) return;
    m_progress.Clear();
    m_err << kProgram << ": " << (m_escape ? EscapeControls(path) : path) << ": " << text << '\n';
  }
  // The skipped files counted in one line; --quiet silences it.
  void AboutSkipped(const std::string& text) {
    if (m_quiet) return;
    m_progress.Clear();
    m_err << kProgram << ": " << text << '\n';
  }
  // A message about the whole run; always shown.
  void AboutRun(const std::string& text) {
    m_progress.Clear();
    m_err << kProgram << ": " << text << '\n';
  }
  // `text` as a message may show it: a name's control characters escaped on
  // a terminal, exact bytes elsewhere.
  std::string Shown(std::string_view text) const {
    return m_escape ? EscapeControls(text) : std::string(text);
  }
  Progress& progress() { return m_progress; }

 private:
  std::ostream& m_err;
  bool m_escape;
  bool m_quiet;
  Progress m_progress;
};

ExclusionSettings ExclusionOf(const CliOptions& options) {
  ExclusionSettings settings;
  settings.patterns = options.excludes;
  settings.folderNames = options.excludeDirs;
  settings.gitignore = options.gitignore;
  return settings;
}

// Hands every named path to the measurer in output order: a folder (whatever
// its name) as the files of its walk, any other path as itself when a list or
// a language takes it; what cannot be walked or is passed over becomes a note
// in its place.
void ProduceJobs(const std::vector<std::string>& paths, const SyntaxChooser& chooser,
                 const ExclusionSettings& exclusion, OrderedMeasurer& measurer) {
  auto add = [&](const std::string& path) {
    const std::optional<Syntax> syntax = chooser.ForFile(path);
    return syntax ? measurer.Add(path, *syntax) : true;  // a file nothing takes
  };
  WalkHooks hooks;
  hooks.onError = [&](const std::string& folder, int error) {
    measurer.AddNote(folder, kNoteFolderUnread, {CountFailure::kCannotOpen, error});
  };
  bool baseSet = false;
  for (const std::string& path : paths) {
    struct stat st {};
    const bool exists = StatAnyLength(path, &st) == 0;
    const int statError = errno;
    bool go_on = true;
    if (exists && S_ISDIR(st.st_mode)) {
      std::unique_ptr<WalkExclusion> rules;
      std::string error;
      if (exclusion.Any()) {
        rules = WalkExclusion::Make(exclusion, path, &error);
        if (!rules) {
          measurer.AddNote(path + ": " + error, kNoteBadExclusion);
          continue;
        }
      }
      hooks.skip = rules ? WalkSkipCallback([&](const std::string& relative, bool isFolder) {
        return rules->Skip(relative, isFolder);
      })
                         : WalkSkipCallback();
      go_on = measurer.AddNote(path, kNoteNamed) &&
              measurer.AddNote(MakeAbsolutePath(path), kNoteBase) && WalkFolder(path, add, hooks);
      baseSet = true;
    } else {
      if (baseSet) {
        go_on = measurer.AddNote(std::string(), kNoteBase);
        baseSet = false;
      }
      const std::optional<Syntax> syntax = exists ? chooser.ForFile(path) : std::nullopt;
      if (syntax)
        go_on = go_on && measurer.Add(path, *syntax);
      else
        go_on = go_on && (exists ? measurer.AddNote(path, kNoteSkipped)
                                 : measurer.AddNote(path, kNoteMissing,
                                                    {CountFailure::kCannotOpen, statError}));
    }
    if (!go_on) break;
  }
  measurer.Close();
}

// The text of a skipped file's message.
// The extension comes from the file's name, so it is shown like the name.
std::string SkippedText(const std::string& path, const MeasureTargets& targets,
                        const Messages& messages) {
  const std::string_view ext = TakeExtension(path);
  const char* takers =
      targets.languages.enabled ? "no extension list or language" : "no extension list";
  if (ext.empty()) return std::string("skipped: ") + takers + " takes a name without an extension";
  return std::string("skipped: ") + takers + " takes " + messages.Shown(ext);
}

using EmitRow = std::function<void(const RowTexts&, const RowOrigin&)>;

// Measures the PATHs and hands each row to `emit` in output order. Sets
// *outputBroken when the report's stream failed (its reader went away).
int MeasurePaths(const CliOptions& options, const std::vector<std::string>& paths,
                 const MeasureTargets& targets, const EmitRow& emit, std::ostream& out,
                 Messages& messages, bool* outputBroken) {
  int status = kExitOk;
  const int jobs = options.jobs > 0
                       ? options.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const ExclusionSettings exclusion = ExclusionOf(options);
  const SyntaxChooser chooser(targets);
  OrderedMeasurer measurer(jobs, 4096, &chooser);
  std::thread producer([&] { ProduceJobs(paths, chooser, exclusion, measurer); });
  MeasureResult result;
  RowOrigin origin;
  long long done = 0;
  std::map<std::string, long long> skipped;  // by extension, --files-from only
  try {
    while (measurer.Next(&result)) {
      const std::string& path = result.measurement.m_strPath;
      switch (result.tag) {
        case kNoteNamed:
          origin.named = path;
          continue;
        case kNoteBase:
          origin.base = path.size();
          if (path.empty()) origin.named.clear();
          continue;
        case kNoteFolderUnread:
          messages.AboutPath(path, "cannot open folder: " + DescribeFailure(result.outcome));
          status = kExitSomeUnread;
          continue;
        case kNoteMissing:
          messages.AboutPath(path, DescribeFailure(result.outcome));
          status = kExitSomeUnread;
          continue;
        case kNoteSkipped:
          // From a list of paths, the skipped ones are counted by extension
          // and told in one line at the end, unless --verbose.
          if (options.filesFrom && !options.verbose) {
            std::string ext(TakeExtension(path));
            ++skipped[ext.empty() ? "(no extension)" : ext];
          } else {
            messages.AboutPath(path, SkippedText(path, targets, messages));
          }
          continue;
        case kNoteBadExclusion:
          messages.AboutRun(path);
          status = kExitSomeUnread;
          continue;
        default:
          break;
      }
      if (result.ok()) {
        origin.syntax = result.syntax;
        origin.mtime = result.measurement.m_fileStatus.m_mtime;
        emit(MakeRowTexts(result.measurement), origin);
      } else if (result.outcome.failure == CountFailure::kNoSyntax) {
        // A file without extension whose first line names no language
        // measured: passed over like any file nothing takes, and named when
        // it was named.
        if (origin.base == 0)
          messages.AboutPath(path, "skipped: " + DescribeFailure(result.outcome));
      } else {
        messages.AboutPath(path, DescribeFailure(result.outcome));
        status = kExitSomeUnread;
      }
      messages.progress().Update(++done, path);
      if (!out) {
        *outputBroken = true;
        measurer.Cancel();
      }
    }
  } catch (const std::bad_alloc&) {
    // The walk and the workers end before the caller deals with it.
    measurer.Cancel();
    while (measurer.Next(&result)) {
    }
    producer.join();
    throw;
  }
  producer.join();
  messages.progress().Clear();
  if (!skipped.empty()) {
    std::vector<std::pair<std::string, long long>> byCount(skipped.begin(), skipped.end());
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    long long total = 0;
    std::string kinds;
    for (const auto& [ext, count] : byCount) {
      total += count;
      if (!kinds.empty()) kinds += ", ";
      kinds += messages.Shown(ext) + " " + std::to_string(count);
    }
    messages.AboutSkipped(std::to_string(total) + (total == 1 ? " file" : " files") +
                          " skipped: " +
                          (targets.languages.enabled ? "no extension list or language"
                                                     : "no extension list") +
                          " takes " + (total == 1 ? "it" : "them") + " (" + kinds +
                          "; --verbose names them)");
  }
  return status;
}

// Hands the rows of a saved list file to `emit`, as stored. A row's syntax
// is the one the lists in force give its name, if any.
int ReadList(const std::string& path, const MeasureTargets& targets, const EmitRow& emit,
             Messages& messages) {
  ListFileReadResult read;
  std::string error;
  if (!LoadListFile(path, &read, &error)) {
    messages.AboutRun(path + ": " + error);
    return kExitSomeUnread;
  }
  MeasureTargets any = targets;
  any.lang = kLangAuto;  // a stored row's syntax whatever the mode
  const SyntaxChooser chooser(any);
  for (const CQuorElement& element : read.elements) {
    RowTexts row = ElementToRow(element);
    RowOrigin origin;
    const std::optional<Syntax> syntax = chooser.ForFile(row[0]);
    if (syntax && *syntax != Syntax::kByFirstLine) origin.syntax = syntax;
    emit(row, origin);
  }
  if (read.ok()) return kExitOk;
  messages.AboutRun(path + ": " + ListFileStopText(read));
  return kExitSomeUnread;
}

// Adds the paths of --files-from to *paths: one per line, or NUL-separated
// with -0; empty entries are passed over. Returns false with *error when
// the list cannot be read.
bool ReadFilesFrom(const CliOptions& options, const CliStreams& streams,
                   std::vector<std::string>* paths, std::string* error) {
  std::ifstream file;
  std::istream* in = streams.in;
  if (*options.filesFrom != "-") {
    // A folder opens as a stream and fails only at its first read; name it
    // here with its reason rather than after.
    struct stat st {};
    if (stat(options.filesFrom->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      *error = "cannot read " + *options.filesFrom + ": " + std::strerror(EISDIR);
      return false;
    }
    file.open(*options.filesFrom, std::ios::binary);
    if (!file) {
      *error = "cannot read " + *options.filesFrom + ": " + std::strerror(errno);
      return false;
    }
    in = &file;
  }
  if (in == nullptr) {
    *error = "no standard input to read paths from";
    return false;
  }
  const char separator = options.nulSeparated ? '\0' : '\n';
  errno = 0;
  for (std::string line; std::getline(*in, line, separator);) {
    // A name never holds a NUL: such a list was written with NUL ends.
    if (!options.nulSeparated && line.find('\0') != std::string::npos) {
      *error = *options.filesFrom + " holds NUL bytes: its names end in NUL (find -print0); add -0";
      return false;
    }
    if (!line.empty()) paths->push_back(std::move(line));
  }
  if (in->bad()) {
    const int cause = errno != 0 ? errno : EIO;
    *error = "cannot read " + *options.filesFrom + ": " + std::strerror(cause);
    return false;
  }
  return true;
}

// --sort: the rows by the path's bytes or by a count or ratio read as a
// number (SortByNumber), stable, and backwards with -r.
void SortRows(const std::string& key, bool reverse,
              std::vector<std::pair<RowTexts, RowOrigin>>* rows) {
  if (key == "path") {
    std::stable_sort(rows->begin(), rows->end(), [&](const auto& x, const auto& y) {
      return reverse ? y.first[0] < x.first[0] : x.first[0] < y.first[0];
    });
    return;
  }
  const size_t column = key == "A"          ? 3
                        : key == "B"        ? 4
                        : key == "C"        ? 5
                        : key == "ratio_cb" ? 6
                                            : 7;
  SortByNumber(rows, reverse, [&](const auto& row) { return ShownNumber(row.first[column]); });
}

// Why --save-list failed. A named pipe opened with nobody reading it gives
// ENXIO, whose text ("No such device or address") misleads.
std::string SaveFailureText(const std::string& path, const SaveResult& result) {
  struct stat st {};
  if (result.error == ENXIO && stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    return "cannot save: no program is reading the named pipe " + path;
  return "cannot save " + path + ": " + result.reason;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SavedTargets& saved, const CliStreams& streams) {
  if (IsDiffCommand(args)) return RunDiffCli(args, out, err, saved, streams.outIsTerminal);
  if (IsHistoryCommand(args)) return RunHistoryCli(args, out, err, saved, streams);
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
  const SavedTargets inForce = options.noSavedSettings ? SavedTargets{} : saved;
  const MeasureTargets targets = ChooseTargets(options, inForce);
  if (options.showSettings) {
    out << DescribeTargets(options, inForce, SavedSettingsFile());
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }
  if (options.listLanguages) {
    out << LanguageListText(targets, options.format);
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }
  std::vector<std::string> paths = options.paths;
  if (options.filesFrom && !ReadFilesFrom(options, streams, &paths, &error)) {
    err << kProgram << ": " << error << '\n';
    return kExitSomeUnread;
  }

  Messages messages(err, streams, options.quiet);
  ReportStyle style;
  style.format = options.format;
  style.encoding = options.encoding;
  style.summary = options.summary.kind;
  style.escapeControls = streams.outIsTerminal;
  style.noRows = options.noRows;
  style.absolutePaths = options.absolutePaths;
  style.english = EnglishInterface(inForce.language);
  std::unique_ptr<Report> report = MakeReport(style, out);
  Tally totals;
  std::optional<Summarizer> summarizer;
  if (options.summary.kind != SummaryKind::kNone) summarizer.emplace(options.summary);
  std::vector<RowTexts> kept;  // the rows for --save-list
  size_t rows = 0;
  // With --sort the rows wait until all are in; else each goes out as it comes.
  std::vector<std::pair<RowTexts, RowOrigin>> sorted;
  auto emit = [&](const RowTexts& row, const RowOrigin& origin) {
    totals.Add(row);
    if (summarizer) summarizer->Add(row, origin);
    if (options.noRows) {
    } else if (options.sort) {
      sorted.emplace_back(row, origin);
    } else {
      report->AddRow(row, origin);
    }
    ++rows;
    if (options.saveList) kept.push_back(row);
  };
  bool outputBroken = false;
  bool outOfMemory = false;
  int status = kExitOk;
  try {
    status = options.readList
                 ? ReadList(*options.readList, targets, emit, messages)
                 : MeasurePaths(options, paths, targets, emit, out, messages, &outputBroken);
  } catch (const std::bad_alloc&) {
    // The rows taken so far are complete: they are printed, and a list
    // file is not saved with part of the rows in place of the whole.
    outOfMemory = true;
    status = kExitSomeUnread;
    kept = {};
  }
  if (outputBroken) return kExitBrokenPipe;
  try {
    if (options.sort) {
      SortRows(*options.sort, options.reverse, &sorted);
      for (const auto& [row, origin] : sorted) report->AddRow(row, origin);
      sorted = {};
    }
    std::vector<SummaryLine> summary;
    if (summarizer) summary = summarizer->Lines();
    report->Finish(totals, summarizer ? &summary : nullptr);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
    status = kExitSomeUnread;
  }
  if (const std::string problem = report->Problem(); !problem.empty()) {
    messages.AboutRun(problem);
    status = kExitSomeUnread;
  }
  out.flush();
  if (outOfMemory) {
    messages.AboutRun("out of memory after " + std::to_string(rows) +
                      " rows; the rows before are " +
                      (options.saveList ? "printed and nothing is saved" : "printed"));
    return status;
  }
  if (!out) return kExitBrokenPipe;
  if (options.saveList) {
    const SaveResult result = SaveListFile(*options.saveList, kept);
    if (!result.ok()) {
      messages.AboutRun(SaveFailureText(*options.saveList, result));
      status = kExitSomeUnread;
    }
  }
  const int gate = CheckMinRatio(options, totals,
                                 [&](const std::string& text) { messages.AboutRun(text); });
  return status != kExitOk ? status : gate;
}

int RunCliOnDescriptor(const std::vector<std::string>& args, int outFd, std::ostream& err,
                       const SavedTargets& saved, const CliStreams& streams) {
  FdOutputBuffer buffer(outFd);
  std::ostream out(&buffer);
  int status = RunCli(args, out, err, saved, streams);
  out.flush();
  const int failure = buffer.error();
  if (failure != 0 && failure != EPIPE) {
    err << kProgram << ": cannot write the output: " << std::strerror(failure) << '\n';
    return kExitSomeUnread;
  }
  if (failure == EPIPE) status = kExitBrokenPipe;
  return status;
}

}  // namespace quorvix::cli
