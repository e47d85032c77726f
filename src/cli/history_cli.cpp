#include "cli/history_cli.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>

#include "cli/aligned_table.h"
#include "cli/interface_texts.h"
#include "cli/json_text.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/run_checks.h"
#include "cli/sort_order.h"
#include "cli/summary.h"
#include "cli/terminal_text.h"
#include "core/history/history_columns.h"
#include "core/history/history_run.h"
#include "core/listfile/csv_export.h"

namespace quorvix::cli {
namespace {

constexpr const char* kProgram = "quorvix-cli";

struct HistoryCliOptions {
  CliOptions common;  // the options every mode shares, parsed by the one parser
  std::string repo = ".";
  std::string range;
  PointSelection points;
  bool cache = false;
  std::optional<std::string> sort;  // --sort A|B|C|ratio_cb|ratio_ca
  bool reverse = false;  // -r: with --sort the largest first, alone the newest first
  bool help = false;
};

// "YYYY-MM-DD", optionally with " hh:mm[:ss]" or "Thh:mm[:ss]", as local
// time; a date alone is its first second, or with `endOfDay` its last.
bool ParseDate(const std::string& text, bool endOfDay, int64_t* when) {
  std::tm tm{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char sep = 0;
  int used = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &year, &month, &day,
                            &used, &sep, &hour, &minute, &used, &second, &used);
  const bool dateOnly = n == 3;
  if (!(n == 3 || (n >= 6 && (sep == ' ' || sep == 'T'))) ||
      used != static_cast<int>(text.size()) || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0)
    return false;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = dateOnly && endOfDay ? 23 : hour;
  tm.tm_min = dateOnly && endOfDay ? 59 : minute;
  tm.tm_sec = dateOnly && endOfDay ? 59 : second;
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  if (t == static_cast<time_t>(-1) || tm.tm_mday != day) return false;  // 2024-02-31
  *when = static_cast<int64_t>(t);
  return true;
}

// The options of a count that mean nothing for a history: lists of files
// and of rows, and the way a row's path is shown. Every other option of a
// count means here what it means there.
std::string RefusedOption(const CliOptions& o) {
  if (o.saveList) return "--save-list";
  if (o.readList) return "--read-list";
  if (o.filesFrom) return "--files-from";
  if (o.nulSeparated) return "-0";
  if (o.noRows) return "--no-rows";
  if (o.absolutePaths) return "--absolute-paths";
  if (o.verbose) return "--verbose";
  if (o.listLanguages) return "--list-languages";
  return {};
}

bool ParseHistoryOptions(const std::vector<std::string>& args, HistoryCliOptions* o,
                         std::string* error) {
  std::vector<std::string> rest;
  int choices = 0;
  bool onlyPaths = false;
  for (size_t i = 0; i < args.size() && error->empty(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (onlyPaths || arg.empty() || arg[0] != '-') {
      rest.push_back(arg);
      onlyPaths = onlyPaths || arg == "--";
    } else if (arg == "--history") {
    } else if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else if (arg == "--cache") {
      o->cache = true;
    } else if (TakeOptionValue(args, &i, "--sort", &value, error)) {
      // A point's keys: its tree's totals, and no path.
      static const char* const kKeys[] = {"A", "B", "C", "ratio_cb", "ratio_ca"};
      if (error->empty() && std::find(std::begin(kKeys), std::end(kKeys), value) == std::end(kKeys))
        *error = "--sort takes A, B, C, ratio_cb or ratio_ca with --history" +
                 std::string(value == "path" ? " (a point has no path)" : "") + ", not '" + value +
                 "'";
      o->sort = value;
    } else if (arg == "--reverse" || arg == "-r") {
      o->reverse = true;  // taken here: a count's parser wants it with --sort
    } else if (arg == "--tags" || arg == "--by-month" || arg == "--by-week") {
      ++choices;
      o->points.choice = arg == "--tags"       ? PointChoice::kTags
                         : arg == "--by-month" ? PointChoice::kByMonth
                                               : PointChoice::kByWeek;
    } else if (TakeOptionValue(args, &i, "--every", &value, error)) {
      ++choices;
      int every = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), every);
      if (error->empty() && (ec != std::errc() || end != value.data() + value.size() || every < 1))
        *error = "--every takes a number of 1 or more, not '" + value + "'";
      o->points.choice = PointChoice::kEveryNth;
      o->points.every = every;
    } else if (TakeOptionValue(args, &i, "--since", &value, error) ||
               TakeOptionValue(args, &i, "--until", &value, error)) {
      const bool since = arg.rfind("--since", 0) == 0;
      int64_t when = 0;
      if (error->empty() && !ParseDate(value, !since, &when))
        *error = std::string(since ? "--since" : "--until") +
                 " takes a date YYYY-MM-DD, optionally with a time hh:mm[:ss], not '" + value + "'";
      (since ? o->points.since : o->points.until) = when;
    } else if (TakeOptionValue(args, &i, "--repo", &value, error)) {
      o->repo = value;
    } else {
      rest.push_back(arg);  // the shared options, and their values
      onlyPaths = arg == "--";
    }
  }
  if (!error->empty()) return false;
  if (o->help) return true;
  if (choices > 1) {
    *error = "--tags, --every, --by-month and --by-week choose the points: one of them";
    return false;
  }
  // The shared parser wants a PATH; the range stands in its place, and an
  // empty one is added when none was given.
  const bool ended = std::find(rest.begin(), rest.end(), "--") != rest.end();
  if (!ended) rest.push_back("--");
  rest.push_back("");
  if (!ParseCliOptions(rest, &o->common, error)) {
    // The shared parser's checks between options (--read-list takes no
    // PATH) would name the range: an option the history refuses is named so.
    if (const std::string refused = RefusedOption(o->common); !refused.empty())
      *error = refused + " does not go with --history";
    return false;
  }
  o->common.paths.pop_back();
  if (o->common.paths.size() > 1) {
    *error = "--history takes one RANGE (REV or FROM..TO)";
    return false;
  }
  if (!o->common.paths.empty()) o->range = o->common.paths.front();
  if (const std::string refused = RefusedOption(o->common); !refused.empty()) {
    *error = refused + " does not go with --history";
    return false;
  }
  if (o->points.since && o->points.until && *o->points.since > *o->points.until) {
    *error = "--since is after --until";
    return false;
  }
  return true;
}

// --sort: the points by a count or ratio of their tree's totals, as the
// report shows it (計測不能 after every number), stable, so that ties keep
// the commit order; backwards with -r. -r alone: the newest first.
void OrderPoints(const std::optional<std::string>& key, bool reverse,
                 std::vector<HistoryPoint>* points) {
  if (!key) {
    if (reverse) std::reverse(points->begin(), points->end());
    return;
  }
  SortByNumber(points, reverse, [&](const HistoryPoint& point) -> std::optional<double> {
    const HistoryTotals& t = point.totals;
    if (*key == "A") return static_cast<double>(t.all);
    if (*key == "B") return static_cast<double>(t.effective);
    if (*key == "C") return static_cast<double>(t.comment);
    return ShownNumber(HistoryRatioText(t.comment, *key == "ratio_cb" ? t.effective : t.all));
  });
}

// ---- reports ---------------------------------------------------------------

class HistoryReport {
 public:
  virtual ~HistoryReport() = default;
  virtual void Point(const HistoryPoint& point) = 0;
  virtual void Finish() = 0;
  virtual std::string Problem() const { return {}; }
};

// csv, table and md: one row of texts per point. With --summary the column
// groups (one per syntax, extension or folder that held a file at some
// point, by name) are known only at the end, so the points wait in memory.
class TextReport : public HistoryReport {
 public:
  TextReport(std::ostream& out, const HistoryCliOptions& o, bool escape, bool english)
      : m_out(out),
        m_format(o.common.format),
        m_encoding(o.common.encoding),
        m_grouped(o.common.summary.kind != SummaryKind::kNone),
        m_escape(escape),
        m_english(m_format != OutputFormat::kCsv && english) {}

