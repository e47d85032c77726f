#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace quorvix::cli {
namespace {

TEST(CliOptionsTest, ParsesEveryOptionInBothForms) {
  CliOptions o;
  std::string error;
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

TEST(CliOptionsTest, HelpAndVersionNeedNoPath) {
  for (const char* word : {"--help", "-h", "--version"}) {
    CliOptions o;
    std::string error;
    EXPECT_TRUE(ParseCliOptions({word}, &o, &error)) << word;
  }
}

}  // namespace
}  // namespace quorvix::cli
