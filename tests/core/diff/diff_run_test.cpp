// Comparing two trees: the counts agree with git's own numstat, and folders
// and git revisions of the same content give the same rows.
#include "core/diff/diff_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/diff/diff_columns.h"
#include "core/diff/renames.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

// Extensions outside these two lists give no row, and neither other languages nor rename pairing
// take part unless a test turns them on. The job count is a parameter because one test compares 1
// with 4.
DiffRunOptions Options(int jobs = 2) {
  DiffRunOptions options;
  options.targets.lang = kLangAuto;
  options.targets.cFamily = {"c", "h", "cpp"};
  options.targets.objectPascal = {"pas"};
  options.jobs = jobs;
  return options;
}

// Everything one run hands out, in the order it came. The rows are kept as given, so tests can
// check order as well as content.
struct Outcome {
  std::vector<DiffRow> rows;
  std::vector<DiffProblem> problems;
  bool complete = false;
};

// Both callbacks append to the vectors without a lock, so this relies on RunDiff calling them one
// at a time, however many jobs it uses. The row callback returns true every time. The sources are
// passed by reference and must stay alive for the run.
Outcome Compare(VersionSource& oldSide, VersionSource& newSide, const DiffRunOptions& options) {
  Outcome run;
  run.complete = RunDiff(
      oldSide, newSide, options,
      [&](const DiffRow& row) {
        run.rows.push_back(row);
        return true;
      },
      [&](const DiffProblem& problem) { run.problems.push_back(problem); });
  return run;
}

Outcome CompareFolders(const std::string& oldDir, const std::string& newDir, int jobs = 2) {
  std::string error;
  auto oldSide = OpenFolderVersion(oldDir, &error);
  auto newSide = OpenFolderVersion(newDir, &error);
  EXPECT_TRUE(oldSide && newSide) << error;
  return Compare(*oldSide, *newSide, Options(jobs));
}

std::vector<DiffRowTexts> Texts(const Outcome& run) {
  std::vector<DiffRowTexts> texts;
  for (const DiffRow& row : run.rows) texts.push_back(MakeDiffRowTexts(row));
  return texts;
}

using testing::Shell;

// git run on its own settings only: no user or system configuration.
std::string Git(const TempDir& dir, const std::string& args) {
  return Shell("cd '" + dir.path() + "' && HOME='" + dir.path() +
               "' GIT_CONFIG_NOSYSTEM=1 git -c core.autocrlf=false -c user.name=t "
               "-c user.email=t@example.com " +
               args + " 2>&1");
}

