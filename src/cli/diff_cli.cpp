#include "cli/diff_cli.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <thread>

#include "cli/aligned_table.h"
#include "cli/json_text.h"
#include "core/diff/diff_columns.h"
#include "core/diff/diff_run.h"
#include "core/diff/excluded_version.h"
#include "core/listfile/csv_export.h"

namespace quorvix::cli {
namespace {

constexpr const char* kProgram = "quorvix-cli";
constexpr int kExitOk = 0, kExitSomeUnread = 1, kExitUsage = 2, kExitBrokenPipe = 141;

enum class DiffFormat { kTable, kCsv, kJson };

struct DiffCliOptions {
  std::string oldVersion, newVersion;
  std::optional<std::string> repo;
  LineDiffOptions line;
  DiffFormat format = DiffFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  CliOptions targets;  // --ext, --opext, --mode, --jobs, --no-saved-settings
  bool quiet = false;  // --quiet: no per-file messages (the status still tells)
  bool help = false;
};

bool ParseDiffOptions(const std::vector<std::string>& args, DiffCliOptions* o, std::string* error) {
  std::vector<std::string> versions;
  bool onlyVersions = false, sawDiff = false;
  for (size_t i = 0; i < args.size() && error->empty(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (onlyVersions || arg.empty() || arg[0] != '-' || arg == "-") {
      versions.push_back(arg);
    } else if (arg == "--") {
      onlyVersions = true;
    } else if (arg == "--diff") {
      sawDiff = true;
    } else if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else if (arg == "--quiet" || arg == "-q") {
      o->quiet = true;
    } else if (arg == "--no-saved-settings") {
      o->targets.noSavedSettings = true;
    } else if (arg == "--ignore-space") {
      o->line.ignoreSpace = true;
    } else if (TakeOptionValue(args, &i, "--repo", &value, error)) {
      o->repo = value;
    } else if (TakeOptionValue(args, &i, "--diff-algorithm", &value, error)) {
      if (value == "myers")
        o->line.algorithm = DiffAlgorithm::kMyers;
      else if (value == "patience")
        o->line.algorithm = DiffAlgorithm::kPatience;
      else if (value == "minimal")
        o->line.algorithm = DiffAlgorithm::kMinimal;
      else if (value == "histogram" && error->empty())
        *error =
            "--diff-algorithm histogram: the libgit2 line diff offers myers, patience and "
            "minimal only";
      else if (error->empty())
        *error = "--diff-algorithm takes myers, patience or minimal, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--format", &value, error)) {
      if (value == "table")
        o->format = DiffFormat::kTable;
      else if (value == "csv")
        o->format = DiffFormat::kCsv;
      else if (value == "json")
        o->format = DiffFormat::kJson;
      else if (error->empty())
        *error = "--format takes table, csv or json, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--encoding", &value, error)) {
      if (value == "utf-8" || value == "utf8")
        o->encoding = OutputEncoding::kUtf8;
      else if (value == "cp932")
        o->encoding = OutputEncoding::kCp932;
      else if (error->empty())
        *error = "--encoding takes utf-8 or cp932, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--mode", &value, error)) {
      const std::pair<const char*, int32_t> modes[] = {{"auto", kLangAuto},
                                                       {"c", kLangCFamily},
                                                       {"pascal", kLangObjectPascal},
                                                       {"vbscript", kLangVbScript}};
      auto it = std::find_if(std::begin(modes), std::end(modes),
                             [&](const auto& m) { return value == m.first; });
      if (it != std::end(modes))
        o->targets.lang = it->second;
      else if (error->empty())
        *error = "--mode takes auto, c, pascal or vbscript, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--ext", &value, error)) {
      o->targets.ext = TakeExtList("--ext", value, error);
    } else if (TakeOptionValue(args, &i, "--opext", &value, error)) {
      o->targets.opext = TakeExtList("--opext", value, error);
    } else if (TakeOptionValue(args, &i, "--languages", &value, error)) {
      // Checked as a snapshot count checks it.
      std::vector<std::string> probe = {"--languages=" + value, "x"};
      CliOptions parsed;
      if (error->empty() && !ParseCliOptions(probe, &parsed, error)) break;
      o->targets.languages = value;
    } else if (arg == "--c-escapes") {
      o->targets.cEscapes = true;
    } else if (arg == "--gitignore") {
      o->targets.gitignore = true;
    } else if (TakeOptionValue(args, &i, "--exclude", &value, error) ||
               TakeOptionValue(args, &i, "--exclude-dir", &value, error)) {
      // Checked, and kept, as a snapshot count does.
      const std::string name = arg.rfind("--exclude-dir", 0) == 0 ? "--exclude-dir" : "--exclude";
      std::vector<std::string> probe = {name + "=" + value, "x"};
      CliOptions parsed;
      if (error->empty() && !ParseCliOptions(probe, &parsed, error)) break;
      o->targets.excludes.insert(o->targets.excludes.end(), parsed.excludes.begin(),
                                 parsed.excludes.end());
      o->targets.excludeDirs.insert(o->targets.excludeDirs.end(), parsed.excludeDirs.begin(),
                                    parsed.excludeDirs.end());
    } else if (TakeOptionValue(args, &i, "--jobs", &value, error)) {
      int jobs = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error->empty() &&
          (ec != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 256))
        *error = "--jobs takes a number from 1 to 256, not '" + value + "'";
      o->targets.jobs = jobs;
    } else if (error->empty()) {
      *error = "unknown option for --diff '" + arg + "'";
    }
  }
  if (!error->empty() || o->help) return error->empty();
  if (!sawDiff)
    *error = "--diff missing";
  else if (versions.size() != 2)
    *error = "--diff takes two versions, OLD and NEW";
  else {
    o->oldVersion = versions[0];
    o->newVersion = versions[1];
  }
  // --repo names the repository of a git: side; without one it would do
  // nothing, silently.
  const auto isGit = [](const std::string& version) { return version.rfind("git:", 0) == 0; };
  if (error->empty() && o->repo && !isGit(o->oldVersion) && !isGit(o->newVersion))
    *error = "--repo goes with a git:REV version (OLD or NEW)";
  return error->empty();
}

