/*
 * Runs a comparison of two source trees from the command line, from words to exit status. The
 * words become one options record, whose count settings sit in an ordinary CliOptions so that the
 * helpers of a snapshot count can read them too. Both versions are opened before any row is made;
 * then RunDiff hands each row to a callback that feeds the totals, the new version's tally, the
 * optional summary and the report. With a sort the rows are held and reported afterwards. Finish
 * must follow the last row, and the exit status is settled after it.
 */
#include "cli/diff_cli.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <thread>

#include "cli/diff_report.h"
#include "cli/interface_texts.h"
#include "cli/run_checks.h"
#include "cli/run_cli.h"
#include "core/diff/diff_run.h"
#include "core/diff/excluded_version.h"

namespace quorvix::cli {
namespace {

constexpr const char* kProgram = "quorvix-cli";

// format, encoding and quiet are kept here, while the members of the same names inside targets
// stay at their defaults. Helpers that are handed targets see nothing of the rest, so an option
// they need has to be stored in targets.
struct DiffCliOptions {
  std::string oldVersion, newVersion;
  std::optional<std::string> repo;
  LineDiffOptions line;
  OutputFormat format = OutputFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  CliOptions targets;  // --ext, --opext, --mode, --jobs, --no-saved-settings, --summary, --no-rows
  bool quiet = false;  // --quiet: no per-file messages (the status still tells)
  bool all = false;    // --all: the table and md show unchanged files too
  bool renames = true;  // --no-renames: a renamed file is a deletion and an addition
  bool help = false;
};

// The options of a count that mean nothing for a comparison, and why.
const char* NoMeaningForDiff(const std::string& arg) {
  // Cuts at the first '=' so that "--save-list=x" is looked up as "--save-list"; without one, find
  // gives npos and the whole word is kept.
  const std::string name = arg.substr(0, arg.find('='));
  static const std::pair<const char*, const char*> kReasons[] = {
      {"--save-list", "a list file holds a count's rows"},
      {"--read-list", "a list file holds a count's rows"},
      {"--files-from", "a comparison takes two versions, each whole"},
      {"--null", "a comparison takes two versions, each whole"},
      {"-0", "a comparison takes two versions, each whole"},
      {"--verbose", "it names the files --files-from skips"},
      {"-v", "it names the files --files-from skips"},
      {"--absolute-paths", "a comparison pairs paths relative to the two versions' roots"},
      {"--list-languages", "the languages list is printed on its own"},
      {"--version", "the version is printed on its own"},
  };
  for (const auto& [option, why] : kReasons)
    if (name == option) return why;
  return nullptr;
}

// Reads the words from left to right and stops at the first error. TakeOptionValue returns true
// even when the value is missing and has then already set *error, so the branches test
// error->empty() before writing a message of their own; otherwise the user would read a complaint
// about an empty value. Checks that need the whole command line wait until the loop is over.
bool ParseDiffOptions(const std::vector<std::string>& args, DiffCliOptions* o, std::string* error) {
  std::vector<std::string> versions;
  bool onlyVersions = false, sawDiff = false;
  for (size_t i = 0; i < args.size() && error->empty(); ++i) {
    // TakeOptionValue may move i on to the value, but arg stays bound to the option word; the
    // --exclude branch relies on this to tell its two names apart.
    const std::string& arg = args[i];
    std::string value;
    // A lone "-" and an empty word count as versions. After "--" so does every word, which lets a
    // folder named "--all" be compared.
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
    } else if (arg == "--all") {
      o->all = true;
    } else if (arg == "--no-renames") {
      o->renames = false;
    } else if (arg == "--no-rows") {
      o->targets.noRows = true;
    } else if (TakeOptionValue(args, &i, "--summary", &value, error)) {
      if (error->empty() && !ParseSummary(value, &o->targets.summary))
        *error = "--summary takes syntax, ext, folder or folder:DEPTH, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--sort", &value, error)) {
      // Checked as a snapshot count checks it.
      std::vector<std::string> probe = {"--sort=" + value, "x"};
      // The probe runs the count's parser on this one option. The "=" form keeps a value such as
      // "-x" from being read as an option, and "x" takes the place of a path. On failure that
      // parser has filled in the reason, so the break just leaves the loop.
      CliOptions parsed;
      if (error->empty() && !ParseCliOptions(probe, &parsed, error)) break;
      o->targets.sort = value;
    } else if (arg == "--reverse" || arg == "-r") {
      o->targets.reverse = true;
    } else if (TakeOptionValue(args, &i, "--min-ratio", &value, error)) {
      // Checked as a snapshot count checks it.
      std::vector<std::string> probe = {"--min-ratio=" + value, "x"};
      CliOptions parsed;
      if (error->empty() && !ParseCliOptions(probe, &parsed, error)) break;
      o->targets.minRatio = parsed.minRatio;
    } else if (arg == "--show-settings") {
      o->targets.showSettings = true;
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
        o->format = OutputFormat::kTable;
      else if (value == "csv")
        o->format = OutputFormat::kCsv;
      else if (value == "json")
        o->format = OutputFormat::kJson;
      else if (value == "md")
        o->format = OutputFormat::kMarkdown;
      else if (error->empty())
        *error = "--format takes table, csv, json or md, not '" + value + "'";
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
      // The name goes back in front of the value, so the parser puts it in the right list:
      // "--exclude-dir build" becomes "--exclude-dir=build" and fills parsed.excludeDirs.
      std::vector<std::string> probe = {name + "=" + value, "x"};
      CliOptions parsed;
      if (error->empty() && !ParseCliOptions(probe, &parsed, error)) break;
      o->targets.excludes.insert(o->targets.excludes.end(), parsed.excludes.begin(),
                                 parsed.excludes.end());
      o->targets.excludeDirs.insert(o->targets.excludeDirs.end(), parsed.excludeDirs.begin(),
                                    parsed.excludeDirs.end());
    } else if (TakeOptionValue(args, &i, "--jobs", &value, error)) {
      int jobs = 0;
      // from_chars stops at the first character that does not fit, so the end pointer must be
      // checked too: "8x" gives 8 with the end at "x" and is refused. "-4" parses but is below 1,
      // and a number too large for int comes back as an error code.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error->empty() &&
          (ec != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 256))
        *error = "--jobs takes a number from 1 to 256, not '" + value + "'";
      o->targets.jobs = jobs;
    } else if (const char* why = NoMeaningForDiff(arg); why && error->empty()) {
      *error = arg.substr(0, arg.find('=')) + " does not go with --diff: " + why;
    } else if (error->empty()) {
      *error = "unknown option for --diff '" + arg + "'";
    }
  }
  // Help and --show-settings need no versions, so they leave before the checks for completeness; a
  // bad word anywhere on the line is still an error.
  if (!error->empty() || o->help || o->targets.showSettings) return error->empty();
  // The first condition that holds gives the message, and versions is indexed only once it is
  // known to have exactly two entries.
  if (o->targets.reverse && !o->targets.sort)
    *error = "-r goes with --sort";
  else if (!sawDiff)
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
  // Testing error first, here and below, keeps an earlier message from being overwritten. One git:
  // side is enough, so "git:HEAD src" passes with --repo.
  if (error->empty() && o->repo && !isGit(o->oldVersion) && !isGit(o->newVersion))
    *error = "--repo goes with a git:REV version (OLD or NEW)";
  // As for a count: JSON and Markdown are always UTF-8.
  if (error->empty() && o->encoding == OutputEncoding::kCp932 &&
      (o->format == OutputFormat::kJson || o->format == OutputFormat::kMarkdown))
    *error = "--format json and md are always UTF-8; --encoding cp932 goes with csv and table";
  return error->empty();
}