// Two generated trees: every class of line added, deleted and edited, LF
// and CR LF files, the last line edited, files added and deleted, a
// comment opened that turns code into comment, files equal, a file no
// list takes.
void MakeTrees(const TempDir& dir) {
  const char* pool[] = {
      "int x = 1;",      "// note",     "",          "/* open",  "close */", "  \t",
      "call(); /* c */", "s = \"/*\";", " * middle", "return y;"};
  const char* pascalPool[] = {"begin", "{ brace",       "}",       "(* a *)",
                              "",      "x := 'it''s';", "// line", "end;"};
  // The standard fixes the sequence of mt19937 for a seed, and plain remainders are used in place
  // of library distributions, whose results may differ between implementations. So the trees are
  // the same on each run.
  std::mt19937 random(2014);
  for (int file = 0; file < 40; ++file) {
    // Different remainders of the file number choose the traits, so they mix: number 9 is Pascal
    // (9 % 5 is 4) in sub/deep/ (9 % 4 is 1) with CR LF (9 % 3 is 0), which makes sub/deep/9.pas.
    const bool pascal = file % 5 == 4;
    const auto pick = [&] {
      return pascal ? pascalPool[random() % std::size(pascalPool)]
                    : pool[random() % std::size(pool)];
    };
    std::vector<std::string> lines(5 + random() % 40);
    for (std::string& line : lines) line = pick();
    std::vector<std::string> edited = lines;
    // Kind 0 leaves the two sides equal, 1 edits the last line, 2 opens a comment at the top, and
    // 3 to 7 make one to five random edits. A random edit may put back the same text.
    const int kind = file % 8;
    if (kind == 1) edited.back() = "last_line_edited();";
    if (kind == 2) edited.insert(edited.begin(), "/*");  // code below may become comment
    if (kind >= 3) {
      for (int edit = static_cast<int>(1 + random() % 5); edit > 0; --edit) {
        const size_t at = random() % edited.size();
        switch (random() % 3) {
          case 0:
            edited.insert(edited.begin() + static_cast<long>(at), pick());
            break;
          case 1:
            // The last remaining line is never erased, so the remainder by edited.size() above
            // never divides by zero.
            if (edited.size() > 1) edited.erase(edited.begin() + static_cast<long>(at));
            break;
          default:
            edited[at] = pick();
        }
      }
    }
    const std::string eol = file % 3 == 0 ? "\r\n" : "\n";
    std::string oldBytes, newBytes;
    for (const std::string& line : lines) oldBytes += line + eol;
    for (const std::string& line : edited) newBytes += line + eol;
    const std::string name = (file % 4 == 0   ? "sub/"
                              : file % 4 == 1 ? "sub/deep/"
                                              : "") +
                             std::to_string(file) +
                             (pascal     ? ".pas"
                              : file % 2 ? ".c"
                                         : ".h");
    // Leaving out one side of 7 and one of 13 gives a file that exists only in the new tree and
    // one only in the old, while the number of distinct names stays 40.
    if (file != 7) dir.Write("old/" + name, oldBytes);   // 7: added
    if (file != 13) dir.Write("new/" + name, newBytes);  // 13: deleted
  }
  dir.Write("old/notes.txt", "a\n");
  dir.Write("new/notes.txt", "b\n");
}

TEST(DiffRunTest, CountsAgreeWithGitNumstat) {
  TempDir dir;
  MakeTrees(dir);
  const Outcome run = CompareFolders(dir / "old", dir / "new");
  ASSERT_TRUE(run.complete);
  // 38 files are on both sides, one is added and one deleted; equal files get a row too.
  ASSERT_EQ(run.rows.size(), 40u);

  // git's added and deleted lines per file, by path below old/ or new/.
  const std::string numstat =
      Git(dir, "diff --no-index --numstat -z --no-renames -- old new | tr '\\0' '\\n'");
  // With -z and two differing names git writes the counts, the old path and the new path as three
  // fields, which tr turns into lines. Counts 3 and 1, old/sub/12.h and new/sub/12.h thus become
  // the entry sub/12.h with 3 added and 1 deleted.
  std::map<std::string, std::pair<int64_t, int64_t>> expected;
  std::vector<std::string> words;
  for (size_t pos = 0; pos < numstat.size();) {
    size_t end = numstat.find('\n', pos);
    if (end == std::string::npos) end = numstat.size();
    words.push_back(numstat.substr(pos, end - pos));
    pos = end + 1;
  }
  for (size_t i = 0; i + 2 < words.size(); i += 3) {
    long added = 0, deleted = 0;
    ASSERT_EQ(std::sscanf(words[i].c_str(), "%ld\t%ld", &added, &deleted), 2) << words[i];
    // A deleted file has /dev/null as its new path, so its name comes from the old one. The first
    // folder, old or new, is then cut off to match row.path.
    const std::string& path = words[i + 2] != "/dev/null" ? words[i + 2] : words[i + 1];
    expected[path.substr(path.find('/') + 1)] = {added, deleted};
  }
  ASSERT_GT(expected.size(), 20u) << numstat;

  int64_t reclassified = 0;
  for (const DiffRow& row : run.rows) {
    SCOPED_TRACE(row.path);
    // git counts an edited line as one deleted and one added, so changed goes into both sums. A
    // line whose text is the same but whose class moved is in the class columns, though git sees
    // no change there; taking reclassified off both sums evens this out. With 2 added, 1 deleted,
    // 3 changed and 1 reclassified over all classes the sums are 4 and 3.
    int64_t added = -row.counts.reclassified, deleted = -row.counts.reclassified;
    for (const ClassDelta& d : row.counts.classes) {
      added += d.added + d.changed;
      deleted += d.deleted + d.changed;
    }
    reclassified += row.counts.reclassified;
    // git lists only files that differ, so no entry means 0 and 0, and it must go together with
    // kUnchanged.
    const auto found = expected.find(row.path);
    const std::pair<int64_t, int64_t> git =
        found != expected.end() ? found->second : std::pair<int64_t, int64_t>{0, 0};
    EXPECT_EQ(added, git.first);
    EXPECT_EQ(deleted, git.second);
    EXPECT_EQ(row.status == DiffStatus::kUnchanged, found == expected.end());
  }
  EXPECT_GT(reclassified, 0);  // the trees do reach the reclassification
}

