// quorvix-cli --history end to end, in-process, on repositories made by git
// itself: the totals at each commit against a count of each checked-out
// tree, the choice of points, the cache, and bad input.
#include "cli/history_cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::TempDir;

using testing::Shell;

// git on its own settings only, in `dir`; commits dated `date` (UTC).
std::string Git(const std::string& dir, const std::string& args, const std::string& date = "") {
  const std::string dates = date.empty() ? ""
                                         : "GIT_AUTHOR_DATE='" + date +
                                               " +0000' GIT_COMMITTER_DATE='" + date + " +0000' ";
  return Shell("cd '" + dir + "' && HOME='" + dir + "' GIT_CONFIG_NOSYSTEM=1 " + dates +
               "git -c user.name=t -c user.email=t@example.com -c init.defaultBranch=main "
               "-c advice.detachedHead=false " +
               args + " 2>&1");
}

std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The first-parent line c1..c6 (a commit that changes nothing counted, a
// rename, a merge, a deletion), a side commit s1 merged by c5, tags v1
// (c1), side-t (s1) and the annotated v2 (c6). Nothing is packed: every
// object is a loose file.
class HistoryCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    repo = dir.MakeDir("repo");
    Git(repo, "init -q");
    dir.Write("repo/a.c", "int a;\n// c\n\n");
    dir.Write("repo/b.pas", "begin\n{ c }\nend.\n");
    dir.Write("repo/notes.txt", "notes\n");
    Commit("c1", "2024-01-05 10:00:00");
    Git(repo, "tag v1");
    dir.Write("repo/notes.txt", "more notes\n");
    Commit("c2 notes only", "2024-01-20 10:00:00");
    Git(repo, "mv a.c src.c");
    dir.MakeDir("repo/src");
    Git(repo, "mv src.c src/a.c");
    dir.Write("repo/src/b.h", "x;\n");
    Commit("c3 moved", "2024-02-03 10:00:00");
    Git(repo, "checkout -q -b side");
    dir.Write("repo/b.pas", "begin\n{ c }\n{ d }\nend.\n");
    Commit("s1 side", "2024-02-10 10:00:00");
    Git(repo, "tag side-t");
    Git(repo, "checkout -q main");
    dir.Write("repo/src/a.c", "int a;\n// c\nint b;\n");
    Commit("c4", "2024-02-12 10:00:00");
    Git(repo, "merge -q --no-ff side -m 'c5 merge'", "2024-03-01 12:00:00");
    Git(repo, "rm -q b.pas");
    Commit("c6 gone", "2024-03-15 10:00:00");
    Git(repo, "tag -a v2 -m 'release 2'", "2024-03-15 10:00:00");
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

  void Commit(const std::string& message, const std::string& date) {
    Git(repo, "add -A");
    Git(repo, "commit -q -m '" + message + "'", date);
  }
  std::string Id(const std::string& rev) { return Trim(Git(repo, "rev-parse " + rev)); }

  Outcome History(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--history", "--repo", repo, "--no-saved-settings"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(args);
  }

  // A run's arguments and the subjects of its points, in order.
  struct SubjectCase {
    std::vector<std::string> args;
    std::vector<std::string> subjects;
  };
  // Each case, as JSON, succeeds with those points.
  void ExpectSubjects(const std::vector<SubjectCase>& cases);

  TempDir dir;
  std::string repo;
};

// The subjects of a run's JSON points, in order.
std::vector<std::string> Subjects(const Outcome& run) {
  std::vector<std::string> subjects;
  if (run.out.empty()) return subjects;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  for (const auto& point : doc.at("points")) subjects.push_back(point.at("subject"));
  return subjects;
}

void HistoryCliTest::ExpectSubjects(const std::vector<SubjectCase>& cases) {
  for (const SubjectCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--format=json");
    const Outcome run = History(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Subjects(run), c.subjects);
  }
}

