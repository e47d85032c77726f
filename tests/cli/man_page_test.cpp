// The quorvix-cli(1) manual page and the --help text describe the same
// options: every option --help lists is a tagged entry of the page's OPTIONS
// section, with the same value words, and the page names no option that
// --help does not know.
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
#include <vector>

#include "cli/cli_options.h"
#include "cli/history_cli.h"

namespace quorvix::cli {
namespace {

// The option forms of the --help text ("--mode auto|c|pascal|vbscript",
// "--ext LIST", "--help", ...): the left column of each line of the Options
// block, split at ", ".
std::vector<std::string> HelpOptionForms(const std::string& usage) {
  std::vector<std::string> forms;
  std::istringstream lines(usage);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("  --", 0) != 0) continue;
    std::string column = line.substr(2, line.find("  ", 2) - 2);
    for (size_t start = 0;;) {
      const size_t comma = column.find(", ", start);
      forms.push_back(column.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
  }
  return forms;
}

// The printed text of one line of man(7) source: font escapes dropped, the
// usual character escapes resolved, and a font macro's arguments joined as
// the macro prints them (.B and .I with blanks, .BR, .BI and the like
// without).
std::string PlainText(const std::string& line) {
  std::string text = line;
  static const std::regex kMacro(R"(^\.(B|I|SM|SB|BR|RB|BI|IB|IR|RI)(\s+|$))");
  std::smatch macro;
  if (std::regex_search(text, macro, kMacro)) {
    const bool alternating = macro[1].length() == 2 && macro[1] != "SM" && macro[1] != "SB";
    std::vector<std::string> args;
    static const std::regex kArg(R"re("([^"]*)"?|(\S+))re");
    const std::string rest = macro.suffix();
    for (std::sregex_iterator it(rest.begin(), rest.end(), kArg), end; it != end; ++it)
      args.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    text.clear();
    for (const std::string& arg : args) {
      if (!alternating && !text.empty()) text += ' ';
      text += arg;
    }
  }
  static const std::regex kFont(R"(\\f(\[[^\]]*\]|\(..|.))");
  text = std::regex_replace(text, kFont, "");
  for (const auto& [escape, plain] : {std::pair<std::string, std::string>{"\\-", "-"},
                                      {"\\&", ""},
                                      {"\\(aq", "'"},
                                      {"\\e", "\\"}}) {
    for (size_t at = text.find(escape); at != std::string::npos;
         at = text.find(escape, at + plain.size()))
      text.replace(at, escape.size(), plain);
  }
  return text;
}

// True when `tag` holds `form` as a whole: "--help" is not in "--help-all".
bool TagHolds(const std::string& tag, const std::string& form) {
  for (size_t at = tag.find(form); at != std::string::npos; at = tag.find(form, at + 1)) {
    const size_t after = at + form.size();
    if (after == tag.size() || !(std::isalnum(static_cast<unsigned char>(tag[after])) ||
                                 tag[after] == '-' || tag[after] == '_'))
      return true;
  }
  return false;
}

struct ManPage {
  std::vector<std::string> optionTags;  // the tag lines of OPTIONS, as printed
  std::string text;                     // the whole page, as printed
};

ManPage ReadManPage(const std::string& path) {
  ManPage page;
  std::ifstream in(path);
  std::string line;
  bool inOptions = false, tagNext = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) inOptions = line.find("OPTIONS") != std::string::npos;
    const std::string plain = PlainText(line);
    if (tagNext && inOptions) page.optionTags.push_back(plain);
    tagNext = line.rfind(".TP", 0) == 0;
    page.text += plain + '\n';
  }
  return page;
}

TEST(ManPageTest, ListsEveryOptionOfTheHelpText) {
  const std::vector<std::string> forms = HelpOptionForms(CliUsage());
  // Guards the reading of the help text itself: it has ten options.
  ASSERT_GE(forms.size(), 10u) << CliUsage();

  const ManPage page = ReadManPage(QUORVIX_CLI_MAN_PAGE);
  ASSERT_FALSE(page.optionTags.empty()) << "no tagged options in " << QUORVIX_CLI_MAN_PAGE;
  for (const std::string& form : forms) {
    bool found = false;
    for (const std::string& tag : page.optionTags) found = found || TagHolds(tag, form);
    EXPECT_TRUE(found) << "--help lists \"" << form << "\", the OPTIONS of " << QUORVIX_CLI_MAN_PAGE
                       << " do not";
  }
}

// The history's own options, from `quorvix-cli --history --help`, have
// entries of their own too.
TEST(ManPageTest, ListsEveryOptionOfTheHistoryHelpText) {
  const std::vector<std::string> forms = HelpOptionForms(HistoryUsage());
  ASSERT_GE(forms.size(), 8u) << HistoryUsage();
  const ManPage page = ReadManPage(QUORVIX_CLI_MAN_PAGE);
  for (const std::string& form : forms) {
    bool found = false;
    for (const std::string& tag : page.optionTags) found = found || TagHolds(tag, form);
    EXPECT_TRUE(found) << "--history --help lists \"" << form << "\", the OPTIONS of "
                       << QUORVIX_CLI_MAN_PAGE << " do not";
  }
}

TEST(ManPageTest, NamesNoOptionTheHelpTextLacks) {
  std::set<std::string> known;
  static const std::regex kName(R"(--[a-z][a-z-]*)");
  std::vector<std::string> allForms = HelpOptionForms(CliUsage());
  for (const std::string& form : HelpOptionForms(HistoryUsage())) allForms.push_back(form);
  for (const std::string& form : allForms) {
    std::smatch name;
    if (std::regex_search(form, name, kName)) known.insert(name.str());
  }
  ASSERT_FALSE(known.empty());

  const std::string text = ReadManPage(QUORVIX_CLI_MAN_PAGE).text;
  ASSERT_FALSE(text.empty()) << "cannot read " << QUORVIX_CLI_MAN_PAGE;
  for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it)
    EXPECT_TRUE(known.count(it->str()) != 0)
        << QUORVIX_CLI_MAN_PAGE << " names " << it->str() << ", which --help does not list";
}

}  // namespace
}  // namespace quorvix::cli