  void Point(const HistoryPoint& point) override {
    if (m_grouped) {
      for (const GroupTotals& group : point.groups) {
        const auto at = std::lower_bound(m_order.begin(), m_order.end(), group.group);
        if (at == m_order.end() || *at != group.group) m_order.insert(at, group.group);
      }
      m_held.push_back(point);
      return;
    }
    if (m_titles.empty()) Start(Titles({}));
    Row(point);
  }

  void Finish() override {
    if (m_titles.empty()) Start(Titles(m_order));
    for (const HistoryPoint& point : m_held) Row(point);
    m_held = {};
    if (m_table) {
      if (m_last.empty()) {
        const std::vector<size_t> widths(m_titles.size(), 0);
        const std::vector<ColumnAlign> aligns(m_titles.size(), ColumnAlign::kLeft);
        m_table->WriteText(m_out, AlignedLine(m_titles, widths, aligns));
      } else {
        m_table->Write(m_out, m_titles, m_last);
      }
    } else if (m_format == OutputFormat::kCsv && m_encoding == OutputEncoding::kCp932) {
      m_out << EncodeCsvText(m_csv).bytes;
    }
  }

  std::string Problem() const override { return m_table ? m_table->problem() : std::string(); }

 private:
  std::vector<std::string> Titles(const std::vector<std::string>& order) const {
    std::vector<std::string> names = order;
    // A folder's name is a path's: in a table on a terminal its control
    // characters are escaped, as the rows' subjects are.
    if (m_escape && m_format == OutputFormat::kTable)
      for (std::string& name : names) name = EscapeControls(name);
    return HistoryTitles(names, [this](std::string_view title) { return Shown(title, m_english); });
  }