TEST_F(HistoryCliTest, TotalsAtEachCommitAreThoseOfTheCheckedOutTree) {
  const Outcome run = History({"--format=json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const nlohmann::json points = nlohmann::json::parse(run.out).at("points");
  // files, A, B, C, blank of each commit, worked out by hand.
  const int64_t known[][5] = {{2, 8, 3, 2, 1},  {2, 8, 3, 2, 1},  {3, 10, 4, 2, 1},
                              {3, 10, 5, 2, 0}, {3, 11, 5, 3, 0}, {2, 6, 3, 1, 0}};
  ASSERT_EQ(points.size(), 6u) << run.out;
  for (size_t i = 0; i < points.size(); ++i) {
    const nlohmann::json& p = points[i];
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p.at("files"), known[i][0]);
    EXPECT_EQ(p.at("A"), known[i][1]);
    EXPECT_EQ(p.at("B"), known[i][2]);
    EXPECT_EQ(p.at("C"), known[i][3]);
    EXPECT_EQ(p.at("blank"), known[i][4]);
    // The same as counting the commit's tree checked out.
    const std::string tree = dir.MakeDir("tree" + std::to_string(i));
    Git(repo, "archive " + std::string(p.at("commit")) + " | tar -x -C '" + tree + "'");
    const Outcome count = RunTool({tree, "--format=json", "--no-saved-settings", "-q"});
    const nlohmann::json totals = nlohmann::json::parse(count.out).at("totals");
    for (const char* key : {"files", "A", "B", "C", "blank", "ratio_cb", "ratio_ca"})
      EXPECT_EQ(p.at(key), totals.at(key)) << key;
  }
  EXPECT_EQ(points[0].at("commit"), Id("v1"));
  EXPECT_EQ(points[0].at("tags"), nlohmann::json({"v1"}));
  EXPECT_EQ(points[0].at("date"), "2024-01-05T10:00:00+00:00");
  EXPECT_EQ(points[4].at("subject"), "c5 merge");
  EXPECT_EQ(points[5].at("tags"), nlohmann::json({"v2"}));
}

TEST_F(HistoryCliTest, PointsAreChosenByTagsCountDateAndRange) {
  ExpectSubjects({
      {{"--tags"}, {"c1", "s1 side", "c6 gone"}},
      {{"--every", "2"}, {"c1", "c3 moved", "c5 merge", "c6 gone"}},
      {{"--by-month"}, {"c2 notes only", "c4", "c6 gone"}},
      {{"--by-week"}, {"c1", "c2 notes only", "c3 moved", "c4", "c5 merge", "c6 gone"}},
      {{"--since", "2024-02-01", "--until=2024-03-01"}, {"c3 moved", "c4", "c5 merge"}},
      {{"--tags", "--since", "2024-02-01"}, {"s1 side", "c6 gone"}},
      {{"v1..v2"}, {"c2 notes only", "c3 moved", "c4", "c5 merge", "c6 gone"}},
      {{"side-t"}, {"c1", "c2 notes only", "c3 moved", "s1 side"}},
      {{"v2~2..", "--by-week"}, {"c5 merge", "c6 gone"}},
  });
}

TEST_F(HistoryCliTest, FormatsShareTheCountsWriters) {
  const Outcome csv = History({"--format=csv", "--tags", "--encoding", "cp932"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  const std::string header = "\x83\x52\x83\x7e\x83\x62\x83\x67,";  // "コミット," in code page 932
  EXPECT_EQ(csv.out.substr(0, header.size()), header);
  EXPECT_NE(csv.out.find("\r\n" + Id("v1") +
                         ",2024-01-05 10:00:00 +0000,c1,v1,2,8,3,2,1,66.7,25.0"
                         "\r\n"),
            std::string::npos)
      << csv.out;
  const Outcome md = History({"--format=md", "v1"});
  EXPECT_EQ(md.out.substr(md.out.find('\n') + 1, 8), "| :--- |");
  EXPECT_NE(md.out.find("| " + Id("v1").substr(0, 12) + " | 2024-01-05 10:00:00 +0000 | c1 | v1 |"),
            std::string::npos)
      << md.out;
  const Outcome table = History({"v2~1..v2"});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 2) << table.out;
  EXPECT_NE(table.out.find(Id("v2^{commit}").substr(0, 12) + "  2024-03-15"), std::string::npos);
  // Per syntax: a column group each in text, "by_syntax" in json.
  const Outcome bySyntax = History({"--summary", "syntax", "--format=csv", "v1"});
  EXPECT_NE(bySyntax.out.find(",c-family ファイル数,"), std::string::npos) << bySyntax.out;
  EXPECT_NE(bySyntax.out.find(",1,4,1,1,1,100.0,25.0,1,4,2,1,0,50.0,25.0\r\n"), std::string::npos)
      << bySyntax.out;
  const Outcome json = History({"--summary=syntax", "--format=json", "v1"});
  const auto syntaxes = nlohmann::json::parse(json.out).at("points")[0].at("by_syntax");
  ASSERT_EQ(syntaxes.size(), 2u);
  EXPECT_EQ(syntaxes[1].at("syntax"), "object-pascal");
  EXPECT_EQ(syntaxes[1].at("B"), 2);
}

// The count's options mean here what they mean for a count.
TEST_F(HistoryCliTest, TheCountsOptionsChooseTheFiles) {
  const auto lastFiles = [&](std::vector<std::string> extra) {
    extra.push_back("--format=json");
    const Outcome run = History(extra);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out).at("points").back().at("files").get<int>();
  };
  EXPECT_EQ(lastFiles({}), 2);
  EXPECT_EQ(lastFiles({"--exclude-dir", "src"}), 0);
  EXPECT_EQ(lastFiles({"--exclude", "*.h"}), 1);
  EXPECT_EQ(lastFiles({"--ext", "h"}), 1);
  EXPECT_EQ(lastFiles({"--gitignore"}), 2);  // every file of a revision is tracked
  EXPECT_EQ(lastFiles({"--mode", "pascal", "v1"}), 1);
}

// Reads, changes and rewrites the cache file with a valid checksum: A of
// its first entry becomes 1000.
void Poison(const std::string& path) {
  std::string bytes = testing::ReadWholeFile(path);
  ASSERT_GT(bytes.size(), 32u + 40u);
  bytes[28 + 28] = static_cast<char>(0xE8);  // 1000 = 0x3E8, little-endian
  bytes[28 + 29] = 0x03;
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4));
  for (int i = 0; i < 4; ++i)
    bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(HistoryCliTest, TheCacheGivesTheSameOutputUnderTheSameSettingsOnly) {
  const Outcome plain = History({"--format=csv"});
  const Outcome first = History({"--format=csv", "--cache"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, plain.out);
  const std::string folder = dir / "cache/quorvix";
  ASSERT_EQ(testing::EntriesIn(folder), 1u);
  const std::string file = folder + "/" + Trim(Shell("ls '" + folder + "'"));
  EXPECT_EQ(History({"--format=csv", "--cache"}).out, plain.out);

  // What the cache holds is what the run prints: it is read, not recounted.
  Poison(file);
  EXPECT_NE(History({"--format=csv", "--cache"}).out, plain.out);
  // Other settings, another key: the poisoned file is not read.
  const Outcome escapes = History({"--format=csv", "--cache", "--c-escapes"});
  EXPECT_EQ(escapes.out, History({"--format=csv", "--c-escapes"}).out);
  EXPECT_EQ(testing::EntriesIn(folder), 2u);
  // A damaged file is not trusted, and is replaced whole.
  std::string bytes = testing::ReadWholeFile(file);
  bytes[40] = static_cast<char>(bytes[40] ^ 0x55);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_EQ(History({"--format=csv", "--cache"}).out, plain.out);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, 50);
  EXPECT_EQ(History({"--format=csv", "--cache"}).out, plain.out);
  EXPECT_EQ(History({"--format=csv", "--cache"}).out, plain.out);
  EXPECT_GT(testing::ReadWholeFile(file).size(), 50u);
}

