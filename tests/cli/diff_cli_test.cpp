// quorvix-cli --diff end to end, in-process: the three outputs and bad input.
#include "cli/diff_cli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/display_width.h"
#include "cli/run_cli.h"
#include "core/text/cp932.h"
#include "run_tool.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::TempDir;

// Writes the same small pair of folders for each test: a.c differs, gone.pas is only in old,
// sub/機能,new.h is only in new, and same.cpp is equal in both. notes.txt has an extension that is
// not measured, so a plain comparison reports four files. A test that writes more measured files
// has to raise its expected totals accordingly.
class DiffCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("old/a.c", "int a;\n// c\n\nint b;\n");
    // Against the old text this keeps both code lines and the blank line, changes the one comment
    // line and adds one code line; the counts expected for a.c below follow from that.
    dir.Write("new/a.c", "int a;\n// c changed\n\nint b;\nint c;\n");
    dir.Write("old/gone.pas", "begin\n{ c }\nend.\n");
    dir.Write("new/sub/機能,new.h", "x;\n");
    dir.Write("old/same.cpp", "same;\n");
    dir.Write("new/same.cpp", "same;\n");
    dir.Write("new/notes.txt", "not measured\n");
  }
  TempDir dir;
};

TEST_F(DiffCliTest, JsonHoldsEveryFileAndTheTotals) {
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new", "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A is one more than the number of newline characters: the four lines of old a.c give 5, with B
  // = 2 code lines and C = 1 comment line. The empty remainder after the last newline does not
  // count as a blank line, so a.c has just one of those. In the totals, effective added 2 is "int
  // c;" plus the line of the new header, and unchanged 3 is two lines of a.c plus one of same.cpp.
  EXPECT_EQ(run.out,
            "{\"files\":[\n"
            "{\"path\":\"a.c\",\"status\":\"changed\",\"old\":{\"A\":5,\"B\":2,\"C\":1},"
            "\"new\":{\"A\":6,\"B\":3,\"C\":1},"
            "\"effective\":{\"added\":1,\"changed\":0,\"deleted\":0,\"unchanged\":2},"
            "\"comment\":{\"added\":0,\"changed\":1,\"deleted\":0,\"unchanged\":0},"
            "\"blank\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":1},"
            "\"reclassified\":0},\n"
            "{\"path\":\"gone.pas\",\"status\":\"deleted\",\"old\":{\"A\":4,\"B\":2,\"C\":1},"
            "\"new\":null,"
            "\"effective\":{\"added\":0,\"changed\":0,\"deleted\":2,\"unchanged\":0},"
            "\"comment\":{\"added\":0,\"changed\":0,\"deleted\":1,\"unchanged\":0},"
            "\"blank\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"reclassified\":0},\n"
            "{\"path\":\"same.cpp\",\"status\":\"unchanged\",\"old\":{\"A\":2,\"B\":1,\"C\":0},"
            "\"new\":{\"A\":2,\"B\":1,\"C\":0},"
            "\"effective\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":1},"
            "\"comment\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"blank\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"reclassified\":0},\n"
            "{\"path\":\"sub/機能,new.h\",\"status\":\"added\",\"old\":null,"
            "\"new\":{\"A\":2,\"B\":1,\"C\":0},"
            "\"effective\":{\"added\":1,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"comment\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"blank\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":0},"
            "\"reclassified\":0}\n"
            "],\"totals\":{\"files\":4,"
            "\"effective\":{\"added\":2,\"changed\":0,\"deleted\":2,\"unchanged\":3},"
            "\"comment\":{\"added\":0,\"changed\":1,\"deleted\":1,\"unchanged\":0},"
            "\"blank\":{\"added\":0,\"changed\":0,\"deleted\":0,\"unchanged\":1},"
            "\"reclassified\":0,\"files_by_status\":{\"changed\":1,\"added\":1,\"deleted\":1,"
            "\"renamed\":0,\"unchanged\":1}}}\n");
}