TEST(DiffRunTest, FoldersAndGitRevisionsGiveTheSameRows) {
  TempDir dir;
  MakeTrees(dir);
  const Outcome folders = CompareFolders(dir / "old", dir / "new");

  // The same two trees as two commits of one repository; the work tree
  // holds the second.
  dir.MakeDir("repo");
  // git rm empties the work tree before the new files are copied in; otherwise sub/deep/13.c,
  // absent from the new tree, would live on in the second commit.
  const std::string setup = Git(dir,
                                "init -q repo && cp -R old/. repo/ && git -C repo add -A && "
                                "git -C repo commit -qm old && git -C repo tag v1 && "
                                "git -C repo rm -rq . && cp -R new/. repo/ && "
                                "git -C repo add -A && git -C repo commit -qm new");
  std::string error;
  auto v1 = OpenGitVersion(dir / "repo", "v1", &error);
  ASSERT_TRUE(v1) << error << setup;
  auto head = OpenGitVersion(dir / "repo/sub", "HEAD", &error);  // found from a subfolder
  ASSERT_TRUE(head) << error;
  const Outcome revisions = Compare(*v1, *head, Options());
  EXPECT_EQ(Texts(revisions), Texts(folders));

  auto v1Again = OpenGitVersion(dir / "repo", "v1", &error);
  // An empty revision selects the work tree, which still holds the files of the second commit.
  auto workTree = OpenGitVersion(dir / "repo", "", &error);
  ASSERT_TRUE(v1Again && workTree) << error;
  const Outcome toWorkTree = Compare(*v1Again, *workTree, Options());
  EXPECT_EQ(Texts(toWorkTree), Texts(folders));
}

TEST(DiffRunTest, RowsDoNotDependOnThreads) {
  TempDir dir;
  MakeTrees(dir);
  // Order counts here too: four threads may finish files in another order than one, but the rows
  // must arrive alike.
  EXPECT_EQ(Texts(CompareFolders(dir / "old", dir / "new", 1)),
            Texts(CompareFolders(dir / "old", dir / "new", 4)));
}