TEST_F(HistoryCliTest, BadInputIsNamedAndTheStatusIsThatOfDiff) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the message
  } cases[] = {
      {{"--history", "--repo", dir / "nowhere"},
       1,
       "quorvix-cli: not in a git repository: " + (dir / "nowhere") + "\n"},
      {{"--history", "--repo", repo, "nosuch"}, 1, "quorvix-cli: unknown revision: nosuch\n"},
      {{"--history", "--repo", repo, "v2..v2"},
       1,
       "quorvix-cli: the range v2..v2 holds no commits\n"},
      {{"--history", "--repo", repo, "a...b"}, 1, "quorvix-cli: a range is REV or FROM..TO"},
      {{"--history", "--repo", repo, "--since", "2030-01-01"},
       1,
       "quorvix-cli: no commit of the range HEAD is chosen\n"},
      {{"--history", "--tags", "--every", "2"}, 2, "quorvix-cli: --tags, --every, --by-month"},
      {{"--history", "--every", "0"}, 2, "quorvix-cli: --every takes a number of 1 or more"},
      {{"--history", "--since", "2024-02-31"}, 2, "quorvix-cli: --since takes a date"},
      // What means nothing for a history: lists of files and rows, and how
      // a row's path is shown.
      {{"--history", "--save-list", dir / "l.qvl"},
       2,
       "quorvix-cli: --save-list does not go with --history\n"},
      {{"--history", "--read-list", dir / "l.qvl"},
       2,
       "quorvix-cli: --read-list does not go with --history\n"},
      {{"--history", "--files-from", "-"},
       2,
       "quorvix-cli: --files-from does not go with --history\n"},
      {{"--history", "--files-from", "-", "-0"}, 2, "quorvix-cli: --files-from does not go"},
      {{"--history", "--no-rows"}, 2, "quorvix-cli: --no-rows does not go with --history\n"},
      {{"--history", "--absolute-paths"},
       2,
       "quorvix-cli: --absolute-paths does not go with --history\n"},
      {{"--history", "-v"}, 2, "quorvix-cli: --verbose does not go with --history\n"},
      {{"--history", "--list-languages"},
       2,
       "quorvix-cli: --list-languages does not go with --history\n"},
      {{"--history", "--sort", "path"},
       2,
       "quorvix-cli: --sort takes A, B, C, ratio_cb or ratio_ca with --history (a point has "
       "no path), not 'path'\n"},
      {{"--history", "--sort=D"},
       2,
       "quorvix-cli: --sort takes A, B, C, ratio_cb or ratio_ca with --history, not 'D'\n"},
      {{"--history", "--jobs", "0"}, 2, "quorvix-cli: --jobs takes a number from 1 to 256"},
      {{"--history", "--min-ratio", "-1"}, 2, "quorvix-cli: --min-ratio takes a percentage"},
      {{"--history", "--summary", "folder:x"}, 2, "quorvix-cli: --summary takes syntax, ext"},
      {{"--history", "a", "b"}, 2, "quorvix-cli: --history takes one RANGE"},
      {{"--history", "--ext", ".c"}, 2, "quorvix-cli: --ext takes extensions without a dot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Outcome run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(run.out, "");
  }
  Git(dir.MakeDir("empty"), "init -q");
  EXPECT_EQ(RunTool({"--history", "--repo", dir / "empty"}).err,
            "quorvix-cli: the repository has no commits yet\n");
}