// Opens OLD or NEW: a folder, or "git:REV" ("git:" the work tree), without
// what --exclude, --exclude-dir and --gitignore leave out. In a git side
// every file is tracked (the work tree's ignored files are already out),
// so --gitignore has nothing more to leave out there.
std::unique_ptr<VersionSource> OpenVersion(const std::string& version, const DiffCliOptions& o,
                                           std::string* error) {
  const bool git = version.rfind("git:", 0) == 0;
  const std::string root = git ? o.repo.value_or(".") : version;
  std::unique_ptr<VersionSource> source =
      git ? OpenGitVersion(root, version.substr(4), error) : OpenFolderVersion(root, error);
  ExclusionSettings settings;
  settings.patterns = o.targets.excludes;
  settings.folderNames = o.targets.excludeDirs;
  settings.gitignore = o.targets.gitignore && !git;
  if (!source || !settings.Any()) return source;
  std::unique_ptr<WalkExclusion> exclusion = WalkExclusion::Make(settings, root, error);
  if (!exclusion) return nullptr;
  return ExcludeFromVersion(std::move(source), std::move(exclusion));
}

void WriteEncoded(std::ostream& out, OutputEncoding encoding, const std::string& utf8) {
  if (encoding == OutputEncoding::kUtf8) {
    out << utf8;
    return;
  }
  // The export file's rule: code page 932, or UTF-8 with a byte-order mark
  // when code page 932 cannot hold all of it.
  out << EncodeCsvText(utf8).bytes;
}

void AppendJsonCounts(const DiffCounts& counts, std::string* out) {
  const std::pair<const char*, LineClass> classes[] = {{"effective", LineClass::kEffective},
                                                       {"comment", LineClass::kComment},
                                                       {"blank", LineClass::kBlank}};
  for (const auto& [name, k] : classes) {
    const ClassDelta& d = counts[k];
    *out += ",\"";
    *out += name;
    *out += "\":{\"added\":" + std::to_string(d.added) +
            ",\"changed\":" + std::to_string(d.changed) +
            ",\"deleted\":" + std::to_string(d.deleted) +
            ",\"unchanged\":" + std::to_string(d.unchanged) + "}";
  }
  *out += ",\"reclassified\":" + std::to_string(counts.reclassified);
}