// A name that is not UTF-8 keeps the JSON valid: U+FFFD in "path" and
// the exact bytes in "path_base64", as the snapshot's JSON writes them.
TEST_F(DiffCliTest, JsonStaysJsonForNamesThatAreNotUtf8) {
  // FF and FE occur nowhere in valid UTF-8, so the name is invalid whatever stands beside them.
  dir.Write("new/bad\xff\xfe.c", "x;\n");
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new", "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  const auto& files = doc.at("files");
  const auto bad = std::find_if(files.begin(), files.end(), [](const nlohmann::json& f) {
    return f.contains("path_base64");
  });
  ASSERT_NE(bad, files.end()) << run.out;
  // Each of the two bad bytes becomes its own U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(bad->at("path"), "bad\xEF\xBF\xBD\xEF\xBF\xBD.c");
  // This encodes the seven bytes 62 61 64 FF FE 2E 63: the two full groups of three give YmFk and
  // //4u, and the byte left over gives Yw==.
  EXPECT_EQ(bad->at("path_base64"), "YmFk//4uYw==");
  EXPECT_EQ(std::count_if(files.begin(), files.end(),
                          [](const nlohmann::json& f) { return f.contains("path_base64"); }),
            1);
}

TEST_F(DiffCliTest, CsvIsCodePage932WithCrLfAndQuotes) {
  const Outcome run =
      RunTool({"--diff", dir / "old", dir / "new", "--format=csv", "--encoding", "cp932"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string utf8;
  // Converting the output back shows that all of it decodes as code page 932, and lets the
  // expected text stand here in UTF-8.
  ASSERT_TRUE(Cp932ToUtf8(run.out, &utf8));
  // After name and status come added, changed, deleted and same for code, comment and blank lines,
  // then the reclassified lines, then A, B and C of the old and the new side. A side that does not
  // exist leaves its three fields empty instead of 0, as gone.pas and the new header show. The
  // name with a comma is quoted, and the last row ends in CR LF like the others.
  EXPECT_EQ(utf8,
            "ファイル名,状態,有効 追加,有効 変更,有効 削除,有効 同一,コメント 追加,コメント 変更,"
            "コメント 削除,コメント 同一,空行 追加,空行 変更,空行 削除,空行 同一,再分類,"
            "旧 A,旧 B,旧 C,新 A,新 B,新 C\r\n"
            "a.c,変更,1,0,0,2,0,1,0,0,0,0,0,1,0,5,2,1,6,3,1\r\n"
            "gone.pas,削除,0,0,2,0,0,0,1,0,0,0,0,0,0,4,2,1,,,\r\n"
            "same.cpp,同一,0,0,0,1,0,0,0,0,0,0,0,0,0,2,1,0,2,1,0\r\n"
            "\"sub/機能,new.h\",新規,1,0,0,0,0,0,0,0,0,0,0,0,0,,,,2,1,0\r\n");
}

TEST_F(DiffCliTest, TableEndsWithTotals) {
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new"});
  EXPECT_EQ(run.status, 0);
  const size_t last = run.out.rfind("ファイル数 計 = 4");
  ASSERT_NE(last, std::string::npos) << run.out;
  // The first newline after the totals text is also the last character of the output, so nothing
  // follows that line.
  EXPECT_EQ(run.out.find('\n', last), run.out.size() - 1);
}

TEST_F(DiffCliTest, BadInputIsNamedOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the message
  };
  // Status 1 stands for input that cannot be read, here a missing folder and a folder outside a
  // repository; status 2 stands for a refused command line. Some expected texts end in the middle
  // of the message, which works because only its start is compared.
  const Case cases[] = {
      {{"--diff", dir / "missing", dir / "new"},
       1,
       "quorvix-cli: " + (dir / "missing") + ": No such file or directory\n"},
      {{"--diff", "git:HEAD", dir / "new", "--repo", dir / "old"},
       1,
       "quorvix-cli: git:HEAD: not in a git repository: " + (dir / "old") + "\n"},
      {{"--diff", dir / "old"}, 2, "quorvix-cli: --diff takes two versions, OLD and NEW\n"},
      {{"--diff", dir / "old", dir / "new", "--diff-algorithm", "histogram"},
       2,
       "quorvix-cli: --diff-algorithm histogram"},
      {{"--diff", dir / "old", dir / "new", "--ext", ".c"},
       2,
       "quorvix-cli: --ext takes extensions without a dot (\"c\", not \".c\")\n"},
      // --repo only means something for a git: side.
      {{"--diff", dir / "old", dir / "new", "--repo", dir / "old"},
       2,
       "quorvix-cli: --repo goes with a git:REV version (OLD or NEW)\n"},
      {{"--diff", dir / "old", dir / "new", "--save-list", "x"},
       2,
       "quorvix-cli: --save-list does not go with --diff: a list file holds a count's rows\n"},
      {{"--diff", dir / "old", dir / "new", "--absolute-paths"},
       2,
       "quorvix-cli: --absolute-paths does not go with --diff: a comparison pairs paths"},
      {{"--diff", dir / "old", dir / "new", "--frobnicate"},
       2,
       "quorvix-cli: unknown option for --diff '--frobnicate'"},
      {{"--diff", dir / "old", dir / "new", "--summary", "folder:x"},
       2,
       "quorvix-cli: --summary takes syntax, ext, folder or folder:DEPTH, not 'folder:x'\n"},
      {{"--diff", dir / "old", dir / "new", "--format=md", "--encoding=cp932"},
       2,
       "quorvix-cli: --format json and md are always UTF-8"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.args));
    const Outcome run = RunTool(test.args);
    EXPECT_EQ(run.status, test.status);
    EXPECT_EQ(run.err.substr(0, test.err.size()), test.err);
    if (test.status == 1) {
      EXPECT_EQ(run.out, "");
    }
  }
}