TEST(DiffRunTest, BadVersionsAreRefusedWithAReason) {
  TempDir dir;
  dir.Write("file.c", "x\n");
  std::string error;
  EXPECT_EQ(OpenFolderVersion(dir / "missing", &error), nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_EQ(OpenFolderVersion(dir / "file.c", &error), nullptr);
  EXPECT_EQ(error, "not a folder");
  // The temporary folder must not lie inside some repository, as the search for one goes up
  // through the parents.
  EXPECT_EQ(OpenGitVersion(dir.path(), "HEAD", &error), nullptr);
  EXPECT_NE(error.find("not in a git repository"), std::string::npos);
  Git(dir, "init -q .");
  EXPECT_EQ(OpenGitVersion(dir.path(), "no-such-rev", &error), nullptr);
  EXPECT_EQ(error, "unknown revision: no-such-rev");
}

TEST(DiffRunTest, BinaryAndUnreadableFilesAreReportedAndTheRestGoesOn) {
  TempDir dir;
  dir.Write("old/a.c", "a;\n");
  dir.Write("new/a.c", "a;\nb;\n");
  // The length is given because the bytes hold a NUL, where a plain literal would end; that NUL is
  // what makes the file binary.
  dir.Write("old/bin.c", std::string("x\0y\n", 4));
  dir.Write("new/bin.c", std::string("x\0z\n", 4));
  dir.Write("old/locked.c", "x;\n");
  dir.Write("new/locked.c", "y;\n");
  dir.Write("old/z.c", "z;\n");
  dir.Write("new/z.c", "z;\n");
  ASSERT_EQ(chmod((dir / "new/locked.c").c_str(), 0), 0);
  // Listed, then gone before it is read: a link whose file has vanished.
  dir.Write("old/vanished.c", "v;\n");
  ASSERT_EQ(symlink((dir / "gone.c").c_str(), (dir / "new/vanished.c").c_str()), 0);
  const bool asRoot = geteuid() == 0;  // root reads it anyway
  const Outcome run = CompareFolders(dir / "old", dir / "new");
  // Problems do not end the run, as z.c still gives a row, but they leave it incomplete.
  EXPECT_FALSE(run.complete);
  std::vector<std::string> paths;
  for (const DiffRow& row : run.rows) paths.push_back(row.path);
  // Mode 0 does not stop root, so then locked.c is compared as usual and gives a row in place of a
  // problem.
  const std::vector<std::string> expected = asRoot
                                                ? std::vector<std::string>{"a.c", "locked.c", "z.c"}
                                                : std::vector<std::string>{"a.c", "z.c"};
  EXPECT_EQ(paths, expected);
  // The problems arrive in path order, bin.c, locked.c, vanished.c, so front and back are the same
  // whether or not locked.c is among them.
  ASSERT_EQ(run.problems.size(), asRoot ? 2u : 3u);
  EXPECT_EQ(run.problems.front().path, "bin.c");
  EXPECT_EQ(run.problems.front().reason, "binary file, not compared");
  EXPECT_EQ(run.problems.back().path, "vanished.c");
  EXPECT_EQ(run.problems.back().reason, "cannot read the new version: No such file or directory");
}

// A file is changed when a line is: bytes that differ where no line sees
// them leave it unchanged, its counts all in the unchanged columns.
TEST(DiffRunTest, AFileIsChangedOnlyWhenALineIs) {
  // In the first case the 0x1A byte ends the text, and only the bytes behind it differ. The two
  // blanks cases hold the same pair, with ignoreSpace as the one difference. In the last the line
  // turns from comment to code, which stays a change even with ignoreSpace.
  const struct {
    const char* name;
    std::string oldBytes, newBytes;
    bool ignoreSpace;
    DiffStatus status;
  } cases[] = {
      {"after-eof.c", "a;\n\x1a old tail", "a;\n\x1a new tail", false, DiffStatus::kUnchanged},
      {"blanks.c", "a = 1;\n", "a  =\t1;\n", true, DiffStatus::kUnchanged},
      {"blanks-counted.c", "a = 1;\n", "a  =\t1;\n", false, DiffStatus::kChanged},
      {"edited.c", "a;\n", "b;\n", true, DiffStatus::kChanged},
      {"comment-to-code.c", "/* a; */\n", "   a;   \n", true, DiffStatus::kChanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write(std::string("old/") + c.name, c.oldBytes);
    dir.Write(std::string("new/") + c.name, c.newBytes);
    std::string error;
    auto oldSide = OpenFolderVersion(dir / "old", &error);
    auto newSide = OpenFolderVersion(dir / "new", &error);
    ASSERT_TRUE(oldSide && newSide) << error;
    DiffRunOptions options = Options();
    options.line.ignoreSpace = c.ignoreSpace;
    const Outcome run = Compare(*oldSide, *newSide, options);
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].status, c.status);
    if (c.status == DiffStatus::kUnchanged) {
      EXPECT_EQ(run.rows[0].counts, CountWholeFile(run.rows[0].oldCounts, WholeFile::kUnchanged));
    }
  }
}