// Opens OLD or NEW: a folder, or "git:REV" ("git:" the work tree), without
// what --exclude, --exclude-dir and --gitignore leave out.
std::unique_ptr<VersionSource> OpenVersion(const std::string& version, const DiffCliOptions& o,
                                           std::string* error) {
  // For "git:HEAD~1" the revision is "HEAD~1", what follows the four characters of the prefix, and
  // the location is --repo or else the current folder. For a folder the word itself is the
  // location, even when --repo is given for the other side.
  SideAddress where;
  where.git = version.rfind("git:", 0) == 0;
  where.location = where.git ? o.repo.value_or(".") : version;
  if (where.git) where.revision = version.substr(4);
  // Both sides get the same settings; if they were filtered differently, a file left out of one of
  // them would show up as added or deleted.
  ExclusionSettings settings;
  settings.patterns = o.targets.excludes;
  settings.folderNames = o.targets.excludeDirs;
  settings.gitignore = o.targets.gitignore;
  return OpenComparedVersion(where, settings, error);
}

}  // namespace

bool IsDiffCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--diff") return true;
  }
  return false;
}

// Parses, opens, compares and reports, returning at the first stage that cannot go on. Output is
// flushed before its state is tested, since a failed write may surface only when the buffer is
// emptied.
int RunDiffCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const SavedTargets& saved, bool outIsTerminal) {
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
  // An empty SavedTargets also drops the saved interface language, because the report's language
  // is read from inForce as well.
  const SavedTargets inForce = options.targets.noSavedSettings ? SavedTargets{} : saved;
  if (options.targets.showSettings) {
    out << DescribeTargets(options.targets, inForce, SavedSettingsFile());
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }

  // Both sides are tried even when the first fails, so one run names each version that cannot be
  // opened.
  int status = kExitOk;
  std::unique_ptr<VersionSource> oldSide = OpenVersion(options.oldVersion, options, &error);
  if (!oldSide) {
    err << kProgram << ": " << options.oldVersion << ": " << error << '\n';
    status = kExitSomeUnread;
  }
  // The first side's reason would otherwise still be in the string handed to the second.
  error.clear();
  std::unique_ptr<VersionSource> newSide = OpenVersion(options.newVersion, options, &error);
  if (!newSide) {
    err << kProgram << ": " << options.newVersion << ": " << error << '\n';
    status = kExitSomeUnread;
  }
  // Without both versions every row would be a false "added" or "deleted".
  if (status != kExitOk) return status;

  const MeasureTargets targets = ChooseTargets(options.targets, inForce);
  DiffRunOptions run;
  run.line = options.line;
  run.targets = targets;
  // jobs is 0 here when --jobs was not given, as the parser refuses 0. hardware_concurrency may
  // itself return 0 when the number is unknown, hence the floor of one.
  run.jobs = options.targets.jobs > 0
                 ? options.targets.jobs
                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  DiffReportStyle style;
  style.format = options.format;
  style.encoding = options.encoding;
  style.summary = options.targets.summary;
  style.all = options.all;
  style.noRows = options.targets.noRows;
  style.escapeControls = outIsTerminal;
  style.english = EnglishInterface(inForce.language);
  run.renames = options.renames;
  // --min-ratio reads the new version's totals, unchanged files included.
  run.countEqual = ReportCountsEqualFiles(style) || options.targets.minRatio.has_value();
  // Making the report can already write: Markdown, JSON and UTF-8 CSV put out their opening text
  // in the constructor. A check that should end the run without output belongs above this line.
  std::unique_ptr<DiffReport> report = MakeDiffReport(style, out);
  std::optional<DiffSummarizer> summarizer;
  if (style.summary.kind != SummaryKind::kNone) summarizer.emplace(style.summary);

  DiffTotals totals;
  Tally newTotals;  // the new version's files, A, B and C, for --min-ratio
  bool outputBroken = false;
  // With --sort the rows wait until all are in; else each goes out as it comes.
  const bool sorting = options.targets.sort && !style.noRows;
  std::vector<DiffRow> held;
  const bool complete = RunDiff(
      *oldSide, *newSide, run,
      [&](const DiffRow& row) {
        // Totals, tally and summary take each row before the report may hide it, so --no-rows and
        // hidden unchanged files do not alter the sums.
        totals.Add(row);
        // A deleted file has no new side and leaves the ratio alone: with new files of B 80 and C
        // 20 in all, C/B stays at 25 percent whatever was deleted.
        if (row.hasNew) {
          ++newTotals.files;
          newTotals.all += row.newCounts.nAll;
          newTotals.effective += row.newCounts.nEffective;
          newTotals.comment += row.newCounts.nComment;
        }
        if (summarizer) summarizer->Add(row);
        if (sorting)
          held.push_back(row);
        else if (!style.noRows)
          report->Row(row);
        // The stream is tested after each row; once it has failed, the callback returns false, and
        // the flag later tells a broken output from an incomplete comparison.
        if (!out) outputBroken = true;
        return !outputBroken;
      },
      [&](const DiffProblem& problem) {
        // Quiet drops the message alone; the result of RunDiff still decides the exit status.
        if (options.quiet) return;
        err << kProgram << ": ";
        if (!problem.path.empty()) err << problem.path << ": ";
        err << problem.reason << '\n';
      });
  if (outputBroken) return kExitBrokenPipe;
  if (sorting) {
    // The sort key can be read without a check because sorting is true only when --sort was given.
    SortDiffRows(*options.targets.sort, options.targets.reverse, &held);
    for (const DiffRow& row : held) {
      report->Row(row);
      if (!out) return kExitBrokenPipe;
    }
    held = {};
  }
  const std::vector<DiffGroup> groups = summarizer ? summarizer->Lines() : std::vector<DiffGroup>();
  // A null pointer means that no summary was asked for, an empty list that it has no groups; the
  // JSON report writes the two differently.
  report->Finish(totals, summarizer ? &groups : nullptr);
  out.flush();
  if (!out) return kExitBrokenPipe;
  if (const std::string problem = report->Problem(); !problem.empty()) {
    err << kProgram << ": " << problem << '\n';
    return kExitSomeUnread;
  }
  // Called for an incomplete run too, so a missed ratio can still be reported. The return below
  // then ranks the two: an incomplete run with C/B under the limit ends as kExitSomeUnread, not
  // with the gate's status.
  const int gate = CheckMinRatio(options.targets, newTotals, [&](const std::string& text) {
    err << kProgram << ": " << text << " (the new version)\n";
  });
  return !complete ? kExitSomeUnread : gate;
}