// --sort and -r order the rows as for a count, by the new version's counts
// (the old version's for a deleted file); a ratio over no lines comes last
// both ways, and ties keep their order.
TEST_F(DiffCliTest, SortOrdersTheRowsByTheNewVersionsCounts) {
  // With A = 2 and C = 1 the file ties with same.cpp and the new header on A, and with a.c and
  // gone.pas on C.
  dir.Write("new/only_comment.c", "// c\n");  // B = 0: no C/B
  struct Case {
    std::vector<std::string> sort;
    std::vector<std::string> paths;
  };
  // C/B is 1/3 for a.c, 1/2 for gone.pas (from the old version) and 0 for same.cpp and the new
  // header. Ascending, that gives the two zeros, a.c, gone.pas. With -r it gives gone.pas, a.c and
  // the two zeros, still in path order. Reversing the ascending list as a whole would not do: it
  // would swap the tied rows and bring only_comment.c to the front.
  const Case cases[] = {
      {{"--sort", "path"},
       {"a.c", "gone.pas", "only_comment.c", "same.cpp", "sub/機能,new.h"}},
      {{"--sort=path", "-r"},
       {"sub/機能,new.h", "same.cpp", "only_comment.c", "gone.pas", "a.c"}},
      {{"--sort", "A"}, {"only_comment.c", "same.cpp", "sub/機能,new.h", "gone.pas", "a.c"}},
      {{"--sort", "A", "--reverse"},
       {"a.c", "gone.pas", "only_comment.c", "same.cpp", "sub/機能,new.h"}},
      {{"--sort", "C", "-r"}, {"a.c", "gone.pas", "only_comment.c", "same.cpp", "sub/機能,new.h"}},
      {{"--sort", "ratio_cb"},
       {"same.cpp", "sub/機能,new.h", "a.c", "gone.pas", "only_comment.c"}},
      {{"--sort", "ratio_cb", "-r"},
       {"gone.pas", "a.c", "same.cpp", "sub/機能,new.h", "only_comment.c"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.sort));
    std::vector<std::string> args = {"--diff", dir / "old", dir / "new", "--format=json"};
    args.insert(args.end(), test.sort.begin(), test.sort.end());
    const Outcome run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    std::vector<std::string> paths;
    for (const auto& file : report["files"]) paths.push_back(file["path"]);
    EXPECT_EQ(paths, test.paths);
  }
  // The table sorts what it shows; the summary and totals do not move.
  const Outcome table = RunTool({"--diff", dir / "old", dir / "new", "--sort=B", "-r"});
  EXPECT_LT(table.out.find("a.c"), table.out.find("gone.pas")) << table.out;
  EXPECT_NE(table.out.find("ファイル数 計 = 5"), std::string::npos) << table.out;

  const Outcome alone = RunTool({"--diff", dir / "old", dir / "new", "-r"});
  EXPECT_EQ(alone.status, 2);
  // 33 is the length of the expected message with its newline, so the line is compared whole.
  EXPECT_EQ(alone.err.substr(0, 33), "quorvix-cli: -r goes with --sort\n");
  const Outcome badKey = RunTool({"--diff", dir / "old", dir / "new", "--sort=D"});
  EXPECT_EQ(badKey.status, 2);
  EXPECT_NE(badKey.err.find("--sort takes path, A, B, C, ratio_cb or ratio_ca"), std::string::npos);
}

