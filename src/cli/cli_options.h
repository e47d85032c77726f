// The command line of quorvix-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/measure/dispatch.h"

namespace quorvix::cli {

enum class OutputFormat { kTable, kCsv };
enum class OutputEncoding { kUtf8, kCp932 };

struct CliOptions {
  std::optional<int32_t> lang;       // --mode
  std::optional<std::string> ext;    // --ext, in the packed form "c,cpp,h,"
  std::optional<std::string> opext;  // --opext
  OutputFormat format = OutputFormat::kTable;
  OutputEncoding encoding = OutputEncoding::kUtf8;
  int jobs = 0;                         // 0: one per core
  std::optional<std::string> saveList;  // --save-list: also write the rows as a list file
  std::optional<std::string> readList;  // --read-list: print a list file's rows as stored
  bool help = false;
  bool version = false;
  std::vector<std::string> paths;
};

// Parses args (without the program name). Returns false with a one-line
// reason in *error when the words are off.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions* options, std::string* error);

// The text --help prints.
const char* CliUsage();

}  // namespace quorvix::cli
