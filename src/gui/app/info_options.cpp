/*
 * Answers --help and --version by searching the arguments and writing the text to the stream it is
 * given; the result tells the caller whether anything was answered.
 */
#include "gui/app/info_options.h"

#include <algorithm>

namespace quorvix {

namespace {

constexpr char kUsage[] = R"(Usage: quorvix [PATH...]
       quorvix '/VC50      WORKSPACE'
       quorvix /p FILE | /pt FILE PRINTER

The Quorvix window: measures the source files and folders given (each in
order; a folder is walked with its progress on the status bar) and lists
their all, code and comment lines.

  /p FILE           print the list of FILE on the default printer and end
  /pt FILE PRINTER  the same on PRINTER
  --help, --version this text; the version

Settings: ~/.config/Quorvix/Quorvix.conf (Language=ja|en|auto in section
[Settings] chooses the interface language). The command-line front end is
quorvix-cli.
)";

}  // namespace

bool AnswerInfoOption(const std::vector<std::string>& arguments, std::ostream& out) {
  // Compares whole arguments at any position, so "--help" after a path counts but "--help=x" does
  // not.
  const auto has = [&](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  // Tested first, so the usage wins when both options are given.
  if (has("--help")) {
    out << kUsage;
    return true;
  }
  if (has("--version")) {
    out << "quorvix " << QUORVIX_VERSION << '\n';
    return true;
  }
  return false;
}

}  // namespace quorvix