// A shallow clone's line ends at its boundary: the commits after it are
// counted, and the message says where it stopped.
TEST_F(HistoryCliTest, AShallowHistoryStopsAtItsBoundary) {
  Git(dir.path(), "clone -q --depth 3 file://" + repo + " shallow");
  const Outcome run = RunTool({"--history", "--repo", dir / "shallow", "--format=json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Subjects(run), (std::vector<std::string>{"c4", "c5 merge", "c6 gone"}));
  EXPECT_EQ(run.err, "quorvix-cli: the history is shallow: it ends at commit " + Id("v2~2") +
                         ", whose parent is not in the repository; counted from there on\n");
}

// An object that cannot be read ends the history there, naming it; the
// points before it stand.
TEST_F(HistoryCliTest, ACorruptObjectKeepsThePointsBeforeIt) {
  const std::string blob = Id("v2~2:src/a.c");  // c4's new src/a.c
  const std::string object = repo + "/.git/objects/" + blob.substr(0, 2) + "/" + blob.substr(2);
  chmod(object.c_str(), 0644);
  const std::string bytes = testing::ReadWholeFile(object);
  ASSERT_FALSE(bytes.empty());
  std::ofstream(object, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  const Outcome run = History({"--format=json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Subjects(run), (std::vector<std::string>{"c1", "c2 notes only", "c3 moved"}));
  const std::string named = "quorvix-cli: the repository is damaged: blob " + blob + " (src/a.c)";
  EXPECT_EQ(run.err.substr(0, named.size()), named) << run.err;
  EXPECT_NE(run.err.find("is corrupt"), std::string::npos) << run.err;
}

TEST_F(HistoryCliTest, SortAndReverseOrderThePointsByTheirTotals) {
  ExpectSubjects({
      // A 8 8 10 10 11 6, B 3 3 4 5 5 3, C 2 2 2 2 3 1: ties keep the commit
      // order, with -r too.
      {{"--sort", "A"}, {"c6 gone", "c1", "c2 notes only", "c3 moved", "c4", "c5 merge"}},
      {{"--sort", "A", "-r"}, {"c5 merge", "c3 moved", "c4", "c1", "c2 notes only", "c6 gone"}},
      {{"--sort=B"}, {"c1", "c2 notes only", "c6 gone", "c3 moved", "c4", "c5 merge"}},
      {{"--sort", "C", "--reverse"}, {"c5 merge", "c1", "c2 notes only", "c3 moved", "c4", "c6 gone"}},
      // C÷B 66.7 66.7 50.0 40.0 60.0 33.3; C÷A 25.0 25.0 20.0 20.0 27.3 16.7.
      {{"--sort", "ratio_cb"}, {"c6 gone", "c4", "c3 moved", "c5 merge", "c1", "c2 notes only"}},
      {{"--sort", "ratio_ca"}, {"c6 gone", "c3 moved", "c4", "c1", "c2 notes only", "c5 merge"}},
      // -r alone: the newest first.
      {{"-r"}, {"c6 gone", "c5 merge", "c4", "c3 moved", "c2 notes only", "c1"}},
      {{"-r", "v1..v2~3"}, {"c3 moved", "c2 notes only"}},
      {{"-r", "--tags"}, {"c6 gone", "s1 side", "c1"}},
      // 計測不能 (c6 has no Pascal file) after every number, either way.
      {{"--mode", "pascal", "--sort", "ratio_cb"},
       {"c1", "c2 notes only", "c3 moved", "c4", "c5 merge", "c6 gone"}},
      {{"--mode", "pascal", "--sort", "ratio_cb", "-r"},
       {"c5 merge", "c1", "c2 notes only", "c3 moved", "c4", "c6 gone"}},
  });
  // The table's last row, whichever point it is, is the line under the body;
  // csv keeps the same order.
  const struct {
    std::vector<std::string> args;
    std::string first, last;  // revisions
  } tables[] = {
      {{}, "v1", "v2^{commit}"},
      {{"-r"}, "v2^{commit}", "v1"},
      {{"--sort", "A", "-r"}, "v2~1", "v2^{commit}"},
      {{"--sort", "ratio_cb", "--summary", "syntax"}, "v2^{commit}", "v2~4"},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(::testing::PrintToString(t.args));
    const Outcome table = History(t.args);
    EXPECT_EQ(table.status, 0) << table.err;
    const size_t second = table.out.find('\n') + 1;
    EXPECT_EQ(table.out.substr(second, 12), Id(t.first).substr(0, 12)) << table.out;
    const size_t lastLine = table.out.rfind('\n', table.out.size() - 2) + 1;
    EXPECT_EQ(table.out.substr(lastLine, 12), Id(t.last).substr(0, 12)) << table.out;
    std::vector<std::string> csvArgs = t.args;
    csvArgs.push_back("--format=csv");
    const std::string csv = History(csvArgs).out;
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, 40), Id(t.first));
    EXPECT_EQ(csv.substr(csv.rfind("\r\n", csv.size() - 3) + 2, 40), Id(t.last));
  }
}

// --min-ratio judges the newest point's tree as a count of that tree is
// judged, in the same words, whatever order the points are shown in.
TEST_F(HistoryCliTest, MinRatioJudgesTheNewestPointAsACountJudgesItsTree) {
  const std::string head = dir.MakeDir("head");
  Git(repo, "archive HEAD | tar -x -C '" + head + "'");
  const struct {
    std::vector<std::string> args;  // the newest point's tree: HEAD's unless named
    int status;
  } cases[] = {
      {{"--min-ratio", "30"}, 0},  // C÷B 33.3
      {{"--min-ratio", "33.3"}, 0},
      {{"--min-ratio", "33.4"}, 3},
      {{"--min-ratio=40", "--sort", "ratio_cb", "-r"}, 3},
      {{"--min-ratio=40", "-r"}, 3},
      {{"--min-ratio", "0", "--mode", "pascal"}, 3},  // no code lines: cannot be computed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--format=csv");
    const Outcome run = History(args);
    EXPECT_EQ(run.status, c.status);
    std::vector<std::string> countArgs = {head, "--no-saved-settings", "-q", "--format=csv"};
    for (const std::string& arg : c.args)
      if (arg != "--sort" && arg != "ratio_cb" && arg != "-r") countArgs.push_back(arg);
    const Outcome count = RunTool(countArgs);
    EXPECT_EQ(count.status, c.status);
    EXPECT_EQ(run.err, count.err);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 7);  // every point printed
  }
  EXPECT_EQ(History({"--min-ratio", "40", "v1"}).status, 0);  // c1: 66.7
  // A history that ends early is status 1, which comes before 3.
  Git(dir.path(), "clone -q --depth 2 file://" + repo + " shallow");
  const Outcome shallow =
      RunTool({"--history", "--repo", dir / "shallow", "--min-ratio", "90", "--format=csv"});
  EXPECT_EQ(shallow.status, 1);
  EXPECT_NE(shallow.err.find("is below the minimum 90%"), std::string::npos) << shallow.err;
}

TEST_F(HistoryCliTest, ShowSettingsPrintsWhatACountPrints) {
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--ext", "c,h", "--mode", "c", "--languages", "python"}}) {
    std::vector<std::string> count = {"--show-settings", "--no-saved-settings"};
    count.insert(count.end(), extra.begin(), extra.end());
    std::vector<std::string> history = {"--history", "--repo", dir / "nowhere", "--summary=ext"};
    history.insert(history.end(), count.begin(), count.end());
    const Outcome shown = RunTool(history);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out, RunTool(count).out);
    EXPECT_NE(shown.out.find("mode:"), std::string::npos);
  }
}