// --min-ratio gates on the new version's C/B over all its files, the
// unchanged ones too (which the table would not read otherwise); 1 comes
// before 3. --show-settings prints what a count prints.
TEST_F(DiffCliTest, MinRatioReadsTheNewVersionAndShowSettingsIsACounts) {
  // New version: a.c B 3 C 1, same.cpp B 1, 機能,new.h B 1: C/B 20.0 %.
  struct Case {
    std::vector<std::string> extra;
    int status;
    std::string err;
  };
  // A minimum of 20 passes because only a lower ratio fails; 21 gives status 3. The ratio is 1/5;
  // without the unchanged same.cpp it would be 1/4 = 25 % and 21 would pass, so these cases depend
  // on that file being read. The json and --no-rows cases show that the check does not depend on
  // the output format or on rows being printed.
  const Case cases[] = {
      {{"--min-ratio", "20"}, 0, ""},
      {{"--min-ratio=21"}, 3, "quorvix-cli: comment ratio C/B 20.0% is below the minimum 21% (the new version)\n"},
      {{"--min-ratio", "21", "--format=json"}, 3, "quorvix-cli: comment ratio C/B 20.0%"},
      {{"--min-ratio", "21", "--no-rows", "--summary=ext"}, 3, "quorvix-cli: comment ratio C/B 20.0%"},
      {{"--min-ratio", "x"}, 2, "quorvix-cli: --min-ratio takes"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.extra));
    std::vector<std::string> args = {"--diff", dir / "old", dir / "new"};
    args.insert(args.end(), test.extra.begin(), test.extra.end());
    const Outcome run = RunTool(args);
    EXPECT_EQ(run.status, test.status);
    EXPECT_EQ(run.err.substr(0, test.err.size()), test.err);
  }
  // The length 4 has to be given: from the literal alone, std::string would stop at the NUL and
  // hold just "a".
  dir.Write("old/bin.c", std::string("a\0b\n", 4));  // a pair that cannot be compared
  dir.Write("new/bin.c", std::string("a\0c\n", 4));
  // The ratio is below 50 as well, so status 1 instead of 3 shows which of the two failures
  // decides.
  EXPECT_EQ(RunTool({"--diff", dir / "old", dir / "new", "--min-ratio=50", "-q"}).status, 1);

  const SavedTargets onlyH{"h,", "", kLangCFamily, {}, {}, {}};
  const Outcome count = RunTool({"--show-settings", "--ext=c,h"}, onlyH);
  const Outcome diff = RunTool({"--diff", "--show-settings", "--ext=c,h"}, onlyH);
  EXPECT_EQ(diff.status, 0) << diff.err;
  EXPECT_EQ(diff.out, count.out);
  // The saved list is just "h,", so "c,h" has to come from the command line, which wins over the
  // saved list.
  EXPECT_NE(diff.out.find("c,h"), std::string::npos) << diff.out;
}