TEST(DiffRunTest, PathsPairInComponentOrder) {
  // Names are compared folder by folder. As plain text a.c would come before a/z.c, because a dot
  // sorts below a slash; by component, a is compared with a.c and comes first as the shorter.
  EXPECT_LT(ComparePaths("a/z.c", "a.c"), 0);
  EXPECT_LT(ComparePaths("a", "a/b"), 0);
  EXPECT_GT(ComparePaths("b", "a/b"), 0);
  EXPECT_EQ(ComparePaths("x/y", "x/y"), 0);
  TempDir dir;
  dir.Write("old/a/z.c", "1\n");
  dir.Write("old/a.c", "1\n");
  dir.Write("new/a.c", "1\n");
  dir.Write("new/a/y.c", "1\n");
  std::vector<std::string> order;
  // Equal paths must meet whatever surrounds them: a.c pairs up although each side has a different
  // file before it. The loop may use .rows of a temporary directly, since binding a member keeps
  // the whole Outcome alive.
  for (const DiffRow& row : CompareFolders(dir / "old", dir / "new").rows)
    order.push_back(row.path + ":" + DiffStatusName(row.status));
  EXPECT_EQ(order, (std::vector<std::string>{"a/y.c:added", "a/z.c:deleted", "a.c:unchanged"}));
}

}  // namespace
}  // namespace quorvix

namespace quorvix {
namespace {

// Every language is compared by the same line classes that make its B and
// C: each side's lines of each class add up to that side's counts.
TEST(DiffRunTest, OtherLanguagesClassEveryLineAsTheirCountsDo) {
  TempDir dir;
  // The pools hold lines that open or close strings and comments over several lines, so an edit
  // can change the class of lines below it. The thirty files take the five kinds in turn, six
  // each.
  const std::pair<const char*, std::vector<const char*>> kinds[] = {
      {".py", {"x = 1", "\"\"\"doc", "\"\"\"", "# c", "", "s = '#'", "def f():", "    '''d'''"}},
      {".sql", {"SELECT 1;", "-- c", "/* a", "b */", "", "x = 'it''s'"}},
      {".sh", {"echo a", "# c", "cat <<EOF", "\"x", "y\"", ""}},
      {".js", {"a = `x", "${ y }`", "// c", "/*", "*/", "b = 'c'"}},
      {"", {"#!/bin/sh", "echo", "# c", ""}},  // a #! script without extension
  };
  std::mt19937 random(5);
  for (int file = 0; file < 30; ++file) {
    const auto& [extension, pool] = kinds[file % std::size(kinds)];
    std::vector<std::string> lines;
    if (*extension == '\0') lines.push_back("#!/bin/sh");
    for (int i = 0; i < 20; ++i) lines.push_back(pool[random() % pool.size()]);
    std::vector<std::string> edited = lines;
    for (int edit = 0; edit < 4; ++edit) {
      // Position 0 is left out, which keeps the #! line of files without extension first on the
      // new side too; there it is all that tells the language.
      const size_t at = 1 + random() % (edited.size() - 1);
      if (random() % 2)
        edited.insert(edited.begin() + static_cast<long>(at), pool[random() % pool.size()]);
      else
        edited[at] = pool[random() % pool.size()];
    }
    std::string oldBytes, newBytes;
    for (const std::string& line : lines) oldBytes += line + "\n";
    for (const std::string& line : edited) newBytes += line + "\n";
    const std::string name = "f" + std::to_string(file) + extension;
    dir.Write("old/" + name, oldBytes);
    dir.Write("new/" + name, newBytes);
  }
  dir.Write("new/Makefile", "all:\n\t# c\n");
  dir.Write("old/notes.txt", "a\n");
  std::string error;
  auto oldSide = OpenFolderVersion(dir / "old", &error);
  auto newSide = OpenFolderVersion(dir / "new", &error);
  DiffRunOptions options = Options();
  options.targets.languages.enabled = true;
  const Outcome run = Compare(*oldSide, *newSide, options);
  ASSERT_TRUE(run.complete);
  EXPECT_EQ(run.rows.size(), 31u);  // the 30 files and the Makefile; no notes.txt
  int changed = 0;
  for (const DiffRow& row : run.rows) {
    SCOPED_TRACE(row.path);
    // Each line of the new side is unchanged, added or changed within its class, and each of the
    // old side unchanged, deleted or changed. With 6 unchanged, 2 added, 1 deleted and 3 changed
    // the new side has 11 such lines and the old one 10.
    const ClassDelta& b = row.counts[LineClass::kEffective];
    const ClassDelta& c = row.counts[LineClass::kComment];
    if (row.hasNew) {
      EXPECT_EQ(row.newCounts.nEffective, b.unchanged + b.added + b.changed);
      EXPECT_EQ(row.newCounts.nComment, c.unchanged + c.added + c.changed);
    }
    if (row.hasOld) {
      EXPECT_EQ(row.oldCounts.nEffective, b.unchanged + b.deleted + b.changed);
      EXPECT_EQ(row.oldCounts.nComment, c.unchanged + c.deleted + c.changed);
    }
    changed += row.status == DiffStatus::kChanged;
  }
  // An edit may replace a line by the same text, so a generated file can stay equal; more than 20
  // changed ones keep the sums above from being checked on equal files alone.
  EXPECT_GT(changed, 20);
  // With the other languages off only the lists take part: nothing here.
  auto oldAgain = OpenFolderVersion(dir / "old", &error);
  auto newAgain = OpenFolderVersion(dir / "new", &error);
  EXPECT_TRUE(Compare(*oldAgain, *newAgain, Options()).rows.empty());
}

}  // namespace
}  // namespace quorvix

