// Which files a run measures: folders whatever their name, folders that
// cannot be opened, trees deeper than PATH_MAX, exclusions held to git's own
// listing, and paths read from a file.
#include <fcntl.h>
#include <git2.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "run_tool.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::TempDir;

// The first CSV field of every row after the header (paths without commas).
std::vector<std::string> CsvPaths(const std::string& csv) {
  // The first getline drops the header. Each later line is cut at its first comma, so a path with
  // a comma would be cut short and one with a line break would count as two rows.
  std::vector<std::string> paths;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) paths.push_back(line.substr(0, line.find(',')));
  return paths;
}

// What a shell command prints, or nullopt when it fails.
std::optional<std::string> Capture(const std::string& command) {
  // The text is appended by length, so NUL bytes survive, which the git listings made with -z
  // need. The pipe is read to its end before pclose waits for the command; a nonzero exit gives
  // nullopt even when something was printed.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

TEST(WalkChoiceTest, ANamedFolderIsWalkedWhateverItsName) {
  TempDir dir;
  dir.Write("proj.v2/a.c", "x;\n");
  dir.Write("proj.v2/sub.d/b.pas", "begin end.\n");
  const Outcome o = RunTool({"--format=csv", dir / "proj.v2"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(CsvPaths(o.out),
            (std::vector<std::string>{dir / "proj.v2/a.c", dir / "proj.v2/sub.d/b.pas"}));
  EXPECT_EQ(o.err, "");
}

// Runs the tool in a child process that holds no rights to override file
// modes (as root it turns into nobody). Returns nullopt when rights cannot
// be dropped.
std::optional<Outcome> RunWithoutRights(const std::vector<std::string>& args) {
  // The child sends its whole result as one message through this pipe, and the parent rebuilds an
  // Outcome from it. Exit status 100 stands for rights that could not be dropped.
  int pipes[2];
  if (pipe(pipes) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    // The group goes first: once setuid has given up root, setgid would no longer be allowed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // A test that cannot see the folder's mode at work has nothing to show.
    if (geteuid() == 0) _exit(100);
    std::ostringstream out, err;
    const int status = RunCli(args, out, err, SavedTargets{});
    // The message is the status, a line feed, the error text, a NUL and the output. The error text
    // may hold line feeds but no NUL, since the parent splits at the first of each.
    const std::string text = std::to_string(status) + '\n' + err.str() + '\0' + out.str();
    [[maybe_unused]] ssize_t written = write(pipes[1], text.data(), text.size());
    // _exit leaves without running exit handlers or flushing stdio buffers copied from the parent,
    // so the test program does not finish twice.
    _exit(0);
  }
  // Without this close the parent would hold a write end itself and the read loop would never see
  // the end of the pipe.
  close(pipes[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(pipes[0]);
  int wstatus = 0;
  // Waiting comes after reading: a child with more text than the pipe holds would block in write
  // while the parent blocked here.
  waitpid(child, &wstatus, 0);
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) return std::nullopt;
  // For "0", line feed, "msg", NUL, "rows" the line feed is at 1 and the NUL at 5, so the error
  // text is the 3 characters from 2 and the output starts at 6. Outcome takes the output before
  // the error text, the reverse of the message.
  const size_t newline = text.find('\n'), nul = text.find('\0');
  return Outcome{std::stoi(text.substr(0, newline)), text.substr(nul + 1),
                 text.substr(newline + 1, nul - newline - 1)};
}

TEST(WalkChoiceTest, FoldersThatCannotBeOpenedAreNamedAndTheRunGoesOn) {
  TempDir dir;
  dir.Write("tree/a.c", "x;\n");
  dir.Write("tree/locked/hidden.c", "x;\n");
  dir.Write("tree/open/b.c", "x;\n");
  dir.Write("named/c.c", "x;\n");
  // The child may run as another user, who needs to pass through the top folder to reach the trees
  // inside.
  chmod(dir.path().c_str(), 0755);
  chmod((dir / "tree/locked").c_str(), 0);
  chmod((dir / "named").c_str(), 0);
  const std::optional<Outcome> o =
      RunWithoutRights({"--format=csv", dir / "tree", dir / "named", dir / "tree/open/b.c"});
  // The modes are put back before the skip and the checks, so that no way out of the test leaves a
  // folder locked.
  chmod((dir / "tree/locked").c_str(), 0755);
  chmod((dir / "named").c_str(), 0755);
  if (!o) GTEST_SKIP() << "cannot run without the right to override file modes";
  EXPECT_EQ(o->status, kExitSomeUnread);
  EXPECT_EQ(o->err, "quorvix-cli: " + (dir / "tree/locked") +
                        ": cannot open folder: Permission denied\n"
                        "quorvix-cli: " +
                        (dir / "named") + ": cannot open folder: Permission denied\n");
  // open/b.c comes twice, once from the walk of tree and once as an argument of its own: a file
  // reached twice is measured twice.
  EXPECT_EQ(CsvPaths(o->out), (std::vector<std::string>{dir / "tree/a.c", dir / "tree/open/b.c",
                                                        dir / "tree/open/b.c"}));
}

// Makes `levels` nested folders of long names under `base`, each made
// relative to its parent, and a file at the bottom. Returns the file's path.
std::string MakeDeepTree(const std::string& base, int levels) {
  // A path longer than PATH_MAX cannot be handed to one system call, so each level is made and
  // opened by name relative to its parent's descriptor. Each level adds 201 characters; 30 levels
  // give 6030, more than the 4096 of Linux. Only the current folder stays open.
  const std::string name(200, 'd');
  std::string path = base;
  int dir = open(base.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < levels && dir >= 0; ++i) {
    mkdirat(dir, name.c_str(), 0755);
    const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(dir);
    dir = next;
    path += "/" + name;
  }
  const int file = openat(dir, "deep.c", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  [[maybe_unused]] ssize_t written = write(file, "x;\n// y\n", 8);
  close(file);
  close(dir);
  return path + "/deep.c";
}

// Removes what MakeDeepTree made, bottom up, each level relative to its parent.
void RemoveDeepTree(int parent, const std::string& name) {
  // The call goes down until the child cannot be opened as a folder, which happens below the
  // deepest level, and the folders are removed on the way back, since AT_REMOVEDIR takes only an
  // empty one. Above the bottom there is no deep.c and that unlinkat simply fails. Each level
  // keeps one descriptor open.
  const int dir = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) {
    unlinkat(parent, name.c_str(), 0);
    return;
  }
  const std::string child(200, 'd');
  RemoveDeepTree(dir, child);
  unlinkat(dir, "deep.c", 0);
  close(dir);
  unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

TEST(WalkChoiceTest, FoldersDeeperThanPathMaxAreWalked) {
  TempDir dir;
  const std::string base = dir.MakeDir("deep");
  const std::string file = MakeDeepTree(base, 30);
  ASSERT_GT(file.size(), static_cast<size_t>(PATH_MAX));
  const Outcome walked = RunTool({"--format=csv", base});
  const Outcome named = RunTool({"--format=csv", file});
  const int top = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  RemoveDeepTree(top, "deep");
  close(top);
  EXPECT_EQ(walked.status, kExitOk) << walked.err;
  EXPECT_EQ(CsvPaths(walked.out), std::vector<std::string>{file});
  EXPECT_NE(walked.out.find(",3,1,1,100.0,33.3 "), std::string::npos)
      << walked.out.substr(walked.out.size() - 80);
  EXPECT_EQ(named.status, kExitOk) << named.err;
  EXPECT_EQ(CsvPaths(named.out), std::vector<std::string>{file});
}

// The measured files of a run as paths relative to `root`, sorted.
std::set<std::string> Relative(const std::vector<std::string>& paths, const std::string& root) {
  // The root must be given without a trailing slash, as one character more than its length is cut:
  // /t/repo/src/main.c under /t/repo gives src/main.c. Being a set, the result hides order and
  // duplicates.
  std::set<std::string> relative;
  for (const std::string& path : paths) relative.insert(path.substr(root.size() + 1));
  return relative;
}

// The .c files of a NUL-separated git listing.
std::set<std::string> GitCFiles(const std::string& listing) {
  std::set<std::string> files;
  std::istringstream in(listing);
  for (std::string name; std::getline(in, name, '\0');)
    if (name.ends_with(".c")) files.insert(name);
  return files;
}

// Each test gets a fresh repository of 13 .c files with nothing tracked yet. The names repeat
// build and .gen.c at several depths, so that anchored and unanchored rules give different
// results. Git's own listing can then serve as the expected answer.
class ExclusionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Capture("git --version >/dev/null 2>&1 && echo ok"))
      GTEST_SKIP() << "git is not installed";
    root = dir.MakeDir("repo");
    for (const char* file : {"a.c", "b.gen.c", "build/out.c", "src/main.c", "src/build/keep.c",
                             "src/x.gen.c", "src/tracked.gen.c", "docs/n.c", "docs/keep.c",
                             "logs/one.c", "vendor/lib/v.c", "sub.d/z.c", "deep/er/still.c"})
      dir.Write(std::string("repo/") + file, "x;\n");
    ASSERT_TRUE(Capture("cd '" + root + "' && git init -q . && echo ok"));
  }
  std::optional<std::string> Git(const std::string& args) {
    return Capture("cd '" + root + "' && git " + args);
  }
  TempDir dir;
  std::string root;
};

// Rules come from four places here: the root .gitignore, two nested ones and .git/info/exclude. By
// them six files stay: a.c, src/main.c, src/build/keep.c because /build/ is anchored to the root,
// src/tracked.gen.c because it is tracked, docs/keep.c through its negated rule, and sub.d/z.c.
TEST_F(ExclusionTest, GitignoreLeavesOutWhatGitLeavesOut) {
  dir.Write("repo/.gitignore", "*.gen.c\n/build/\nlogs\n");
  dir.Write("repo/docs/.gitignore", "*\n!keep.c\n!.gitignore\n");
  dir.Write("repo/deep/er/.gitignore", "still.c\n");
  dir.Write("repo/.git/info/exclude", "vendor/\n");
  ASSERT_TRUE(Git("add -f src/tracked.gen.c && echo ok"));  // tracked, though a rule matches it
  const std::optional<std::string> listing =
      Git("ls-files -z --cached --others --exclude-standard");
  ASSERT_TRUE(listing);
  const std::set<std::string> expected = GitCFiles(*listing);
  // These two checks show that the listing was filtered and not empty, so the comparison below
  // means something.
  EXPECT_TRUE(expected.count("src/tracked.gen.c"));
  EXPECT_FALSE(expected.count("build/out.c"));

  const Outcome o = RunTool({"--format=csv", "--gitignore", root});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(Relative(CsvPaths(o.out), root), expected);

  // From a folder inside the work tree, the same rules hold.
  const Outcome inside = RunTool({"--format=csv", "--gitignore", root + "/src"});
  // Paths are now relative to src, so the prefix of 4 characters goes: src/main.c becomes main.c.
  // Rules that decide here still lie in the parent folder.
  std::set<std::string> expectedInside;
  for (const std::string& file : expected)
    if (file.rfind("src/", 0) == 0) expectedInside.insert(file.substr(4));
  EXPECT_EQ(Relative(CsvPaths(inside.out), root + "/src"), expectedInside);

  // Without the option every file is measured, as the window measures them.
  EXPECT_EQ(CsvPaths(RunTool({"--format=csv", root}).out).size(), 13u);
}

TEST_F(ExclusionTest, ExcludePatternsMeanWhatTheyMeanToGit) {
  // The order matters, as the last matching pattern decides: src/x.gen.c is dropped by *.gen.c and
  // brought back by the final negation.
  const std::vector<std::string> patterns = {"*.gen.c", "build/", "/docs", "!src/x.gen.c"};
  std::string gitArgs = "ls-files -z --others";
  std::vector<std::string> args = {"--format=csv"};
  for (const std::string& pattern : patterns) {
    gitArgs += " --exclude='" + pattern + "'";
    args.push_back("--exclude=" + pattern);
  }
  args.push_back(root);
  const std::optional<std::string> listing = Git(gitArgs);
  ASSERT_TRUE(listing);
  const Outcome o = RunTool(args);
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(Relative(CsvPaths(o.out), root), GitCFiles(*listing));

  const Outcome dirs =
      RunTool({"--format=csv", "--exclude-dir=build", "--exclude-dir", "er", root});
  const std::set<std::string> left = Relative(CsvPaths(dirs.out), root);
  // The 13 files lose build/out.c, src/build/keep.c and deep/er/still.c, so --exclude-dir matches
  // a folder name at the root and below it. Both spellings of the option are used.
  EXPECT_EQ(left.size(), 10u);
  EXPECT_FALSE(left.count("build/out.c") || left.count("src/build/keep.c") ||
               left.count("deep/er/still.c"));
}

// --exclude needs no temporary folder, and the user's own global ignore
// file takes no part in the patterns given.
TEST_F(ExclusionTest, ExcludePatternsNeedNoTemporaryFolderAndNoUserRules) {
  dir.Write("xdg/git/ignore", "a.c\n");
  const char* tmp = getenv("TMPDIR");
  const std::string savedTmp = tmp != nullptr ? tmp : "";
  setenv("TMPDIR", (dir / "does-not-exist").c_str(), 1);
  git_libgit2_init();  // the search path is libgit2's once it is set up
  git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, (dir / "xdg/git").c_str());
  const Outcome o = RunTool({"--format=csv", "--exclude=*.gen.c", root});
  // The search path is state of the whole process; nullptr puts libgit2's default back for the
  // tests that follow.
  git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, nullptr);
  if (tmp != nullptr)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(o.status, kExitOk) << o.err;
  const std::set<std::string> left = Relative(CsvPaths(o.out), root);
  EXPECT_TRUE(left.count("a.c"));
  EXPECT_FALSE(left.count("b.gen.c"));
  EXPECT_EQ(left.size(), 10u);
}