std::string JsonSide(bool has, const StepCounts& c) {
  if (!has) return "null";
  return "{\"A\":" + std::to_string(c.nAll) + ",\"B\":" + std::to_string(c.nEffective) +
         ",\"C\":" + std::to_string(c.nComment) + "}";
}

// The three outputs. Rows come in order; Finish gets the totals.
class DiffReport {
 public:
  virtual ~DiffReport() = default;
  virtual void Row(const DiffRow& row) = 0;
  virtual void Finish(const DiffTotals& totals) = 0;
  // After Finish: empty, or why the report lacks rows it was given.
  virtual std::string Problem() const { return {}; }
};

class JsonReport : public DiffReport {
 public:
  explicit JsonReport(std::ostream& out) : m_out(out) { m_out << "{\"files\":["; }
  void Row(const DiffRow& row) override {
    std::string line = m_first ? "\n{" : ",\n{";
    m_first = false;
    AppendJsonPath(&line, "path", row.path);
    line += ",\"status\":\"";
    line += DiffStatusName(row.status);
    line += "\",\"old\":" + JsonSide(row.hasOld, row.oldCounts);
    line += ",\"new\":" + JsonSide(row.hasNew, row.newCounts);
    AppendJsonCounts(row.counts, &line);
    line += '}';
    m_out << line;
  }
  void Finish(const DiffTotals& totals) override {
    std::string line = "\n],\"totals\":{\"files\":" + std::to_string(totals.files);
    AppendJsonCounts(totals.counts, &line);
    line += "}}\n";
    m_out << line;
  }

 private:
  std::ostream& m_out;
  bool m_first = true;
};

// CSV as the list's export writes it: UTF-8 lines go out as they come; in
// code page 932 the whole text is converted at the end (UTF-8 with a
// byte-order mark when code page 932 cannot hold some of it).
class CsvReport : public DiffReport {
 public:
  CsvReport(std::ostream& out, OutputEncoding encoding) : m_out(out), m_encoding(encoding) {
    Put(DiffCsvHeaderLine());
  }
  void Row(const DiffRow& row) override { Put(DiffCsvLine(MakeDiffRowTexts(row))); }
  void Finish(const DiffTotals&) override {
    if (m_encoding == OutputEncoding::kCp932) WriteEncoded(m_out, m_encoding, m_held);
  }

 private:
  void Put(const std::string& line) {
    if (m_encoding == OutputEncoding::kUtf8) {
      m_out << line << kCsvLineEnd;
    } else {
      m_held += line;
      m_held += kCsvLineEnd;
    }
  }
  std::ostream& m_out;
  OutputEncoding m_encoding;
  std::string m_held;
};

// Aligned columns for a terminal, with a totals line.
class TableReport : public DiffReport {
 public:
  TableReport(std::ostream& out, OutputEncoding encoding)
      : m_out(out), m_table(DiffAligns(), encoding) {
    m_table.Widen(Titles());
  }
  void Row(const DiffRow& row) override { m_table.AddRow(MakeDiffRowTexts(row)); }
  void Finish(const DiffTotals& totals) override {
    const DiffRowTexts totalsLine = MakeDiffTotalsTexts(totals);
    m_table.Widen(totalsLine);
    m_table.Write(m_out, Titles(), totalsLine);
  }
  std::string Problem() const override { return m_table.problem(); }

 private:
  static DiffRowTexts Titles() {
    DiffRowTexts titles;
    for (size_t i = 0; i < kDiffColumnCount; ++i) titles[i] = std::string(kDiffColumns[i].title);
    return titles;
  }
  static std::vector<ColumnAlign> DiffAligns() {
    std::vector<ColumnAlign> aligns;
    for (const DiffColumn& column : kDiffColumns)
      aligns.push_back(column.alignRight ? ColumnAlign::kRight : ColumnAlign::kLeft);
    return aligns;
  }

  std::ostream& m_out;
  AlignedTable m_table;
};

}  // namespace

bool IsDiffCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--diff") return true;
  }
  return false;
}

int RunDiffCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const SavedTargets& saved) {
  DiffCliOptions options;
  std::string error;
  if (!ParseDiffOptions(args, &options, &error)) {
    err << kProgram << ": " << error << "\nTry '" << kProgram << " --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << DiffUsage();
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }

  int status = kExitOk;
  std::unique_ptr<VersionSource> oldSide = OpenVersion(options.oldVersion, options, &error);
  if (!oldSide) {
    err << kProgram << ": " << options.oldVersion << ": " << error << '\n';
    status = kExitSomeUnread;
  }
  error.clear();
  std::unique_ptr<VersionSource> newSide = OpenVersion(options.newVersion, options, &error);
  if (!newSide) {
    err << kProgram << ": " << options.newVersion << ": " << error << '\n';
    status = kExitSomeUnread;
  }
  // Without both versions every row would be a false "added" or "deleted".
  if (status != kExitOk) return status;

  const MeasureTargets targets =
      ChooseTargets(options.targets, options.targets.noSavedSettings ? SavedTargets{} : saved);
  DiffRunOptions run;
  run.line = options.line;
  run.targets = targets;
  run.jobs = options.targets.jobs > 0
                 ? options.targets.jobs
                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  std::unique_ptr<DiffReport> report;
  if (options.format == DiffFormat::kJson)
    report = std::make_unique<JsonReport>(out);
  else if (options.format == DiffFormat::kCsv)
    report = std::make_unique<CsvReport>(out, options.encoding);
  else
    report = std::make_unique<TableReport>(out, options.encoding);

  DiffTotals totals;
  bool outputBroken = false;
  const bool complete = RunDiff(
      *oldSide, *newSide, run,
      [&](const DiffRow& row) {
        totals.Add(row);
        report->Row(row);
        if (!out) outputBroken = true;
        return !outputBroken;
      },
      [&](const DiffProblem& problem) {
        if (!options.quiet)
          err << kProgram << ": " << problem.path << ": " << problem.reason << '\n';
      });
  if (outputBroken) return kExitBrokenPipe;
  report->Finish(totals);
  out.flush();
  if (!out) return kExitBrokenPipe;
  if (const std::string problem = report->Problem(); !problem.empty()) {
    err << kProgram << ": " << problem << '\n';
    return kExitSomeUnread;
  }
  return complete ? kExitOk : kExitSomeUnread;
}

const char* DiffUsage() {
  return R"(Usage: quorvix-cli --diff OLD NEW [--repo DIR] [--ignore-space]
                   [--diff-algorithm myers|patience|minimal]
                   [--format table|csv|json] [--encoding utf-8|cp932] [--jobs N]
                   [--ext LIST] [--opext LIST] [--mode auto|c|pascal|vbscript]
                   [--languages all|none|NAME,...] [--c-escapes]
                   [--exclude PATTERN] [--exclude-dir NAME] [--gitignore]
                   [--no-saved-settings] [--quiet]
Compares two versions of a source tree: one row per file of either version,
paired by its path relative to the version's root, with the effective,
comment and blank lines added, changed, deleted and unchanged, the lines
whose class changed (reclassified), and A, B, C of each side.

OLD and NEW are each a folder, or git:REV for a revision of the git
repository at --repo (default: the one holding the current folder); git:
alone is that repository's work tree as it is on disk.

  --ignore-space      changes in the amount of blanks and tabs inside a line
                      do not count
  --diff-algorithm    libgit2's alignment: myers (default), patience or
                      minimal
  --format            table (default; with a totals line), csv (the list's
                      CSV rules: CR LF, quoting, code page 932 with
                      --encoding cp932), json ({"files": [...], "totals": {...}})

  --quiet, -q         no per-file messages (the exit status still tells)
  --no-saved-settings ignore the window's saved settings

The files taken part, --ext, --opext, --mode, --languages, --c-escapes,
--exclude, --exclude-dir, --gitignore, --jobs and --no-saved-settings are as
for a snapshot count (patterns match paths relative to each version's root);
--repo needs a git: version. Exit status: 0 when every file was compared, 1 when a
version or a file could not be read or a file is binary (each one is named
on standard error; the rest is still compared), 2 for bad usage.
)";
}

}  // namespace quorvix::cli