namespace quorvix {
namespace {

// The work tree is what git status sees: a tracked file stays whatever the
// ignore rules say; an untracked file the rules ignore takes no part.
TEST(DiffRunTest, TheWorkTreeHoldsTrackedFilesTheIgnoreRulesName) {
  TempDir dir;
  dir.Write("r/units/a.pas", "x := 1;\n");
  dir.Write("r/gen.c", "int g;\n");
  dir.Write("r/.gitignore", "units/\ngen.c\n*.o.c\n");
  // The -f makes git take units/a.pas and gen.c although .gitignore names them. This must come
  // before the untracked files are written, or they would be added as well.
  const std::string setup = Git(dir, "init -q r && git -C r add -f . && git -C r commit -qm 1");
  dir.Write("r/units/b.pas", "y := 2;\n");  // untracked, ignored with its folder
  dir.Write("r/tmp.o.c", "int t;\n");       // untracked, ignored
  dir.Write("r/new.c", "int n;\n");         // untracked, not ignored
  std::string error;
  auto head = OpenGitVersion(dir / "r", "HEAD", &error);
  auto workTree = OpenGitVersion(dir / "r", "", &error);
  ASSERT_TRUE(head && workTree) << error << setup;
  std::vector<std::string> rows;
  for (const DiffRow& row : Compare(*head, *workTree, Options()).rows)
    rows.push_back(row.path + ":" + DiffStatusName(row.status));
  EXPECT_EQ(rows, (std::vector<std::string>{"gen.c:unchanged", "new.c:added",
                                            "units/a.pas:unchanged"}));
}

// A file whose name changes its counter, its bytes unchanged.
constexpr const char* kUnitText = "x := 1; // a\n{ c }\n";

// A tree pair with renames: one file moved unchanged, one moved and edited,
// one deleted and one added that are not alike, one moved and cut to less
// than half, one given another counter's extension.
void MakeRenamedTrees(const TempDir& dir) {
  // The body of 20 declarations is long enough that the two extra lines of renamed.c hardly lower
  // its likeness to edited.c, while cut2.c keeps only a third of the bytes of cut.c, too little to
  // pair. unit.c and unit.pas have the same bytes, but their extensions choose different counters.
  std::string body, big;
  for (int i = 0; i < 20; ++i) body += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  for (int i = 0; i < 40; ++i) big += "// line " + std::to_string(i) + "\ncall(" + std::to_string(i) + ");\n";
  dir.Write("old/src/moved.c", body);
  dir.Write("new/lib/moved.c", body);
  dir.Write("old/src/edited.c", "/* head */\n" + body);
  dir.Write("new/src/renamed.c", "/* head */\n" + body + "int extra;\n\n");
  dir.Write("old/gone.c", "int alpha;\nint beta;\n");
  dir.Write("new/fresh.c", "void other(void);\nint gamma;\n");
  dir.Write("old/cut.c", big);
  dir.Write("new/cut2.c", big.substr(0, big.size() / 3));
  dir.Write("old/same.c", "int same;\n");
  dir.Write("new/same.c", "int same;\n");
  dir.Write("old/unit.c", kUnitText);
  dir.Write("new/unit.pas", kUnitText);
}

// Writes a row as path:status and, when it has an old path, adds that after a less-than sign, as
// in lib/moved.c:renamed<src/moved.c.
std::vector<std::string> Described(const Outcome& run) {
  std::vector<std::string> rows;
  for (const DiffRow& row : run.rows) {
    std::string text = row.path + ":" + DiffStatusName(row.status);
    if (!row.oldPath.empty()) text += "<" + row.oldPath;
    rows.push_back(text);
  }
  return rows;
}

TEST(DiffRunTest, RenamesAreOneRowInFoldersAndRevisionsAlike) {
  TempDir dir;
  MakeRenamedTrees(dir);
  DiffRunOptions options = Options();
  options.renames = true;
  std::string error;
  auto oldDir = OpenFolderVersion(dir / "old", &error);
  auto newDir = OpenFolderVersion(dir / "new", &error);
  const Outcome folders = Compare(*oldDir, *newDir, options);
  const std::vector<std::string> expected = {
      "cut.c:deleted",      "cut2.c:added",       "fresh.c:added",
      "gone.c:deleted",     "lib/moved.c:renamed<src/moved.c",
      "same.c:unchanged",   "src/renamed.c:renamed<src/edited.c",
      "unit.pas:renamed<unit.c"};
  // Three pairs make three of the eight rows, and a renamed row is sorted by its new path.
  EXPECT_EQ(Described(folders), expected);
  for (const DiffRow& row : folders.rows) {
    SCOPED_TRACE(row.path);
    if (row.path == "lib/moved.c") {
      EXPECT_EQ(row.counts, CountWholeFile(row.oldCounts, WholeFile::kUnchanged));
    } else if (row.path == "src/renamed.c") {
      // Counted as a changed file: the lines added, the rest unchanged.
      EXPECT_EQ(row.counts[LineClass::kEffective].added, 1);
      EXPECT_EQ(row.counts[LineClass::kBlank].added, 1);
      // The 20 are the lines of body and the one comment is the head line; they count as unchanged
      // although the path is new.
      EXPECT_EQ(row.counts[LineClass::kEffective].unchanged, 20);
      EXPECT_EQ(row.counts[LineClass::kComment].unchanged, 1);
    } else if (row.path == "unit.pas") {
      // Each side counted by its own name's counter, the new one too.
      CStepCounter counter;
      const std::string_view text = kUnitText;
      EXPECT_EQ(row.oldCounts, counter.CountBytes(Syntax::kCFamily, text.data(), text.size()));
      EXPECT_EQ(row.newCounts, counter.CountBytes(Syntax::kObjectPascal, text.data(), text.size()));
      // The line { c } is code to the C-family counter and a comment to the Pascal one, so equal
      // bytes still give one added comment line.
      EXPECT_EQ(row.counts[LineClass::kComment].added, 1);
    }
  }

  // The same trees as two commits: git's own detection finds the same.
  dir.MakeDir("repo");
  const std::string setup = Git(dir,
                                "init -q repo && cp -R old/. repo/ && git -C repo add -A && "
                                "git -C repo commit -qm old && git -C repo tag v1 && "
                                "git -C repo rm -rq . && cp -R new/. repo/ && "
                                "git -C repo add -A && git -C repo commit -qm new");
  auto v1 = OpenGitVersion(dir / "repo", "v1", &error);
  auto head = OpenGitVersion(dir / "repo", "HEAD", &error);
  ASSERT_TRUE(v1 && head) << error << setup;
  const Outcome revisions = Compare(*v1, *head, options);
  EXPECT_EQ(Texts(revisions), Texts(folders));
  // A revision against the work tree: the lists are paired as folders are.
  auto v1Again = OpenGitVersion(dir / "repo", "v1", &error);
  auto workTree = OpenGitVersion(dir / "repo", "", &error);
  EXPECT_EQ(Texts(Compare(*v1Again, *workTree, options)), Texts(folders));

  // Without renames: a deletion and an addition, as before.
  auto oldPlain = OpenFolderVersion(dir / "old", &error);
  auto newPlain = OpenFolderVersion(dir / "new", &error);
  const Outcome plain = Compare(*oldPlain, *newPlain, Options());
  EXPECT_EQ(plain.rows.size(), 11u);
  for (const DiffRow& row : plain.rows) EXPECT_TRUE(row.oldPath.empty());
}

// Files known equal need not be read when only changes are wanted; the
// rows that changed are the same either way.
TEST(DiffRunTest, EqualFilesLeftUncountedChangeNoOtherRow) {
  TempDir dir;
  MakeTrees(dir);
  dir.MakeDir("repo");
  const std::string setup = Git(dir,
                                "init -q repo && cp -R old/. repo/ && git -C repo add -A && "
                                "git -C repo commit -qm old && git -C repo tag v1 && "
                                "git -C repo rm -rq . && cp -R new/. repo/ && "
                                "git -C repo add -A && git -C repo commit -qm new");
  DiffRunOptions lazy = Options();
  lazy.countEqual = false;
  std::string error;
  auto v1 = OpenGitVersion(dir / "repo", "v1", &error);
  auto head = OpenGitVersion(dir / "repo", "HEAD", &error);
  ASSERT_TRUE(v1 && head) << error << setup;
  // The full count from folders is the reference. Rows are then matched by index, so both runs
  // must give the same files in the same order.
  const Outcome counted = CompareFolders(dir / "old", dir / "new");
  const Outcome uncounted = Compare(*v1, *head, lazy);
  ASSERT_EQ(uncounted.rows.size(), counted.rows.size());
  int equal = 0;
  for (size_t i = 0; i < counted.rows.size(); ++i) {
    const DiffRow& row = uncounted.rows[i];
    SCOPED_TRACE(row.path);
    EXPECT_EQ(row.status, counted.rows[i].status);
    if (row.status == DiffStatus::kUnchanged && !row.counted) {
      ++equal;
      EXPECT_EQ(row.counts, DiffCounts{});
    } else {
      EXPECT_EQ(MakeDiffRowTexts(row), MakeDiffRowTexts(counted.rows[i]));
    }
  }
  // Shows that at least one file was left uncounted; without it the first branch might not have
  // been tested.
  EXPECT_GT(equal, 0);
}

TEST(DiffRunTest, SimilarityIsTheShareOfLinesBothHold) {
  // Each line is a letter and its line feed, so ten has 20 bytes. Sharing a to e gives 10 of 20,
  // or 50. With CR LF the other text has 30 bytes, and the shared 20 of 30 give 66, rounded down.
  const std::string ten = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n";
  EXPECT_EQ(ContentSimilarity(ten, ten), 100);
  EXPECT_EQ(ContentSimilarity(ten, "a\nb\nc\nd\ne\nF\nG\nH\nI\nJ\n"), 50);
  // A CR before the LF is no part of the line, but the sizes count it.
  EXPECT_EQ(ContentSimilarity(ten, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n"), 66);
  EXPECT_EQ(ContentSimilarity(ten, "a\n"), 0);  // far smaller: not even compared
}

}  // namespace
}  // namespace quorvix