  void Start(std::vector<std::string> titles) {
    m_titles = std::move(titles);
    std::vector<ColumnAlign> aligns(kHistoryLeadColumnCount, ColumnAlign::kLeft);
    aligns.resize(m_titles.size(), ColumnAlign::kRight);
    if (m_format == OutputFormat::kTable) {
      m_table = std::make_unique<AlignedTable>(aligns, m_encoding);
      m_table->Widen(m_titles);
    } else if (m_format == OutputFormat::kMarkdown) {
      m_out << MarkdownLine(m_titles) << MarkdownRule(aligns);
    } else {
      Csv(m_titles);
    }
  }

  void Row(const HistoryPoint& p) {
    std::vector<std::string> texts = MakeHistoryTexts(
        p, m_format == OutputFormat::kCsv ? kHistoryFullCommitDigits : kHistoryShortCommitDigits,
        m_order);
    if (m_table) {
      if (m_escape) {
        texts[2] = EscapeControls(texts[2]);
        texts[3] = EscapeControls(texts[3]);
      }
      // The last row (the newest point, unless --sort or -r order them
      // otherwise) is written as the line under the body.
      if (!m_last.empty()) m_table->AddRow(m_last);
      m_table->Widen(texts);
      m_last = std::move(texts);
    } else if (m_format == OutputFormat::kMarkdown) {
      m_out << MarkdownLine(texts);
    } else {
      Csv(texts);
    }
  }

  void Csv(const std::vector<std::string>& texts) {
    const std::string line = HistoryCsvLine(texts);
    if (m_encoding == OutputEncoding::kUtf8)
      m_out << line;
    else
      m_csv += line;  // converted whole at the end, as the export is
  }

  std::ostream& m_out;
  OutputFormat m_format;
  OutputEncoding m_encoding;
  bool m_grouped;
  bool m_escape;
  bool m_english;
  std::unique_ptr<AlignedTable> m_table;
  std::vector<std::string> m_titles;
  std::vector<std::string> m_last;  // table: the row written under the body
  std::vector<std::string> m_order;  // the groups' names, by their bytes
  std::vector<HistoryPoint> m_held;
  std::string m_csv;
};

void AppendJsonTotals(std::string* out, const HistoryTotals& t) {
  out->append("\"files\":").append(std::to_string(t.files));
  out->append(",\"A\":").append(std::to_string(t.all));
  out->append(",\"B\":").append(std::to_string(t.effective));
  out->append(",\"C\":").append(std::to_string(t.comment));
  out->append(",\"blank\":").append(std::to_string(t.blank));
  out->append(",\"ratio_cb\":");
  AppendJsonNumber(out, HistoryRatioText(t.comment, t.effective));
  out->append(",\"ratio_ca\":");
  AppendJsonNumber(out, HistoryRatioText(t.comment, t.all));
}

// {"points":[{...}, ...]}, each point written as it comes. With --summary
// each point has its groups as "by_syntax", "by_ext" or "by_folder": a list
// of objects, each the group's name under "syntax", "ext" or "folder" and
// its totals, in the order of HistoryPoint::groups.
class JsonReport : public HistoryReport {
 public:
  JsonReport(std::ostream& out, SummaryKind groupBy) : m_out(out), m_groupBy(groupBy) {}
  void Point(const HistoryPoint& p) override {
    m_text.assign(m_first ? "{\"points\":[\n{\"commit\":\"" : ",\n{\"commit\":\"");
    m_first = false;
    m_text.append(p.commit).append("\",\"date\":\"").append(HistoryRfc3339DateText(p)).append("\"");
    m_text.append(",\"subject\":");
    AppendJsonString(&m_text, p.subject);
    m_text.append(",\"tags\":[");
    for (size_t i = 0; i < p.tags.size(); ++i) {
      if (i > 0) m_text.push_back(',');
      AppendJsonString(&m_text, p.tags[i]);
    }
    m_text.append("],");
    AppendJsonTotals(&m_text, p.totals);
    if (m_groupBy != SummaryKind::kNone) {
      const char* name = m_groupBy == SummaryKind::kSyntax      ? "syntax"
                         : m_groupBy == SummaryKind::kExtension ? "ext"
                                                                : "folder";
      m_text.append(",\"by_").append(name).append("\":[");
      for (size_t i = 0; i < p.groups.size(); ++i) {
        m_text.append(i > 0 ? ",{" : "{");
        // An extension or folder is part of a path, and is named as a path
        // is: a name that is not UTF-8 has its bytes in "..._base64".
        if (m_groupBy == SummaryKind::kSyntax) {
          m_text.append("\"syntax\":");
          AppendJsonString(&m_text, p.groups[i].group);
        } else {
          AppendJsonPath(&m_text, name, p.groups[i].group);
        }
        m_text.push_back(',');
        AppendJsonTotals(&m_text, p.groups[i].totals);
        m_text.push_back('}');
      }
      m_text.push_back(']');
    }
    m_text.push_back('}');
    m_out << m_text;
  }
  void Finish() override { m_out << (m_first ? "{\"points\":[]}\n" : "\n]}\n"); }

