// quorvix-cli --history end to end, in-process, on repositories made by git
// itself: the totals at each commit against a count of each checked-out
// tree, the choice of points, the cache, and bad input.
#include "cli/history_cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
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
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> subjects;
  } cases[] = {
      {{"--tags"}, {"c1", "s1 side", "c6 gone"}},
      {{"--every", "2"}, {"c1", "c3 moved", "c5 merge", "c6 gone"}},
      {{"--by-month"}, {"c2 notes only", "c4", "c6 gone"}},
      {{"--by-week"}, {"c1", "c2 notes only", "c3 moved", "c4", "c5 merge", "c6 gone"}},
      {{"--since", "2024-02-01", "--until=2024-03-01"}, {"c3 moved", "c4", "c5 merge"}},
      {{"--tags", "--since", "2024-02-01"}, {"s1 side", "c6 gone"}},
      {{"v1..v2"}, {"c2 notes only", "c3 moved", "c4", "c5 merge", "c6 gone"}},
      {{"side-t"}, {"c1", "c2 notes only", "c3 moved", "s1 side"}},
      {{"v2~2..", "--by-week"}, {"c5 merge", "c6 gone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--format=json");
    const Outcome run = History(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Subjects(run), c.subjects);
  }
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
      {{"--history", "--sort", "A"}, 2, "quorvix-cli: --sort does not go with --history\n"},
      {{"--history", "--summary", "ext"},
       2,
       "quorvix-cli: --history takes --summary syntax only\n"},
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

TEST(HistoryHelpTest, HelpListsItsOwnOptions) {
  const Outcome run = RunTool({"--history", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, HistoryUsage());
}

}  // namespace
}  // namespace quorvix::cli
