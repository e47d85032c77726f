/*
 * Tests ParseCliOptions by calling it with argument lists and checking the returned flag, the
 * filled CliOptions and the error text. Each call gets a fresh options object and error string, so
 * no case sees values left by another. Accepted lists also show how values are normalised, while
 * refused ones must leave a message.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace quorvix::cli {
namespace {

TEST(CliOptionsTest, ParsesEveryOptionInBothForms) {
  CliOptions o;
  std::string error;
  // The options alternate between a separate value and the "=" form. After "--" the word "--odd"
  // is a path and not an unknown option, so paths ends up with both "a" and "--odd".
  ASSERT_TRUE(ParseCliOptions({"--mode", "pascal", "--ext=c,h,", "--opext", "pas,", "--format=csv",
                               "--encoding", "cp932", "--jobs=3", "a", "--", "--odd"},
                              &o, &error))
      << error;
  EXPECT_EQ(o.lang, kLangObjectPascal);
  EXPECT_EQ(o.ext, "c,h,");
  EXPECT_EQ(o.opext, "pas,");
  EXPECT_EQ(o.format, OutputFormat::kCsv);
  EXPECT_EQ(o.encoding, OutputEncoding::kCp932);
  EXPECT_EQ(o.jobs, 3);
  EXPECT_EQ(o.paths, (std::vector<std::string>{"a", "--odd"}));
}

TEST(CliOptionsTest, RejectsBadWords) {
  // Every row but the empty one carries the path "a", so it is refused for its bad word and not
  // for a missing path.
  const std::vector<std::vector<std::string>> bad = {
      {},                        // no PATH
      {"--mode", "java", "a"},   // unknown mode
      {"--format", "xml", "a"},  //
      {"--encoding", "latin1", "a"},
      {"--jobs", "0", "a"},
      {"--jobs", "2x", "a"},
      {"--jobs", "99999999999", "a"},
      {"a", "--ext"},  // missing value
      {"--frobnicate", "a"},
  };
  for (const auto& args : bad) {
    CliOptions o;
    std::string error;
    EXPECT_FALSE(ParseCliOptions(args, &o, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

// --ext and --opext take the stored form with or without its last comma;
// an entry with a leading dot would match no file and is refused.
TEST(CliOptionsTest, ExtensionListsWithOrWithoutTheLastComma) {
  const struct {
    const char* value;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"c,h", "c,h,"}, {"c,h,", "c,h,"},  {"c", "c,"},        {"", ""},
      {".c", nullptr}, {"c,.h", nullptr}, {"c,h,.", nullptr},
  };
  for (const auto& c : cases) {
    for (const char* name : {"--ext", "--opext"}) {
      CliOptions o;
      std::string error;
      const bool ok = ParseCliOptions({std::string(name) + "=" + c.value, "a"}, &o, &error);
      SCOPED_TRACE(std::string(name) + " " + c.value);
      if (c.stored == nullptr) {
        EXPECT_FALSE(ok);
        // Searching back from position 0 can match only at the start, so 0 means that the message
        // begins with the option's own name.
        EXPECT_EQ(error.rfind(std::string(name) + " takes extensions without a dot", 0), 0u)
            << error;
        continue;
      }
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(std::string(name) == "--ext" ? o.ext : o.opext, c.stored);
    }
  }
}

TEST(CliOptionsTest, HelpAndVersionNeedNoPath) {
  for (const char* word : {"--help", "-h", "--version"}) {
    CliOptions o;
    std::string error;
    EXPECT_TRUE(ParseCliOptions({word}, &o, &error)) << word;
  }
}

}  // namespace
}  // namespace quorvix::cli