 private:
  std::ostream& m_out;
  SummaryKind m_groupBy;
  std::string m_text;
  bool m_first = true;
};

}  // namespace

bool IsHistoryCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--history") return true;
  }
  return false;
}

int RunHistoryCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const SavedTargets& saved, const CliStreams& streams) {
  HistoryCliOptions options;
  std::string error;
  if (!ParseHistoryOptions(args, &options, &error)) {
    err << kProgram << ": " << error << "\nTry '" << kProgram << " --history --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << HistoryUsage();
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }
  const SavedTargets inForce = options.common.noSavedSettings ? SavedTargets{} : saved;
  if (options.common.showSettings) {
    out << DescribeTargets(options.common, inForce, SavedSettingsFile());
    return out.flush() ? kExitOk : kExitBrokenPipe;
  }

  HistoryRequest request;
  request.repoDir = options.repo;
  request.range = options.range;
  request.points = options.points;
  request.targets = ChooseTargets(options.common, inForce);
  request.exclusion.patterns = options.common.excludes;
  request.exclusion.folderNames = options.common.excludeDirs;
  request.exclusion.gitignore = options.common.gitignore;
  request.groupBy = options.common.summary;
  request.jobs = options.common.jobs;  // 0: one per core, as a count

  // --cache: the counts of earlier runs under the same settings.
  const uint64_t key = CountingSettingsKey(request.targets, QUORVIX_VERSION);
  BlobCounts counts(key);
  std::string cacheFile;
  if (options.cache) {
    cacheFile = BlobCountsCacheFile(key);
    std::string why;
    if (cacheFile.empty() && !options.common.quiet)
      err << kProgram << ": --cache: no cache folder (XDG_CACHE_HOME and HOME are not set)\n";
    else
      counts.Load(cacheFile, &why);  // absent, damaged or of other settings: counted anew
  }
  request.counts = &counts;

  Progress progress(err, streams.errIsTerminal && !options.common.quiet);
  request.progress = [&](size_t done, size_t total) {
    progress.UpdateLine(
        std::to_string(done).append(" of ").append(std::to_string(total)).append(" commits"));
  };

  std::unique_ptr<HistoryReport> report;
  if (options.common.format == OutputFormat::kJson)
    report = std::make_unique<JsonReport>(out, options.common.summary.kind);
  else
    report = std::make_unique<TextReport>(out, options, streams.outIsTerminal,
                                          EnglishInterface(inForce.language));
  // With --sort or -r the points wait until all are in; else each goes out
  // as it comes.
  const bool ordered = options.sort.has_value() || options.reverse;
  std::vector<HistoryPoint> held;
  std::optional<HistoryTotals> newest;  // --min-ratio: the last point in commit order
  bool outputBroken = false;
  const HistoryOutcome outcome = RunHistory(request, [&](const HistoryPoint& point) {
    newest = point.totals;
    if (ordered) {
      held.push_back(point);
      return true;
    }
    report->Point(point);
    outputBroken = !out;
    return !outputBroken;
  });
  progress.Clear();
  if (ordered) {
    OrderPoints(options.sort, options.reverse, &held);
    for (const HistoryPoint& point : held) {
      report->Point(point);
      if ((outputBroken = !out)) break;
    }
    held = {};
  }
  if (outputBroken) return kExitBrokenPipe;
  int status = kExitOk;
  // A run that counted nothing and says why prints nothing, as --diff does.
  if (outcome.points > 0 || outcome.stop == HistoryStop::kNone) report->Finish();
  out.flush();
  if (!out) return kExitBrokenPipe;
  if (outcome.stop != HistoryStop::kNone) {
    err << kProgram << ": " << outcome.message << '\n';
    status = kExitSomeUnread;
  }
  if (const std::string problem = report->Problem(); !problem.empty()) {
    err << kProgram << ": " << problem << '\n';
    status = kExitSomeUnread;
  }
  if (!cacheFile.empty() && counts.changed()) {
    // A cache that cannot be kept costs the next run time, not this run's result.
    if (!counts.Save(cacheFile, &error) && !options.common.quiet)
      err << kProgram << ": --cache: " << error << '\n';
  }
  // --min-ratio: the newest point's tree, as a count of it would be judged.
  int gate = kExitOk;
  if (newest) {
    Tally totals;
    totals.files = newest->files;
    totals.all = newest->all;
    totals.effective = newest->effective;
    totals.comment = newest->comment;
    gate = CheckMinRatio(options.common, totals,
                         [&](const std::string& text) { err << kProgram << ": " << text << '\n'; });
  }
  return status != kExitOk ? status : gate;
}