// The count's options that mean the same for a comparison are taken.
TEST_F(DiffCliTest, QuietAndNoSavedSettingsMeanWhatTheyMeanForACount) {
  dir.Write("old/bin.c", std::string("a\0b\n", 4));
  dir.Write("new/bin.c", std::string("a\0c\n", 4));
  for (const char* quiet : {"--quiet", "-q"}) {
    const Outcome run = RunTool({"--diff", dir / "old", dir / "new", quiet, "--format=csv"});
    EXPECT_EQ(run.status, 1) << quiet;  // the status still tells
    EXPECT_EQ(run.err, "") << quiet;
    EXPECT_NE(run.out.find("same.cpp,"), std::string::npos);
  }
  // Saved lists take only .h; without them the built-in lists apply.
  const SavedTargets onlyH{"h,", "", kLangCFamily, {}, {}, {}};
  const auto rows = [](const Outcome& run) {
    return std::count(run.out.begin(), run.out.end(), '\n') - 1;  // minus the header
  };
  const std::vector<std::string> args = {"--diff", dir / "old", dir / "new", "--format=csv", "-q"};
  EXPECT_EQ(rows(RunTool(args, onlyH)), 1);
  std::vector<std::string> unsaved = args;
  unsaved.push_back("--no-saved-settings");
  // These are a.c, gone.pas, same.cpp and the new header; bin.c has no row because it could not be
  // compared.
  EXPECT_EQ(rows(RunTool(unsaved, onlyH)), 4);
}

