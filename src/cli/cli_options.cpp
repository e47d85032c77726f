#include "cli/cli_options.h"

#include <charconv>

namespace quorvix::cli {
namespace {

// Accepts "--name value" and "--name=value". Returns true when args[*i] is
// the option `name`; the value goes to *value, or *error says it is missing.
bool TakeValue(const std::vector<std::string>& args, size_t* i, const std::string& name,
               std::string* value, std::string* error) {
  const std::string& arg = args[*i];
  if (arg == name) {
    if (*i + 1 >= args.size()) {
      *error = "option " + name + " needs a value";
      return true;
    }
    *value = args[++*i];
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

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

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions* options,
                     std::string* error) {
  bool onlyPaths = false;
  for (size_t i = 0; i < args.size() && error->empty(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
      options->paths.push_back(arg);
    } else if (arg == "--") {
      onlyPaths = true;
    } else if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (TakeValue(args, &i, "--mode", &value, error)) {
      int32_t lang = 0;
      if (error->empty() && !ParseMode(value, &lang))
        *error = "--mode takes auto, c, pascal or vbscript, not '" + value + "'";
      options->lang = lang;
    } else if (TakeValue(args, &i, "--ext", &value, error)) {
      options->ext = value;
    } else if (TakeValue(args, &i, "--opext", &value, error)) {
      options->opext = value;
    } else if (TakeValue(args, &i, "--format", &value, error)) {
      if (value == "csv")
        options->format = OutputFormat::kCsv;
      else if (value == "table")
        options->format = OutputFormat::kTable;
      else if (error->empty())
        *error = "--format takes csv or table, not '" + value + "'";
    } else if (TakeValue(args, &i, "--encoding", &value, error)) {
      if (value == "utf-8" || value == "utf8")
        options->encoding = OutputEncoding::kUtf8;
      else if (value == "cp932")
        options->encoding = OutputEncoding::kCp932;
      else if (error->empty())
        *error = "--encoding takes utf-8 or cp932, not '" + value + "'";
    } else if (TakeValue(args, &i, "--save-list", &value, error)) {
      options->saveList = value;
    } else if (TakeValue(args, &i, "--read-list", &value, error)) {
      options->readList = value;
    } else if (TakeValue(args, &i, "--jobs", &value, error)) {
      int jobs = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error->empty() &&
          (ec != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 256))
        *error = "--jobs takes a number from 1 to 256, not '" + value + "'";
      options->jobs = jobs;
    } else {
      *error = "unknown option '" + arg + "'";
    }
  }
  const bool reading = options->readList.has_value();
  if (error->empty() && reading && !options->paths.empty())
    *error = "--read-list prints a saved list and measures no PATH";
  if (error->empty() && !reading && options->paths.empty() && !options->help && !options->version)
    *error = "no PATH given";
  return error->empty();
}

const char* CliUsage() {
  return R"(Usage: quorvix-cli [options] PATH...
       quorvix-cli [options] --read-list FILE
Measures C-family (C, C++, C#, Java) and ObjectPascal source files: for each
file its size, time stamp, all lines A, code lines B, comment lines C and the
comment ratios C/B and C/A. A PATH whose last component has no extension is
walked as a folder, breadth-first; any other PATH is measured when its
extension is in a list the mode allows.

Options:
  --mode auto|c|pascal|vbscript   analysis-target mode: auto consults the
                                  C-family list, then the ObjectPascal list;
                                  c and pascal consult one list; vbscript
                                  measures nothing
  --ext LIST, --opext LIST        C-family and ObjectPascal extension lists in
                                  their stored form: every entry followed by a
                                  comma, without dots ("c,cpp,h,")
  --format csv|table              csv: the CSV export (header and one line per
                                  file, CR LF line ends); table: aligned
                                  columns and a totals line (default)
  --encoding utf-8|cp932          output encoding (default utf-8); when code
                                  page 932 cannot hold some text, the whole
                                  output is UTF-8 with a byte-order mark
  --jobs N                        measuring threads (default: one per core);
                                  the output never depends on N
  --save-list FILE                also save the rows as a Quorvix list file
                                  (replaced whole, or left as it was on failure)
  --read-list FILE                print the rows of a saved list file as
                                  stored, measuring nothing
  --help, --version

Without --ext and --opext the lists saved by the Quorvix window are used, and
when those are empty too: C family c,cpp,cc,cxx,h,hpp,hh,hxx,cs,java and
ObjectPascal pas,pp,dpr,dpk,lpr. The mode is the saved one, else auto.

Exit status: 0 when every file was measured, 1 when a file or folder could
not be read (each one is named on standard error), a list file is damaged
(its complete rows are printed, and where reading stopped is said on
standard error) or the list file could not be saved, 2 for bad usage.
)";
}

}  // namespace quorvix::cli
