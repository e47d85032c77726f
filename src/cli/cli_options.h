// The command line of quorvix-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/measure/dispatch.h"
#include "core/measure/summary_group.h"

namespace quorvix::cli {

enum class OutputFormat { kTable, kCsv, kJson, kMarkdown };

// --summary: how rows are grouped into summary lines, by the rules every
// summary shares (core/measure/summary_group.h); folder:DEPTH keeps DEPTH
// levels below the named folder.
using quorvix::SummaryChoice;
using quorvix::SummaryKind;
enum class OutputEncoding { kUtf8, kCp932 };

struct CliOptions {
  std::optional<int32_t> lang;       // --mode
  std::optional<std::string> ext;    // --ext, in the packed form "c,cpp,h,"
  std::optional<std::string> opext;  // --opext
  OutputFormat format = OutputFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  int jobs = 0;                          // 0: one per core
  std::optional<std::string> saveList;   // --save-list: also write the rows as a list file
  std::optional<std::string> readList;   // --read-list: print a list file's rows as stored
  SummaryChoice summary;                 // --summary
  bool noRows = false;                   // --no-rows: totals (and summary) only
  std::vector<std::string> excludes;     // --exclude PATTERN, gitignore syntax
  std::vector<std::string> excludeDirs;  // --exclude-dir NAME
  bool gitignore = false;                // --gitignore
  std::optional<std::string> filesFrom;  // --files-from FILE ("-": standard input)
  bool nulSeparated = false;             // -0: --files-from names end in NUL, not LF
  std::optional<double> minRatio;        // --min-ratio PCT
  bool quiet = false;                    // --quiet: no progress, no per-file warnings
  bool verbose = false;                  // --verbose: every skipped file of --files-from named
  bool absolutePaths = false;            // --absolute-paths: table, json, md as full paths
  std::optional<std::string> sort;       // --sort path|A|B|C|ratio_cb|ratio_ca
  bool reverse = false;                  // -r, --reverse: the sort backwards
  bool showSettings = false;             // --show-settings
  bool noSavedSettings = false;          // --no-saved-settings
  std::optional<std::string> languages;  // --languages all|none|ID,...
  bool listLanguages = false;            // --list-languages
  bool cEscapes = false;                 // --c-escapes
  bool help = false;
  bool version = false;
  std::vector<std::string> paths;
};

// Parses args (without the program name). Returns false with a one-line
// reason in *error when the words are off.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions* options, std::string* error);

// Accepts "--name value" and "--name=value". Returns true when args[*i] is
// the option `name`; the value goes to *value, or *error says it is missing.
// *i moves past the value.
bool TakeOptionValue(const std::vector<std::string>& args, size_t* i, const std::string& name,
                     std::string* value, std::string* error);

// --ext/--opext (option `name`): a list of extensions without dots, in the
// stored form "c,h," or without the last comma, "c,h". Returns the stored
// form; an entry written with a leading dot (".c", which no file would match)
// is refused with a reason in *error.
std::string TakeExtList(const std::string& name, const std::string& value, std::string* error);

// --summary's value: syntax, ext, folder or folder:DEPTH. False when it is
// none of them.
bool ParseSummary(const std::string& value, SummaryChoice* choice);

// The text --help prints.
const char* CliUsage();

}  // namespace quorvix::cli