// --exclude, --exclude-dir and --gitignore leave out of both versions what
// they leave out of a count's walk.
TEST_F(DiffCliTest, ExclusionsLeaveFilesOutOfBothVersions) {
  // The content of each file is the name of its side, so the two versions differ and the file
  // would appear as changed if an exclusion missed it.
  for (const char* side : {"old", "new"}) {
    dir.Write(std::string(side) + "/build/gen.c", side);
    dir.Write(std::string(side) + "/sub/deep/vendor/v.c", side);
    dir.Write(std::string(side) + "/sub/x.gen.c", side);
  }
  dir.Write("new/.gitignore", "*.gen.c\n");
  dir.Write("new/.git/HEAD", "ref: refs/heads/main\n");  // a work tree for --gitignore
  // Git takes a folder for a repository only when it holds HEAD, objects and refs; the two empty
  // folders complete the set without running git.
  dir.MakeDir("new/.git/objects");
  dir.MakeDir("new/.git/refs");
  const auto paths = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--diff", dir / "old", dir / "new", "--format=csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Holds each row up to its first comma. For the quoted name that is the opening quote and
    // sub/機能, which is why the expected list below has the name in that cut form.
    std::vector<std::string> names;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) names.push_back(line.substr(0, line.find(',')));
    return names;
  };
  // In the first case --exclude-dir finds vendor two levels down, build/ takes build/gen.c and
  // *.gen.c takes sub/x.gen.c; the last pattern needs a dot before "gen", so it would not take
  // build/gen.c by itself. In the second, the leading slash ties /sub to the top folder, and all
  // that lies under it goes, the new header included.
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> paths;
  } cases[] = {
      {{"--exclude-dir", "vendor", "--exclude", "build/", "--exclude=*.gen.c"},
       {"a.c", "gone.pas", "same.cpp", "\"sub/機能"}},
      {{"--exclude=/sub", "--exclude-dir=build"}, {"a.c", "gone.pas", "same.cpp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    EXPECT_EQ(paths(c.options), c.paths);
  }
  // --gitignore: the new folder's rules leave its x.gen.c out; the old one
  // has no rules, so its x.gen.c is a deleted file.
  const Outcome ignored =
      RunTool({"--diff", dir / "old", dir / "new", "--format=csv", "--gitignore"});
  EXPECT_NE(ignored.out.find("\nsub/x.gen.c,削除,"), std::string::npos) << ignored.out;
  // Without the option the same pair is an ordinary changed file, so the deletion above is the
  // effect of --gitignore.
  EXPECT_NE(RunTool({"--diff", dir / "old", dir / "new", "--format=csv"})
                .out.find("\nsub/x.gen.c,変更,"),
            std::string::npos);
  // The option takes a folder's name and not a path, so a slash is refused as a usage error.
  const Outcome bad = RunTool({"--diff", dir / "old", dir / "new", "--exclude-dir=a/b"});
  EXPECT_EQ(bad.status, 2);
}

TEST_F(DiffCliTest, ABinaryFileIsReportedAndTheRestCompared) {
  dir.Write("old/bin.c", std::string("a\0b\n", 4));
  dir.Write("new/bin.c", std::string("a\0c\n", 4));
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new", "--format", "csv"});
  // A pair that is skipped turns the status to 1 and is named on standard error but gets no row;
  // it does not stop the other files from being reported.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quorvix-cli: bin.c: binary file, not compared\n");
  EXPECT_NE(run.out.find("same.cpp,"), std::string::npos);
  EXPECT_EQ(run.out.find("bin.c,"), std::string::npos);
}

// A shell command run in `folder` with git on its own settings only; its
// output.
std::string Git(const std::string& folder, const std::string& commands) {
  // HOME and GIT_CONFIG_NOSYSTEM keep the user's and the system's git configuration from changing
  // the result. Without a configuration git has no identity to commit with, hence the four name
  // and address variables. The parentheses make 2>&1 cover every command in the list and not just
  // the last.
  const std::string command = "cd '" + folder + "' && export HOME='" + folder +
                              "' GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t "
                              "GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t && (" +
                              commands + ") 2>&1";
  std::string output;
  // The exit status of the commands is not passed on: a setup that fails shows only in the
  // returned text, which a caller can add to its assertion messages.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// Splits `text` at its newlines without an empty element for the final one, so two lines that both
// end in a newline give two elements and the size is the number of printed lines. The CR of a CSV
// row stays at the end of its element.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The table shows what changed, in columns that fit 120 for a 40-character
// path and five-digit counts, in both interface languages; --all adds the
// unchanged files; the last line gives the files by status.
TEST_F(DiffCliTest, TheTableShowsChangesCompactly) {
  std::string many;
  // Each round adds one code, one comment and one blank line, so all three "added" columns reach
  // 23456, which has five digits.
  for (int i = 0; i < 23456; ++i) many += "int v" + std::to_string(i) + ";\n// c\n\n";
  const std::string longPath = "src/module_with_a_long_name/file_001.cpp";  // 40 characters
  ASSERT_EQ(longPath.size(), 40u);
  dir.Write("new/" + longPath, many);
  SavedTargets english;
  english.language = "en";
  SavedTargets japanese;
  japanese.language = "ja";
  for (const SavedTargets* saved : {&english, &japanese}) {
    const Outcome run = RunTool({"--diff", dir / "old", dir / "new"}, *saved);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // The limit is in display columns; size() would count bytes, and a Japanese character takes
    // three of them in UTF-8.
    for (const std::string& line : lines) EXPECT_LE(DisplayWidth(line), 120u) << line;
    ASSERT_EQ(lines.size(), 7u) << run.out;  // titles, 4 changed files, sums, files
    EXPECT_EQ(run.out.find("same.cpp"), std::string::npos);
    EXPECT_EQ(lines[1].substr(0, 3), "a.c");
  }
  const Outcome en = RunTool({"--diff", dir / "old", dir / "new"}, english);
  // The five are a.c changed, the long path and the new header added, gone.pas deleted and
  // same.cpp unchanged. The last is counted although the table has no row for it.
  EXPECT_EQ(Lines(en.out).back(),
            "Files total = 5 (changed 1, added 2, deleted 1, unchanged 1)");
  EXPECT_EQ(Lines(en.out)[0].substr(0, 4), "File");
  const Outcome ja = RunTool({"--diff", dir / "old", dir / "new"}, japanese);
  EXPECT_EQ(Lines(ja.out).back(), "ファイル数 計 = 5（変更 1、新規 2、削除 1、同一 1）");
  // a.c: code +1, comment ~1; the sums count every file.
  EXPECT_EQ(Lines(ja.out)[1], "a.c" + std::string(42 - 3, ' ') + "変更       1  0  0           0  1  0       0  0  0");
  const Outcome all = RunTool({"--diff", dir / "old", dir / "new", "--all"}, japanese);
  EXPECT_NE(all.out.find("\nsame.cpp "), std::string::npos);
  EXPECT_EQ(Lines(all.out).size(), 8u);
}

// --summary folder:1 --format md: one line per top folder with the files by
// status and the lines of each class; --no-rows leaves the files out.
TEST_F(DiffCliTest, ASummaryByFolderInMarkdown) {
  dir.Write("old/sub/x.c", "int x;\n");
  // A line with both code and a comment counts as code only: it goes into the code column of sub,
  // whose one added comment is that of z.c.
  dir.Write("new/sub/x.c", "int x;\nint y; // y\n");
  // folder:1 groups by the first part of the path, so this file counts under sub and not under
  // sub/deep.
  dir.Write("new/sub/deep/z.c", "/* z */\nint z;\n\n");
  SavedTargets english;
  english.language = "en";
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new", "--summary", "folder:1",
                               "--format", "md", "--no-rows"},
                              english);
  EXPECT_EQ(run.status, 0) << run.err;
  // With --no-rows the first table keeps its titles and its Total row. The group "." holds the
  // files directly in the compared folders: a.c, gone.pas and same.cpp. Its 1 added code line and
  // the 3 of sub (one each from x.c, z.c and the new header) make the Total of 4, and the 2
  // deleted ones are those of gone.pas. The tilde is escaped because common Markdown dialects use
  // it for strikethrough.
  EXPECT_EQ(run.out,
            "| File name | Status | code + | \\~ | - | comment + | \\~ | - | blank + | \\~ | - |\n"
            "| :--- | :--- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n"
            "| Total |  | 4 | 0 | 2 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
            "\n"
            "Files total = 6 (changed 2, added 2, deleted 1, unchanged 1)\n"
            "\n"
            "| Folder | changed | added | deleted | renamed | unchanged | code + | \\~ | - | "
            "comment + | \\~ | - | blank + | \\~ | - |\n"
            "| :--- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | "
            "---: | ---: | ---: |\n"
            "| . | 1 | 0 | 1 | 0 | 1 | 1 | 0 | 2 | 0 | 1 | 1 | 0 | 0 | 0 |\n"
            "| sub | 1 | 2 | 0 | 0 | 0 | 3 | 0 | 0 | 1 | 0 | 0 | 1 | 0 | 0 |\n");
  // The same groups in JSON, with every count.
  const Outcome json = RunTool(
      {"--diff", dir / "old", dir / "new", "--summary", "folder:1", "--format", "json"});
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  // The groups come in the order of the Markdown table, so index 0 is "." and index 1 is sub.
  ASSERT_EQ(doc.at("summary").size(), 2u);
  EXPECT_EQ(doc["summary"][1]["group"], "sub");
  EXPECT_EQ(doc["summary"][1]["files_by_status"]["added"], 2);
  EXPECT_EQ(doc["summary"][0]["effective"]["unchanged"], 3);
}