const char* HistoryUsage() {
  return R"(Usage: quorvix-cli --history [RANGE] [--repo DIR]
                   [--tags | --every N | --by-month | --by-week]
                   [--since DATE] [--until DATE] [--cache]
                   [--sort A|B|C|ratio_cb|ratio_ca] [-r] [--min-ratio PCT]
                   [--format table|csv|json|md] [--encoding utf-8|cp932]
                   [--summary syntax|ext|folder[:DEPTH]] [--ext LIST] [--opext LIST]
                   [--mode auto|c|pascal|vbscript] [--languages all|none|NAME,...]
                   [--c-escapes] [--exclude PATTERN] [--exclude-dir NAME]
                   [--gitignore] [--jobs N] [--no-saved-settings] [--quiet]
                   [--show-settings]
Counts the tree of a git repository at each commit of a history: one line
per commit, oldest first, with the commit, its date, its subject, its tags,
and the totals of its tree (files, A, B, C, blank lines, C/B, C/A) as a
count of the checked-out tree would give them.

RANGE is REV (its first-parent line down to the first commit) or FROM..TO
(TO's first-parent line down to where FROM's history begins); default HEAD.

  --repo DIR          the repository that holds DIR (default: the current
                      folder)
  --tags              only the tagged commits RANGE reaches (by any parent),
                      by date, each with its tag names
  --every N           the oldest commit, every Nth after it, and the newest
  --by-month          the last commit of each calendar month
  --by-week           the last commit of each week (Monday to Sunday)
  --since DATE        only commits from DATE on (YYYY-MM-DD [hh:mm[:ss]],
                      local time; a date alone from its first second)
  --until DATE        only commits up to DATE (a date alone to its last
                      second); both by the committer's date
  --cache             keep the counts of file contents in the user's cache
                      folder ($XDG_CACHE_HOME or ~/.cache, then quorvix/), so
                      that a later run under the same settings counts only
                      what is new; a damaged cache file is ignored
  --summary syntax|ext|folder[:DEPTH]
                      also the totals per syntax, extension or folder, grouped
                      as a count groups them (a folder relative to the
                      repository's root, "." for the root; DEPTH: levels
                      below the root): json "by_syntax", "by_ext" or
                      "by_folder", else one column group per group after the
                      totals
  --sort A|B|C|ratio_cb|ratio_ca
                      the points ordered by their tree's totals, smallest
                      first (ties keep the commit order; 計測不能 last)
  --reverse, -r       with --sort: largest first; alone: the newest first
  --min-ratio PCT     exit status 3 when the newest point's C/B is below PCT
                      percent (or cannot be computed), as for a count
  --jobs N            counting threads (default: one per core); the output
                      never depends on N
  --show-settings     print the extension lists and mode in force and where
                      they come from, then exit

--format, --encoding, --ext, --opext, --mode, --languages, --c-escapes,
--exclude, --exclude-dir (relative to the repository's root), --quiet and
--no-saved-settings are as for a count. Every file of a revision is tracked,
so --gitignore leaves out nothing there, as in a fresh checkout. The table
and md show the first 12 digits of a commit id, csv and json all 40; the
table's last row is the line under its body. --save-list, --read-list,
--files-from, -0, --no-rows, --absolute-paths, --verbose and
--list-languages have no meaning for a history and are refused.

Exit status: 0 when every chosen commit was counted; 1 when DIR is in no
repository, RANGE names nothing or holds no commit, or the history ends
early (a shallow clone's boundary, an object that cannot be read): the
commits counted before are printed, and standard error says where and why;
2 for bad usage; 3 when --min-ratio is not met (1 comes first when both
hold).
)";
}

}  // namespace quorvix::cli