TEST_F(HistoryCliTest, ExtensionAndFolderGroupsAreColumnGroupsByName) {
  // v1: a.c and b.pas at the root, as --summary syntax's c-family and
  // object-pascal.
  const Outcome byExt = History({"--summary", "ext", "--format=csv", "v1"});
  EXPECT_EQ(byExt.status, 0) << byExt.err;
  EXPECT_NE(byExt.out.find(",.c ファイル数,"), std::string::npos) << byExt.out;
  EXPECT_NE(byExt.out.find(",.pas コメント含有率(%)=C÷A\r\n"), std::string::npos) << byExt.out;
  EXPECT_NE(byExt.out.find(",1,4,1,1,1,100.0,25.0,1,4,2,1,0,50.0,25.0\r\n"), std::string::npos)
      << byExt.out;
  // The root's group, then src's, zero where a group holds no file.
  const Outcome byFolder = History({"--summary", "folder", "--format=md", "v2"});
  const std::string header = byFolder.out.substr(0, byFolder.out.find('\n'));
  EXPECT_NE(header.find("| . ファイル数 |"), std::string::npos) << header;
  EXPECT_LT(header.find(". コメント含有率(%)=C÷A"), header.find("src ファイル数"));
  EXPECT_NE(byFolder.out.find("| c1 | v1 | 2 | 8 | 3 | 2 | 1 | 66.7 | 25.0 | 2 | 8 | 3 | 2 | 1 | "
                              "66.7 | 25.0 | 0 | 0 | 0 | 0 | 0 | 計測不能 | 計測不能 |"),
            std::string::npos)
      << byFolder.out;
  EXPECT_NE(byFolder.out.find("| c6 gone | v2 | 2 | 6 | 3 | 1 | 0 | 33.3 | 16.7 | 0 | 0 | 0 | 0 | "
                              "0 | 計測不能 | 計測不能 | 2 | 6 | 3 | 1 | 0 | 33.3 | 16.7 |"),
            std::string::npos)
      << byFolder.out;
  const nlohmann::json points =
      nlohmann::json::parse(History({"--summary=folder:0", "--format=json"}).out).at("points");
  for (const auto& point : points) {
    ASSERT_EQ(point.at("by_folder").size(), 1u) << point.dump();
    EXPECT_EQ(point.at("by_folder")[0].at("folder"), ".");
    EXPECT_EQ(point.at("by_folder")[0].at("files"), point.at("files"));
  }
}