// A renamed file is one row: "renamed" with its old path; --no-renames
// gives the deletion and the addition.
TEST_F(DiffCliTest, ARenamedFileIsOneRow) {
  const std::string body = "int a;\nint b;\nint c;\nint d;\n// note\n";
  dir.Write("old/src/moved.c", body);
  // Five of the six lines are those of the old file, so the two are alike but not equal, and a
  // search for identical content alone would not pair them.
  dir.Write("new/lib/moved.c", body + "int e;\n");
  const Outcome run = RunTool({"--diff", dir / "old", dir / "new", "--format", "json"});
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  std::vector<std::string> rows;
  for (const auto& file : doc.at("files"))
    rows.push_back(file.at("path").get<std::string>() + ":" + file.at("status").get<std::string>() +
                   (file.contains("old_path") ? "<" + file["old_path"].get<std::string>() : ""));
  // A renamed file is sorted by its new path, which puts it between gone.pas and same.cpp.
  EXPECT_EQ(rows, (std::vector<std::string>{"a.c:changed", "gone.pas:deleted",
                                            "lib/moved.c:renamed<src/moved.c", "same.cpp:unchanged",
                                            "sub/機能,new.h:added"}));
  EXPECT_EQ(doc["totals"]["files_by_status"]["renamed"], 1);
  const Outcome table = RunTool({"--diff", dir / "old", dir / "new", "--format=csv"});
  // The name column joins the old and the new path. The numbers are 1 code line added and 4
  // unchanged, then 1 comment line unchanged; without the pairing the same files would count as 5
  // code lines added and 4 deleted.
  EXPECT_NE(table.out.find("\nsrc/moved.c → lib/moved.c,移動,1,0,0,4,0,0,0,1,"), std::string::npos)
      << table.out;
  const Outcome plain =
      RunTool({"--diff", dir / "old", dir / "new", "--format=csv", "--no-renames"});
  EXPECT_NE(plain.out.find("\nlib/moved.c,新規,"), std::string::npos);
  EXPECT_NE(plain.out.find("\nsrc/moved.c,削除,"), std::string::npos);
}

