/*
 * Checks that AnswerInfoOption returns true and writes its answer for --help or --version, even
 * after another argument, and otherwise returns false and leaves the stream empty.
 */
#include "gui/app/info_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvix {
namespace {

TEST(InfoOptionsTest, HelpAndVersionAnswerOtherArgumentsDoNot) {
  std::ostringstream help;
  EXPECT_TRUE(AnswerInfoOption({"--help"}, help));
  EXPECT_EQ(help.str().rfind("Usage: quorvix [PATH...]\n", 0), 0u) << help.str();

  std::ostringstream version;
  EXPECT_TRUE(AnswerInfoOption({"src", "--version"}, version));
  EXPECT_EQ(version.str(), "quorvix " QUORVIX_VERSION "\n");

  // "--helpx" shows that an option has to match whole, not by its beginning.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a.cpp"}, {"/p", "list"}, {"--helpx"}}) {
    std::ostringstream out;
    EXPECT_FALSE(AnswerInfoOption(arguments, out));
    EXPECT_TRUE(out.str().empty());
  }
}

}  // namespace
}  // namespace quorvix