// A folder's name is a path's: escaped in a table on a terminal, and its
// exact bytes in json when it is not UTF-8.
TEST(HistoryGroupNamesTest, AFolderIsNamedAsAPathIsNamed) {
  TempDir dir;
  const std::string repo = dir.MakeDir("repo");
  Git(repo, "init -q");
  dir.Write("repo/e\x1bx/a.c", "int a;\n");
  dir.Write("repo/b\xff/b.c", "int b;\n");
  Git(repo, "add -A");
  Git(repo, "commit -q -m one");
  CliStreams terminal;
  terminal.outIsTerminal = true;
  const std::vector<std::string> args = {"--history", "--repo", repo, "--no-saved-settings",
                                         "--summary=folder"};
  const Outcome table = RunTool(args, terminal);
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("  e\\ex ファイル数"), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  std::vector<std::string> json = args;
  json.push_back("--format=json");
  const nlohmann::json groups =
      nlohmann::json::parse(RunTool(json).out).at("points")[0].at("by_folder");
  ASSERT_EQ(groups.size(), 2u) << groups.dump();
  EXPECT_EQ(groups[0].at("folder"), "b\xEF\xBF\xBD");  // U+FFFD
  EXPECT_EQ(groups[0].at("folder_base64"), "Yv8=");
  EXPECT_EQ(groups[1].at("folder"), "e\x1bx");
  EXPECT_FALSE(groups[1].contains("folder_base64"));
}