// The work tree, as the fault was reported: tracked files that an ignore
// rule names are unchanged, not deleted.
TEST_F(DiffCliTest, TrackedFilesTheIgnoreRulesNameAreInTheWorkTree) {
  dir.Write("r/units/a.pas", "x := 1;\n");
  dir.Write("r/gen.c", "int g;\n");
  dir.Write("r/.gitignore", "units/\ngen.c\n");
  // add needs -f here, since git would otherwise leave out the files that .gitignore names. Once
  // committed they are tracked, and git's ignore rules no longer apply to them.
  const std::string setup = Git(dir / "r", "git init -q . && git add -f . && git commit -qm 1");
  // git: with no revision after the colon stands for the work tree. A listing of it that obeyed
  // the ignore rules would miss both source files, and they would be reported as deleted.
  const Outcome run = RunTool({"--diff", "git:HEAD", "git:", "--repo", dir / "r", "--mode", "auto",
                               "--ext", "c,", "--opext", "pas,", "--format", "csv"});
  EXPECT_EQ(run.status, 0) << run.err << setup;
  EXPECT_EQ(Lines(run.out).size(), 3u) << run.out;
  EXPECT_NE(run.out.find("\ngen.c,同一,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nunits/a.pas,同一,"), std::string::npos) << run.out;
}

// The exclusions leave the same files out of two revisions as out of two
// folders; --gitignore keeps a revision's tracked files.
TEST_F(DiffCliTest, ExclusionsApplyToRevisionsAsToFolders) {
  dir.Write("r/a.c", "int a;\n");
  dir.Write("r/vendor/lib.c", "int v;\n");
  dir.Write("r/gen/out.c", "int o;\n");
  dir.Write("r/.gitignore", "gen/\n");
  Git(dir / "r", "git init -q . && git add -f . && git commit -qm 1 && git tag v1");
  dir.Write("r/a.c", "int a;\nint b;\n");
  dir.Write("r/vendor/lib.c", "int v;\nint w;\n");
  dir.Write("r/gen/out.c", "int o;\nint p;\n");
  // -a stages the changes of tracked files, and gen/out.c has been tracked since the add -f above,
  // so its new line is committed in spite of the gen/ rule.
  const std::string setup = Git(dir / "r", "git commit -qam 2");
  const auto paths = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--diff", "git:v1", "git:HEAD", "--repo", dir / "r",
                                     "--format=csv"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err << setup;
    std::vector<std::string> names;
    for (const std::string& line : Lines(run.out)) names.push_back(line.substr(0, line.find(',')));
    names.erase(names.begin());  // the header
    return names;
  };
  EXPECT_EQ(paths({}), (std::vector<std::string>{"a.c", "gen/out.c", "vendor/lib.c"}));
  // vendor is matched by folder name and /gen by its place at the top of the repository, which
  // leaves a.c.
  EXPECT_EQ(paths({"--exclude-dir", "vendor", "--exclude=/gen"}),
            (std::vector<std::string>{"a.c"}));
  // gen/out.c stays although the rule gen/ names it, because it is tracked in both revisions.
  EXPECT_EQ(paths({"--gitignore"}), (std::vector<std::string>{"a.c", "gen/out.c", "vendor/lib.c"}));
  // A revision against the work tree: the same rules, on both sides.
  const Outcome toWorkTree = RunTool({"--diff", "git:v1", "git:", "--repo", dir / "r",
                                      "--format=csv", "--exclude-dir=vendor"});
  // The work tree equals HEAD here, so it differs from v1 in the same three files. If the
  // exclusion reached one side only, vendor/lib.c would appear as added or deleted and make a
  // fourth line.
  EXPECT_EQ(Lines(toWorkTree.out).size(), 3u) << toWorkTree.out;  // header, a.c, gen/out.c
}

}  // namespace
}  // namespace quorvix::cli