TEST(FilesFromTest, PathsComeInTheirOrderWhateverTheirBytes) {
  TempDir dir;
  const std::vector<std::string> names = {"sp ace.c", "-dash.c", "new\nline.c", "日本語.pas",
                                          "tab\t.c"};
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(dir.Write("odd/" + name, "x;\n"));
  std::string nulList;
  // The list is written back to front, so the output can match it only if the list's own order is
  // kept.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) nulList += *it + '\0';
  dir.Write("list0", nulList);

  const Outcome o = RunTool({"--format=json", "--files-from", dir / "list0", "-0"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  // Each search starts where the last name was found, so a name out of order is missed and fails
  // the test. JSON is used because a line break in a name would split a CSV row.
  size_t at = 0;
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    // Each name appears in order, JSON-escaped.
    std::string escaped = *it;
    for (auto [from, to] : {std::pair<std::string, std::string>{"\n", "\\n"}, {"\t", "\\t"}})
      for (size_t p; (p = escaped.find(from)) != std::string::npos;) escaped.replace(p, 1, to);
    const size_t found = o.out.find("\"" + escaped + "\"", at);
    ASSERT_NE(found, std::string::npos) << escaped;
    at = found;
  }

  // One per line from standard input, after a PATH of the command line; a
  // missing one is named and the others are measured.
  std::istringstream in(paths[0] + "\n\n" + paths[3] + "\n" + dir / "none.c" + "\n");
  CliStreams streams;
  streams.in = &in;
  const Outcome lines = RunTool({"--format=csv", "--files-from=-", paths[1]}, streams);
  EXPECT_EQ(lines.status, kExitSomeUnread);
  EXPECT_EQ(CsvPaths(lines.out), (std::vector<std::string>{paths[1], paths[0], paths[3]}));
  EXPECT_NE(lines.err.find("none.c: No such file"), std::string::npos) << lines.err;

  // A list that cannot be read is named with the reason.
  for (const std::string& list : {dir / "absent", dir.MakeDir("a-folder")}) {
    const Outcome unread = RunTool({"--files-from", list});
    EXPECT_EQ(unread.status, kExitSomeUnread) << list;
    EXPECT_NE(unread.err.find("cannot read " + list + ": "), std::string::npos) << unread.err;
  }
  EXPECT_NE(RunTool({"--files-from", dir / "a-folder"}).err.find(": Is a directory"),
            std::string::npos);
  EXPECT_EQ(RunTool({"-0", paths[0]}).status, kExitUsage);
}

// A long list's skipped files are counted in one line (--verbose names
// each); a list with NUL bytes read as lines is refused with a hint.
TEST(FilesFromTest, SkippedFilesAreCountedAndNulListsRefused) {
  TempDir dir;
  std::string list;
  for (const char* name : {"a.c", "b.md", "c.md", "d.txt", "Makefile"})
    list += dir.Write(name, "x\n") + "\n";
  dir.Write("list", list);
  const Outcome counted = RunTool({"--format=csv", "--files-from", dir / "list"});
  EXPECT_EQ(counted.status, kExitOk);
  EXPECT_EQ(counted.err,
            "quorvix-cli: 4 files skipped: no extension list takes them (.md 2, (no extension) 1, "
            ".txt 1; --verbose names them)\n");
  const Outcome named = RunTool({"--format=csv", "--verbose", "--files-from", dir / "list"});
  EXPECT_EQ(std::count(named.err.begin(), named.err.end(), '\n'), 4) << named.err;
  EXPECT_NE(named.err.find("d.txt: skipped: no extension list takes .txt"), std::string::npos);
  EXPECT_EQ(RunTool({"--quiet", "--files-from", dir / "list"}).err, "");

  dir.Write("list0", dir / "a.c" + std::string(1, '\0') + dir / "b.md" + std::string(1, '\0'));
  const Outcome nul = RunTool({"--files-from", dir / "list0"});
  EXPECT_EQ(nul.status, kExitSomeUnread);
  EXPECT_NE(nul.err.find("holds NUL bytes"), std::string::npos) << nul.err;
  EXPECT_NE(nul.err.find("-0"), std::string::npos);
  EXPECT_EQ(nul.out, "");
}

// n.txt is only skipped, while missing.c cannot be read; the second is what sets the status, and
// --quiet must not hide it there.
TEST(QuietTest, QuietDropsPerFileMessagesButNotTheStatus) {
  TempDir dir;
  dir.Write("n.txt", "x\n");
  const Outcome loud = RunTool({dir / "n.txt", dir / "missing.c"});
  const Outcome quiet = RunTool({"--quiet", dir / "n.txt", dir / "missing.c"});
  EXPECT_NE(loud.err.find("skipped"), std::string::npos);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.status, kExitSomeUnread);
}