// A history generated for its size: 48 files in nested folders at its first
// commit (a batch large enough for the counting threads to be woken), then
// commits that change, add, copy, move and delete files and folders; among
// them a file that only its #! line places and extensions in capitals.
class GeneratedHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    repo = dir.MakeDir("repo");
    Git(repo, "init -q");
    for (int i = 0; i < 48; ++i) Source(Folder(i) + "f" + std::to_string(i) + Ext(i), i);
    dir.Write("repo/tools/run", "#!/usr/bin/env python3\n# run it\nprint(1)\n\n");
    dir.Write("repo/notes.txt", "not counted\n");
    Commit();
    for (int i = 0; i < 48; i += 5) Source(Folder(i) + "f" + std::to_string(i) + Ext(i), i + 100);
    Source("src/new/x.cpp", 7);
    Commit();
    Git(repo, "mv src/core/deep src/moved");
    Git(repo, "mv src/f1.h src/f1.HPP");
    Commit();
    Git(repo, "rm -r -q lib");
    dir.Write("repo/tools/run", "#!/usr/bin/env python3\n# run it\n# twice\nprint(2)\n");
    Commit();
    // A copy: the same blob at another path, in another folder.
    dir.Write("repo/doc/copy.c", testing::ReadWholeFile(repo + "/src/f1.HPP"));
    Source("f0.c", 300);
    Commit();
    for (int i = 2; i < 48; i += 3) Source(Folder(i) + "f" + std::to_string(i) + Ext(i), i + 200);
    Commit();
    Git(repo, "rm -r -q src");
    Commit();
  }

  static std::string Folder(int i) {
    static const char* const kFolders[] = {"", "src/", "src/core/", "src/core/deep/", "lib/", "doc/"};
    return kFolders[i % 6];
  }
  static std::string Ext(int i) {
    static const char* const kExts[] = {".c", ".h", ".C", ".cpp", ".pas", ".py", ".Pas"};
    return kExts[(i / 6 + i) % 7];
  }
  // A source of a few lines of code, comments and blanks chosen by `seed`,
  // in the comment form of its extension.
  void Source(const std::string& path, int seed) {
    const std::string ext = path.substr(path.rfind('.'));
    const std::string comment = ext == ".py"                    ? "# note"
                                : ext == ".pas" || ext == ".Pas" ? "{ note }"
                                                                 : "/* note */";
    std::string text;
    for (int line = 0; line < 3 + seed % 9; ++line) {
      const int kind = (seed * 7 + line * 3) % 5;
      text += kind == 0 ? comment : kind == 1 ? "" : "x = " + std::to_string(seed + line) + ";";
      text += '\n';
    }
    dir.Write("repo/" + path, text);
  }
  void Commit() {
    Git(repo, "add -A");
    const std::string date = "2024-01-0" + std::to_string(++m_commits) + " 10:00:00";
    Git(repo, "commit -q -m 'commit " + std::to_string(m_commits) + "'", date);
  }

  Outcome History(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--history", "--repo", repo, "--no-saved-settings",
                                     "--languages", "all"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(args);
  }

  TempDir dir;
  std::string repo;
  int m_commits = 0;
};

