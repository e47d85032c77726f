/*
 * Turns the command line into a CliOptions, or into one message that says why it cannot.
 * ParseCliOptions walks the arguments once, TakeOptionValue recognises options with a value in
 * either spelling, and the small parsers check the values. They share one error string: the first
 * message stops the walk and the checks after it, so it is the one reported. Rules about how
 * options combine are checked after the walk, so the order of the arguments does not matter to
 * them. CliUsage holds the help text that describes the same options.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "core/lang/language.h"

namespace quorvix::cli {
namespace {

// Matches the whole value and its case, so "C" is refused; *lang is left alone when nothing
// matches.
bool ParseMode(const std::string& value, int32_t* lang) {
  if (value == "auto")
    *lang = kLangAuto;
  else if (value == "c")
    *lang = kLangCFamily;
  else if (value == "pascal")
    *lang = kLangObjectPascal;
  else if (value == "vbscript")
    *lang = kLangVbScript;
  else
    return false;
  return true;
}

// Takes the three bare words, or "folder:" with a number from 0 to 4096 after it. "folder:2" gives
// kFolder with depth 2; the bare words leave the depth untouched. A refused value changes nothing
// in *choice.
bool ParseSummary(const std::string& value, SummaryChoice* choice) {
  if (value == "syntax") {
    choice->kind = SummaryKind::kSyntax;
  } else if (value == "ext") {
    choice->kind = SummaryKind::kExtension;
  } else if (value == "folder") {
    choice->kind = SummaryKind::kFolder;
  } else if (value.rfind("folder:", 0) == 0) {
    // 7 is the length of "folder:", so the number starts right after the colon.
    const char* begin = value.data() + 7;
    const char* end = value.data() + value.size();
    int depth = -1;
    auto [stop, ec] = std::from_chars(begin, end, depth);
    // The number must fill the rest of the value: "folder:2x" stops at the x, "folder:" has no
    // digits, and "folder:-1" parses but falls below 0. Reading into a local int keeps a refused
    // number out of *choice.
    if (ec != std::errc() || stop != end || begin == end || depth < 0 || depth > 4096) return false;
    choice->kind = SummaryKind::kFolder;
    choice->depth = depth;
  } else {
    return false;
  }
  return true;
}

// A percentage of 0 or more written as a plain decimal number (C÷B is above
// 100 whenever comment lines outnumber code lines).
bool ParsePercent(const std::string& value, double* percent) {
  const char* end = value.data() + value.size();
  // from_chars ignores the locale, so the decimal mark is a point everywhere. The fixed format
  // stops at an exponent: "1e3" leaves "e3" unread and is refused.
  auto [stop, ec] = std::from_chars(value.data(), end, *percent, std::chars_format::fixed);
  // from_chars also reads "inf" and "nan", which isfinite turns away; "12.5" and "150" pass.
  return ec == std::errc() && stop == end && !value.empty() && std::isfinite(*percent) &&
         *percent >= 0.0;
}

// "all", "none", or language ids separated by commas (a trailing comma
// allowed); *error names the first id that is not one.
bool CheckLanguages(const std::string& value, std::string* error) {
  // The words all and none count only as the whole value; inside a list they are looked up as ids.
  if (value == "all" || value == "none") return true;
  size_t start = 0;
  bool any = false;
  while (start < value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    const std::string id = value.substr(start, end - start);
    // Empty entries are passed over, so "a,,b" reads as two ids, but an empty value or one of
    // commas alone leaves `any` false and is refused below.
    if (!id.empty()) {
      if (FindLanguage(id) == nullptr) {
        *error =
            "--languages: unknown language '" + id + "' (quorvix-cli --list-languages lists them)";
        return false;
      }
      any = true;
    }
    start = end + 1;
  }
  if (!any) *error = "--languages takes all, none or language names, not '" + value + "'";
  return any;
}

}  // namespace

// Brings a list to the stored form, in which each entry ends with a comma: "c,cpp" becomes
// "c,cpp,", while "c,cpp," and an empty value come back as they are. A dotted entry is reported
// through *error only; the list is returned all the same, so callers must look at *error.
std::string TakeExtList(const std::string& name, const std::string& value, std::string* error) {
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    // Only the first dotted entry is named, and a message already there, such as one about a
    // missing value, is kept.
    if (value[start] == '.' && error->empty()) {
      const std::string entry = value.substr(start, end - start);
      *error = name + " takes extensions without a dot (\"" + entry.substr(1) + "\", not \"" +
               entry + "\")";
    }
    // For the last entry without a comma `end` is the size, so `start` goes past it and the loop
    // stops.
    start = end + 1;
  }
  if (value.empty() || value.back() == ',') return value;
  return value + ',';
}

// True means that args[*i] is the option `name`, not that a value was found: with nothing after
// the name it sets *error and still returns true, so no later branch tries the argument. Callers
// therefore check *error before they judge *value. For "--jobs 4" *i moves on to the "4", which
// the caller's loop then skips; "--jobs=4" leaves *i alone.
bool TakeOptionValue(const std::vector<std::string>& args, size_t* i, const std::string& name,
                     std::string* value, std::string* error) {
  const std::string& arg = args[*i];
  if (arg == name) {
    // The next argument is taken whatever it looks like, so a pattern or file name may begin with
    // '-'.
    if (*i + 1 >= args.size()) {
      *error = "option " + name + " needs a value";
      return true;
    }
    *value = args[++*i];
    return true;
  }
  // The '=' must follow the name directly, which keeps "--exclude-dir=x" from matching
  // "--exclude". "--ext=" matches with an empty value.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// `args` holds the arguments without the program's name, and *error must be empty on entry, since
// both the loop and the later checks run only while it is. On false, *options may be partly
// filled. A repeated option overwrites its earlier value, except --exclude and --exclude-dir,
// which add up.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions* options,
                     std::string* error) {
  bool onlyPaths = false;
  for (size_t i = 0; i < args.size() && error->empty(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    // An empty argument, a lone "-" and everything after "--" are paths, so "-- -x.c" names the
    // file "-x.c".
    if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
      options->paths.push_back(arg);
    } else if (arg == "--") {
      onlyPaths = true;
    } else if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (TakeOptionValue(args, &i, "--mode", &value, error)) {
      int32_t lang = 0;
      // When the value is missing, `value` is empty and *error already says so; the error->empty()
      // test here and in later branches keeps that message from being replaced.
      if (error->empty() && !ParseMode(value, &lang))
        *error = "--mode takes auto, c, pascal or vbscript, not '" + value + "'";
      options->lang = lang;
    } else if (TakeOptionValue(args, &i, "--ext", &value, error)) {
      options->ext = TakeExtList("--ext", value, error);
    } else if (TakeOptionValue(args, &i, "--opext", &value, error)) {
      options->opext = TakeExtList("--opext", value, error);
    } else if (TakeOptionValue(args, &i, "--format", &value, error)) {
      // The error test can wait for the last branch because an empty value matches none of the
      // names.
      if (value == "csv")
        options->format = OutputFormat::kCsv;
      else if (value == "table")
        options->format = OutputFormat::kTable;
      else if (value == "json")
        options->format = OutputFormat::kJson;
      else if (value == "md")
        options->format = OutputFormat::kMarkdown;
      else if (error->empty())
        *error = "--format takes csv, table, json or md, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--encoding", &value, error)) {
      if (value == "utf-8" || value == "utf8")
        options->encoding = OutputEncoding::kUtf8;
      else if (value == "cp932")
        options->encoding = OutputEncoding::kCp932;
      else if (error->empty())
        *error = "--encoding takes utf-8 or cp932, not '" + value + "'";
    } else if (TakeOptionValue(args, &i, "--save-list", &value, error)) {
      options->saveList = value;
    } else if (TakeOptionValue(args, &i, "--read-list", &value, error)) {
      options->readList = value;
    } else if (TakeOptionValue(args, &i, "--jobs", &value, error)) {
      int jobs = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      // The whole value must be a number in range: "8x" ends early, "0" and "257" lie outside, and
      // a number too big for an int sets ec.
      if (error->empty() &&
          (ec != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 256))
        *error = "--jobs takes a number from 1 to 256, not '" + value + "'";
      options->jobs = jobs;
    } else if (TakeOptionValue(args, &i, "--summary", &value, error)) {
      if (error->empty() && !ParseSummary(value, &options->summary))
        *error = "--summary takes syntax, ext, folder or folder:DEPTH, not '" + value + "'";
    } else if (arg == "--no-rows") {
      options->noRows = true;
    } else if (TakeOptionValue(args, &i, "--exclude", &value, error)) {
      // Patterns are kept in the order given; an empty one, as in "--exclude=", is reported
      // instead of being passed on.
      if (error->empty() && value.empty()) *error = "--exclude needs a pattern";
      options->excludes.push_back(value);
    } else if (TakeOptionValue(args, &i, "--exclude-dir", &value, error)) {
      // The value is the name of one folder at whatever depth, so "gen" passes and "src/gen" is
      // refused.
      if (error->empty() && (value.empty() || value.find('/') != std::string::npos))
        *error = "--exclude-dir takes a folder name without '/', not '" + value + "'";
      options->excludeDirs.push_back(value);
    } else if (arg == "--gitignore") {
      options->gitignore = true;
    } else if (TakeOptionValue(args, &i, "--files-from", &value, error)) {
      options->filesFrom = value;
    } else if (arg == "-0" || arg == "--null") {
      options->nulSeparated = true;
    } else if (TakeOptionValue(args, &i, "--min-ratio", &value, error)) {
      double percent = 0;
      if (error->empty() && !ParsePercent(value, &percent))
        *error = "--min-ratio takes a percentage of 0 or more, not '" + value + "'";
      options->minRatio = percent;
    } else if (arg == "--quiet" || arg == "-q") {
      options->quiet = true;
    } else if (arg == "--verbose" || arg == "-v") {
      options->verbose = true;
    } else if (arg == "--absolute-paths") {
      options->absolutePaths = true;
    } else if (TakeOptionValue(args, &i, "--sort", &value, error)) {
      // Keys are compared exactly: "A" is a key, "a" is not. The same words stand in the message
      // below and in CliUsage, so a new key has to go into all three.
      static const char* const kKeys[] = {"path", "A", "B", "C", "ratio_cb", "ratio_ca"};
      if (error->empty() && std::find(std::begin(kKeys), std::end(kKeys), value) == std::end(kKeys))
        *error = "--sort takes path, A, B, C, ratio_cb or ratio_ca, not '" + value + "'";
      options->sort = value;
    } else if (arg == "--reverse" || arg == "-r") {
      options->reverse = true;
    } else if (arg == "--show-settings") {
      options->showSettings = true;
    } else if (arg == "--no-saved-settings") {
      options->noSavedSettings = true;
    } else if (TakeOptionValue(args, &i, "--languages", &value, error)) {
      // The result can be ignored because a refusal also sets *error, which ends the loop.
      if (error->empty()) CheckLanguages(value, error);
      options->languages = value;
    } else if (arg == "--list-languages") {
      options->listLanguages = true;
    } else if (arg == "--c-escapes") {
      options->cEscapes = true;
    } else {
      *error = "unknown option '" + arg + "'";
    }
  }
  // True whenever --read-list was given, even with an empty file name.
  const bool reading = options->readList.has_value();
  // This check and the ones after it wait until the arguments are all read, so "-r --sort A" is as
  // good as "--sort A -r". Each looks at *error first, so a single message comes out when several
  // rules are broken.
  if (error->empty() && reading && !options->paths.empty())
    *error = "--read-list prints a saved list and measures no PATH";
  if (error->empty() && reading && options->filesFrom)
    *error = "--read-list prints a saved list and reads no --files-from";
  if (error->empty() && options->reverse && !options->sort)
    *error = "-r goes with --sort";
  if (error->empty() && options->nulSeparated && !options->filesFrom)
    *error = "-0 goes with --files-from";
  if (error->empty() && options->encoding == OutputEncoding::kCp932 &&
      (options->format == OutputFormat::kJson || options->format == OutputFormat::kMarkdown))
    *error = "--format json and md are always UTF-8; --encoding cp932 goes with csv and table";
  // The options that only print information need no PATH, and neither do --read-list and
  // --files-from. They waive this check alone: "--help -r" still fails for want of --sort.
  if (error->empty() && !reading && options->paths.empty() && !options->filesFrom &&
      !options->help && !options->version && !options->showSettings && !options->listLanguages)
    *error = "no PATH given";
  return error->empty();
}

// The text is a raw string, so backslashes and quotes stand as they are printed, and a closing
// parenthesis followed directly by a double quote would end it early. Limits, value names and
// defaults are written out by hand, so a change to what ParseCliOptions takes must be repeated
// here. --diff and --history are described too, although ParseCliOptions has no branch for them
// and would call them unknown options.
const char* CliUsage() {
  return R"(Usage: quorvix-cli [options] PATH...
       quorvix-cli [options] --files-from FILE [PATH...]
       quorvix-cli [options] --read-list FILE
       quorvix-cli --diff OLD NEW [diff options]
       quorvix-cli --history [RANGE] [history options]
Measures C-family (C, C++, C#, Java) and ObjectPascal source files, and with
--languages the other languages too: for each file its size, time stamp, all
lines A, code lines B, comment lines C and the comment ratios C/B and C/A. A
PATH that is a folder is walked, breadth-first, whatever its name; any other
PATH is measured when its extension is in a list the mode allows, or a
language takes it (else one line on standard error says it was skipped).

Options:
  --mode auto|c|pascal|vbscript   analysis-target mode: auto consults the
                                  C-family list, then the ObjectPascal list;
                                  c and pascal consult one list; vbscript
                                  measures the VBScript list when the other
                                  languages are on, else nothing
  --ext LIST, --opext LIST        C-family and ObjectPascal extension lists:
                                  entries separated by commas, without dots
                                  ("c,cpp,h" or the stored form "c,cpp,h,")
  --format table|csv|json|md      table: aligned columns and a totals line
                                  (default); csv: the CSV export (header and
                                  one line per file, CR LF line ends); json:
                                  one object {"rows", "totals", "summary"};
                                  md: a Markdown table with a totals row
  --summary syntax|ext|folder[:DEPTH]
                                  also one line per syntax, extension or
                                  folder (DEPTH: levels below the named
                                  folder): file count, sums of A, B, C and
                                  the ratios of the sums
  --no-rows                       leave out the per-file rows (totals and
                                  summary only)
  --exclude PATTERN               leave out what a gitignore PATTERN matches,
                                  relative to the named folder (repeatable)
  --exclude-dir NAME              leave out folders named NAME (repeatable)
  --gitignore                     leave out what git ignores: .gitignore
                                  files, .git/info/exclude, the global
                                  excludes file, and .git itself
  --files-from FILE               measure the paths listed in FILE ("-":
                                  standard input), one per line, in order
  --null, -0                      --files-from paths end in NUL, not LF
  --min-ratio PCT                 exit status 3 when the totals' C/B is below
                                  PCT percent, any value of 0 or more (or
                                  when C/B cannot be computed)
  --quiet, -q                     no progress line, no per-file messages
  --sort path|A|B|C|ratio_cb|ratio_ca
                                  rows ordered by the path's bytes or by a
                                  count or ratio, smallest first (ties keep
                                  their order; 計測不能 last)
  --reverse, -r                   with --sort:
                                  largest first
  --absolute-paths                the files of a folder in table, json and md
                                  as full paths (default: below the folder as
                                  named, "./src/a.c" for "."; csv and list
                                  files always keep full paths)
  --verbose, -v                   name every file of --files-from that no
                                  list takes (else one line counts them)
  --encoding utf-8|cp932          output encoding of table and csv (default
                                  utf-8); when code page 932 cannot hold some
                                  text, the whole output is UTF-8 with a
                                  byte-order mark
  --jobs N                        measuring threads (default: one per core);
                                  the output never depends on N
  --save-list FILE                also save the rows as a Quorvix list file
                                  (replaced whole, or left as it was on failure)
  --read-list FILE                print the rows of a saved list file as
                                  stored, measuring nothing
  --diff OLD NEW                  count the lines added, changed and deleted
                                  per class between two versions (folders,
                                  or git:REV); its own options are listed by
                                  quorvix-cli --diff --help
  --history [RANGE]               the totals of a git repository's tree at
                                  each commit of a history, oldest first;
                                  its own options are listed by
                                  quorvix-cli --history --help
  --languages all|none|NAME,...   measure the other languages too (all, or
                                  the ones named), or not (none); default:
                                  the window's saved setting, else none. The
                                  lists above keep their extensions first
  --c-escapes                     C-family literals with standard C escapes:
                                  a backslash makes the next byte ordinary
                                  ('\'', "\""); by default it escapes nothing
  --list-languages                the languages: name, extensions, file
                                  names, comment and string forms (json too)
  --show-settings                 print the extension lists and mode in force
                                  and where they come from, then exit
  --no-saved-settings             ignore the settings the Quorvix window saved
  --help, --version

Without --ext and --opext the lists saved by the Quorvix window are used, and
when those are empty too: C family c,cpp,cc,cxx,h,hpp,hh,hxx,cs,java and
ObjectPascal pas,pp,dpr,dpk,lpr. The mode is the saved one, else auto.

In json, a path that is not valid UTF-8 shows each stray byte as U+FFFD in
"path", and "path_base64" holds its exact bytes. In a table written to a
terminal, control characters in names are shown escaped (\e, \r, \n, \xNN).
While a run lasts over half a second and standard error is a terminal, one
progress line shows there (files done, current folder).

Exit status: 0 when every file was measured; 1 when a file or folder could
not be read (each one is named on standard error, the run goes on), a list
file is damaged (its complete rows are printed, and where reading stopped is
said on standard error) or the list file could not be saved; 2 for bad
usage; 3 when --min-ratio is not met (1 comes first when both hold).
)";
}

}  // namespace quorvix::cli
