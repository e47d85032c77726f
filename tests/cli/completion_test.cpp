// The shell completions offer every option the help texts list: each option
// of `quorvix-cli --help` and of `quorvix-cli --diff --help` appears in the
// bash, zsh and fish completion files; so does each of
// `quorvix-cli --history --help`.
// GCC 12 warns, wrongly, that std::regex's internals may be used
// uninitialised when built with the sanitizers at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/cli_options.h"
#include "cli/diff_cli.h"
#include "cli/history_cli.h"

namespace quorvix::cli {
namespace {

// The options named on the option lines of a help text ("  --quiet, -q ...")
// and in its usage lines ("[--repo DIR]").
std::set<std::string> HelpOptions(const std::string& usage) {
  std::set<std::string> options;
  static const std::regex kOption(R"((?:^|[\s\[,])(--?[a-z0-9][a-z0-9-]*))");
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    const bool optionLine = line.rfind("  -", 0) == 0;
    const bool usageLine = line.rfind("Usage:", 0) == 0 || line.find("[--") != std::string::npos;
    if (!optionLine && !usageLine) continue;
    // On an option line, only its left column.
    const std::string text = optionLine ? line.substr(0, line.find("  ", 2)) : line;
    for (std::sregex_iterator it(text.begin(), text.end(), kOption), end; it != end; ++it)
      options.insert((*it)[1].str());
  }
  return options;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when `text` holds `word` not followed by more of a name: "--diff" is
// not in "--diff-algorithm".
bool HoldsWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t after = at + word.size();
    if (after == text.size() ||
        !(std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '-'))
      return true;
  }
  return false;
}

TEST(CompletionTest, EveryFileOffersEveryOptionOfTheHelpTexts) {
  std::set<std::string> options = HelpOptions(CliUsage());
  const std::set<std::string> diffOptions = HelpOptions(DiffUsage());
  // Guards the reading of the help texts themselves.
  ASSERT_TRUE(options.count("--no-saved-settings") && options.count("-q") && options.count("-0"))
      << CliUsage();
  ASSERT_TRUE(diffOptions.count("--repo") && diffOptions.count("--diff-algorithm")) << DiffUsage();
  options.insert(diffOptions.begin(), diffOptions.end());
  const std::set<std::string> historyOptions = HelpOptions(HistoryUsage());
  ASSERT_TRUE(historyOptions.count("--tags") && historyOptions.count("--cache")) << HistoryUsage();
  options.insert(historyOptions.begin(), historyOptions.end());

  const std::string folder = std::string(QUORVIX_TEST_SOURCE_DIR) + "/res/completion/";
  for (const char* name : {"quorvix-cli.bash", "_quorvix-cli", "quorvix-cli.fish"}) {
    const std::string text = ReadFile(folder + name);
    ASSERT_FALSE(text.empty()) << "cannot read " << folder << name;
    const bool fish = std::string(name).ends_with(".fish");
    for (const std::string& option : options) {
      // fish names an option by its name alone: "-l quiet", "-s q".
      const std::string form = !fish                        ? option
                               : option.rfind("--", 0) == 0 ? "-l " + option.substr(2)
                                                            : "-s " + option.substr(1);
      EXPECT_TRUE(HoldsWord(text, form)) << name << " does not offer " << option;
    }
  }
}

}  // namespace
}  // namespace quorvix::cli