// Each point's groups are those of a count of its tree checked out, with
// the same --summary: the same names (a folder relative to the root, "."
// for the root itself) and the same totals.
TEST_F(GeneratedHistoryTest, GroupTotalsAreThoseOfCountingEachCheckedOutTree) {
  std::map<std::string, std::string> trees;  // by commit
  for (const std::string kind : {"syntax", "ext", "folder", "folder:0", "folder:1", "folder:2"}) {
    SCOPED_TRACE(kind);
    const Outcome run = History({"--format=json", "--summary", kind});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string field = kind.substr(0, kind.find(':'));
    const nlohmann::json points = nlohmann::json::parse(run.out).at("points");
    ASSERT_EQ(points.size(), 7u);
    for (const nlohmann::json& point : points) {
      const std::string commit = point.at("commit");
      SCOPED_TRACE(point.at("subject").get<std::string>());
      std::string& tree = trees[commit];
      if (tree.empty()) {
        tree = dir.MakeDir("trees/" + commit);
        Git(repo, "archive " + commit + " | tar -x -C '" + tree + "'");
      }
      const Outcome count = RunTool({tree, "--no-saved-settings", "--languages", "all", "-q",
                                     "--format=json", "--summary", kind});
      ASSERT_EQ(count.status, 0) << count.err;
      std::map<std::string, nlohmann::json> expected;
      const nlohmann::json counted = nlohmann::json::parse(count.out);
      for (const nlohmann::json& group : counted.at("summary")) {
        std::string name = group.at("group");
        if (field == "folder") {
          ASSERT_EQ(name.rfind(tree, 0), 0u) << name;
          name = name == tree ? "." : name.substr(tree.size() + 1);
        }
        expected[name] = group;
      }
      std::vector<std::string> names;
      for (const nlohmann::json& group : point.at("by_" + field)) {
        const std::string name = group.at(field);
        names.push_back(name);
        ASSERT_TRUE(expected.count(name)) << name;
        for (const char* key : {"files", "A", "B", "C", "blank", "ratio_cb", "ratio_ca"})
          EXPECT_EQ(group.at(key), expected[name].at(key)) << name << " " << key;
        expected.erase(name);
      }
      EXPECT_TRUE(expected.empty()) << "groups not in the point: " << expected.begin()->first;
      if (field != "syntax") {
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
      }
    }
  }
}

TEST_F(GeneratedHistoryTest, TheOutputNeverDependsOnTheJobs) {
  const std::vector<std::vector<std::string>> cases = {
      {"--format=csv"},
      {"--format=json", "--summary=folder:1"},
      {"--summary=syntax", "--sort", "B", "-r"},
      {"--format=md", "--summary=ext", "--every", "3"},
      {"--format=json", "--summary=folder", "--cache"},
  };
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  const auto same = [&](std::vector<std::string> args, int status) {
    const bool printed = status == 0;
    SCOPED_TRACE(::testing::PrintToString(args));
    args.insert(args.end(), {"--jobs", "1"});
    const Outcome one = History(args);
    args.back() = "3";
    const Outcome three = History(args);
    EXPECT_EQ(one.status, status) << one.err;
    EXPECT_EQ(three.status, one.status);
    EXPECT_EQ(three.out, one.out);
    EXPECT_EQ(three.err, one.err);
    EXPECT_EQ(one.out.empty(), !printed);
    return one;
  };
  for (const std::vector<std::string>& args : cases) same(args, 0);
  unsetenv("XDG_CACHE_HOME");

  // Two blobs of the first commit cannot be read: the one the totals reach
  // first is named, as when one thread counts, and no point is made.
  for (const std::string path : {"src/core/f2.C", "doc/f5.py"}) {
    const std::string blob = Trim(Git(repo, "rev-parse HEAD~6:" + path));
    const std::string object = repo + "/.git/objects/" + blob.substr(0, 2) + "/" + blob.substr(2);
    chmod(object.c_str(), 0644);
    const std::string bytes = testing::ReadWholeFile(object);
    ASSERT_FALSE(bytes.empty()) << path;
    std::ofstream(object, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  }
  const Outcome damaged = same({"--format=json"}, 1);
  EXPECT_NE(damaged.err.find("(doc/f5.py) cannot be read"), std::string::npos) << damaged.err;
}

TEST(HistoryHelpTest, HelpListsItsOwnOptions) {
  const Outcome run = RunTool({"--history", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, HistoryUsage());
}

}  // namespace
}  // namespace quorvix::cli
