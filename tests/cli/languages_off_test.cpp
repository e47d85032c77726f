// With the other languages off (the default), the command line prints what
// it printed before they existed, byte for byte: the same rows, totals,
// summaries and messages in every format but JSON (which gained "blank").
// The expected bytes in golden/ were printed by the build before the
// languages came, on the fixture below (regenerate them with
// tests/cli/golden/make-golden.sh OLD-QUORVIX-CLI).
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::ReadWholeFile;
using testing::ScopedCurrentFolder;
using testing::TempDir;

const std::pair<const char*, const char*> kFixture[] = {
    {"a.c", "int a; // c\n\n/* x\n y */\nchar *s = \"/*\";\n"},
    {"b.pas", "begin\n{ c }\n(* d *) x := 'it''s';\nend.\n"},
    {"c.h", "#define X 1 /* c */\n// only\n"},
    {"d.java", "class D {\n  String s = \"a\\\"b\"; // c\n}\n"},
    {"e.py", "\"\"\"doc\"\"\"\nx = 1  # c\n"},
    {"Makefile", "all:\n\t# c\n"},
    {"run", "#!/bin/sh\necho hi\n"},
    {"notes.txt", "just text\n"},
    {"f.cpp", "x;\r\n\x1A// after\n"},
};

// The runs compared, as arguments; the files are named in this order.
const std::vector<std::vector<std::string>>& Runs() {
  static const std::vector<std::string> files = {"a.c",      "b.pas", "c.h",       "d.java", "e.py",
                                                 "Makefile", "run",   "notes.txt", "f.cpp"};
  static const std::vector<std::vector<std::string>> runs = [] {
    std::vector<std::vector<std::string>> all;
    for (std::vector<std::string> options : {std::vector<std::string>{},
                                             {"--format=csv"},
                                             {"--format=csv", "--encoding=cp932"},
                                             {"--format=md"},
                                             {"--summary=syntax"},
                                             {"--summary=ext", "--format=csv"},
                                             {"--no-rows"},
                                             {"--mode=pascal"},
                                             {"--mode=vbscript"}}) {
      options.insert(options.begin(), "--no-saved-settings");
      options.insert(options.end(), files.begin(), files.end());
      all.push_back(options);
    }
    return all;
  }();
  return runs;
}

void WriteFixture(const TempDir& dir) {
  for (const auto& [name, bytes] : kFixture) {
    const std::string path = dir.Write(name, bytes);
    const timeval times[2] = {{1600000000, 0}, {1600000000, 0}};  // 2020.09.13 12:26:40 UTC
    ASSERT_EQ(utimes(path.c_str(), times), 0);
  }
}

std::string GoldenFolder() { return std::string(QUORVIX_TEST_SOURCE_DIR) + "/tests/cli/golden"; }

TEST(LanguagesOffTest, OutputIsAsBeforeTheLanguagesCame) {
  setenv("TZ", "UTC", 1);
  tzset();
  // The Japanese interface, whatever the machine's locale.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "C", 1);
  if (const char* dump = std::getenv("QUORVIX_GOLDEN_FIXTURE")) {
    // make-golden.sh: the fixture and the runs' arguments, for the old build.
    TempDir unused;
    (void)unused;
    const std::string folder = dump;
    for (const auto& [name, bytes] : kFixture) {
      std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
      const timeval times[2] = {{1600000000, 0}, {1600000000, 0}};
      utimes((folder + "/" + name).c_str(), times);
    }
    std::ofstream list(folder + "/runs.txt");
    for (const auto& run : Runs()) {
      for (const std::string& arg : run) list << arg << ' ';
      list << '\n';
    }
    GTEST_SKIP() << "fixture written to " << folder;
  }
  TempDir dir;
  WriteFixture(dir);
  ScopedCurrentFolder here(dir.path());
  int index = 0;
  for (const auto& run : Runs()) {
    SCOPED_TRACE("run " + std::to_string(index));
    for (const std::vector<std::string>& args : {run, [&] {
                                                   std::vector<std::string> none = run;
                                                   none.insert(none.begin() + 1,
                                                               "--languages=none");
                                                   return none;
                                                 }()}) {
      const Outcome o = RunTool(args);
      const std::string stem = GoldenFolder() + "/run" + std::to_string(index);
      EXPECT_EQ(o.out, ReadWholeFile(stem + ".out"));
      EXPECT_EQ(o.err, ReadWholeFile(stem + ".err"));
      EXPECT_EQ(std::to_string(o.status) + "\n", ReadWholeFile(stem + ".status"));
    }
    ++index;
  }
}

}  // namespace
}  // namespace quorvix::cli