// A raw string literal, so quotes and line breaks stand as they are, but a closing parenthesis
// directly before a double quote would end it. It repeats the names and values ParseDiffOptions
// accepts and has to change together with them.
const char* DiffUsage() {
  return R"(Usage: quorvix-cli --diff OLD NEW [--repo DIR] [--ignore-space]
                   [--diff-algorithm myers|patience|minimal] [--no-renames]
                   [--format table|csv|json|md] [--encoding utf-8|cp932] [--all]
                   [--summary syntax|ext|folder[:DEPTH]] [--no-rows] [--jobs N]
                   [--sort path|A|B|C|ratio_cb|ratio_ca] [--reverse]
                   [--min-ratio PCT] [--show-settings]
                   [--ext LIST] [--opext LIST] [--mode auto|c|pascal|vbscript]
                   [--languages all|none|NAME,...] [--c-escapes]
                   [--exclude PATTERN] [--exclude-dir NAME] [--gitignore]
                   [--no-saved-settings] [--quiet]
Compares two versions of a source tree: one row per file of either version,
paired by its path relative to the version's root, with the effective (code),
comment and blank lines added, changed, deleted and unchanged, the lines
whose class changed (reclassified), and A, B, C of each side. A file of one
version only that is a file of the other renamed (equal, or at least 50 %
alike) is one row, status renamed (移動), counted as a changed file.

OLD and NEW are each a folder, or git:REV for a revision of the git
repository at --repo (default: the one holding the current folder); git:
alone is that repository's work tree as git status sees it (every tracked
file, and the untracked files its ignore rules do not ignore).

  --ignore-space      changes in the amount of blanks and tabs inside a line
                      do not count
  --diff-algorithm    libgit2's alignment: myers (default), patience or
                      minimal
  --no-renames        a renamed file is one file deleted and one added
  --format            table (default) and md: the changed, added, deleted
                      and renamed files, with code, comment and blank lines
                      each added (+), changed (~) and deleted (-), the sums
                      and the files by status; csv (the list's CSV rules:
                      CR LF, quoting, code page 932 with --encoding cp932)
                      and json ({"files": [...], "totals": {...},
                      "summary": [...]}): every file with every count
  --all               table and md: unchanged files too
  --summary           a line per syntax, extension or folder (DEPTH levels
                      below the root): files by status and the lines
  --no-rows           leave out the per-file rows (totals and summary only)
  --sort KEY          rows ordered by the path's bytes, or by A, B, C, C/B or
                      C/A of the new version (of the old for a deleted
                      file), smallest first (ties keep their order; a row
                      without the value last)
  --reverse, -r       with --sort: largest first
  --min-ratio PCT     exit status 3 when the new version's C/B (every file
                      of it, changed or not) is below PCT percent, or cannot
                      be computed
  --show-settings     print the extension lists and mode in force and where
                      they come from, then exit

  --quiet, -q         no per-file messages (the exit status still tells)
  --no-saved-settings ignore the window's saved settings

The files taken part, --ext, --opext, --mode, --languages, --c-escapes,
--exclude, --exclude-dir, --gitignore, --jobs and --no-saved-settings are as
for a snapshot count, applied to both versions the same way (patterns match
paths relative to each version's root; --gitignore: each side's own rules as
git applies them, which never leave out a tracked file, so a revision keeps
all its files); --repo needs a git: version. Exit status: 0 when every file
was compared, 1 when a version or a file could not be read or a file is
binary (each one is named on standard error; the rest is still compared),
2 for bad usage, 3 when --min-ratio is not met (1 comes first when both
hold).
)";
}

}  // namespace quorvix::cli