TEST(ShowSettingsTest, SaysWhichListsAreInForceAndWhereTheyCameFrom) {
  std::ostringstream out, err;
  // A saved mode of 0 is a choice and prints as c; it must not be confused with having no choice,
  // which prints as auto further down.
  ASSERT_EQ(RunCli({"--show-settings"}, out, err, SavedTargets{"h,", "", 0, {}, {}, {}}), kExitOk);
  EXPECT_NE(out.str().find("C-family list:     h,\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("from the window's saved settings ("), std::string::npos);
  EXPECT_NE(out.str().find("mode:              c\n"), std::string::npos);

  std::ostringstream ignored, err2;
  ASSERT_EQ(
      RunCli({"--show-settings", "--no-saved-settings"}, ignored, err2, SavedTargets{"h,", "", 0, {}, {}, {}}),
      kExitOk);
  EXPECT_NE(ignored.str().find("from the built-in lists"), std::string::npos) << ignored.str();
  EXPECT_NE(ignored.str().find("mode:              auto\n  from the built-in default"),
            std::string::npos);

  std::ostringstream option, err3;
  RunCli({"--show-settings", "--ext=c,", "--mode=pascal"}, option, err3, SavedTargets{});
  EXPECT_NE(option.str().find("from the options --ext and --opext"), std::string::npos);
  EXPECT_NE(option.str().find("from the option --mode"), std::string::npos);
}

}  // namespace
}  // namespace quorvix::cli
