// quorvix-cli end to end, in-process: what it prints for a fixture tree.
#include "cli/run_cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"
#include "core/measure/dispatch.h"
#include "core/measure/folder_walk.h"
#include "core/measure/step_counter.h"
#include "run_tool.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::TempDir;

// A small tree with both syntaxes, unlisted files, a name needing CSV
// quotes and a Japanese name.
class RunCliTest : public ::testing::Test {
 protected:
  // Eight files of which six are measured: .txt and a name without extension are in neither
  // default list. d.CPP tests an extension in capitals and a // inside a string, and 機能.h a name
  // that needs converting for cp932.
  void SetUp() override {
    dir.Write("tree/a.c", "int a; // c\n\n/* x */\n");
    dir.Write("tree/b.pas", "begin\n{ c }\nend.\n");
    dir.Write("tree/notes.txt", "x\n");
    dir.Write("tree/Makefile", "all:\n");
    dir.Write("tree/with,comma.c", "x\n");
    dir.Write("tree/sub/d.CPP", "\"//\"\n");
    dir.Write("tree/sub/機能.h", "// 機能\n");
    dir.Write("tree/sub/deeper/e.pp", "(* *)\n");
    root = dir / "tree";
  }

  // The rows the core makes for `folder`, measured one by one.
  std::vector<RowTexts> CoreRows(const std::string& folder) {
    // The expected rows come straight from the core functions, without going through RunCli, so a
    // mistake in the tool's own wiring cannot hide by appearing on both sides.
    std::vector<RowTexts> rows;
    const ExtList c = DefaultCFamilyList(), pascal = DefaultObjectPascalList();
    WalkFolder(folder, [&](const std::string& path) {
      Dispatch d = DispatchPath(path, kLangAuto, c, pascal);
      // A file of any other kind adds no row, but the callback still returns true so that the walk
      // goes on to the next one.
      if (d != Dispatch::kCFamily && d != Dispatch::kObjectPascal) return true;
      Measurement m;
      m.m_strPath = path;
      StepCounts counts;
      CStepCounter counter;
      // EXPECT, because an ASSERT returns without a value and would not compile in a lambda that
      // returns bool. Count also fills the file status, so it has to run before MakeRowTexts turns
      // the measurement into text.
      EXPECT_EQ(counter.Count(d == Dispatch::kCFamily ? Syntax::kCFamily : Syntax::kObjectPascal,
                              path, &m.m_fileStatus, &counts),
                0);
      m.m_nAllSteps = counts.nAll;
      m.m_nEffectiveSteps = counts.nEffective;
      m.m_nCommentLines = counts.nComment;
      rows.push_back(MakeRowTexts(m));
      return true;
    });
    return rows;
  }

  TempDir dir;
  std::string root;
};

TEST_F(RunCliTest, CsvIsByteForByteTheCoreExport) {
  std::vector<RowTexts> rows = CoreRows(root);
  // Guards against a walk that finds nothing, where two exports without rows would match.
  ASSERT_EQ(rows.size(), 6u);

  Outcome utf8 = RunTool({"--format", "csv", root});
  EXPECT_EQ(utf8.status, kExitOk) << utf8.err;
  EXPECT_EQ(utf8.out, MakeCsvUtf8Text(rows));

  Outcome cp932 = RunTool({"--format=csv", "--encoding=cp932", root});
  EXPECT_EQ(cp932.status, kExitOk);
  CsvFile file = MakeCsvFile(rows);
  // The core chooses the encoding itself; this confirms that the fixture's names all fit cp932,
  // without which the byte comparison below would set two different encodings against each other.
  EXPECT_EQ(file.encoding, CsvEncoding::kCp932);
  EXPECT_EQ(cp932.out, file.bytes);
}

TEST_F(RunCliTest, RowsFollowTheArgumentsAndKeepThePathAsGiven) {
  // The order is deliberately not alphabetical, and the unlisted notes.txt in the middle must
  // vanish without leaving a gap.
  Outcome o = RunTool({"--format", "csv", root + "/sub/d.CPP", root + "/notes.txt", root + "/a.c"});
  EXPECT_EQ(o.status, kExitOk);
  std::istringstream lines(o.out);
  std::string header, first, second, rest;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  // With two rows this read fails at the end of the text and leaves rest empty; a third row would
  // land in it.
  std::getline(lines, rest);
  EXPECT_EQ(first.rfind(root + "/sub/d.CPP,", 0), 0u) << first;
  EXPECT_EQ(second.rfind(root + "/a.c,", 0), 0u) << second;
  EXPECT_TRUE(rest.empty());
}

TEST_F(RunCliTest, OutputDoesNotDependOnTheNumberOfThreads) {
  for (int i = 0; i < 150; ++i) {
    // File sizes grow from 0 to 149 * 37 = 5513 letters, so with several threads the work can
    // finish in a different order from the one in which it was handed out.
    std::string name = "tree/many/f" + std::to_string(i);
    dir.Write(name + (i % 2 ? ".c" : ".pas"),
              std::string(static_cast<size_t>(i * 37), 'x') + "\n{x}\n");
  }
  dir.Write("tree/many/zz.c", "");
  for (const char* format : {"csv", "table"}) {
    // a.c is both walked and named, and the last path does not exist, so a repeated file and an
    // error message must keep their places too.
    Outcome one =
        RunTool({"--jobs", "1", "--format", format, root, root + "/a.c", "/nonexistent/q.c"});
    Outcome two =
        RunTool({"--jobs", "2", "--format", format, root, root + "/a.c", "/nonexistent/q.c"});
    Outcome eight =
        RunTool({"--jobs", "8", "--format", format, root, root + "/a.c", "/nonexistent/q.c"});
    EXPECT_EQ(one.out, two.out) << format;
    EXPECT_EQ(one.out, eight.out) << format;
    EXPECT_EQ(one.err, two.err);
    EXPECT_EQ(one.status, kExitSomeUnread);
  }
}

TEST_F(RunCliTest, ExitStatuses) {
  // An empty errorMentions asks for nothing, since searching for an empty string succeeds at
  // position 0.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* errorMentions;
  } cases[] = {
      {{root}, kExitOk, ""},
      // Not measured: no row, no failure, one line saying why.
      {{root + "/notes.txt"}, kExitOk, "notes.txt: skipped: no extension list takes .txt\n"},
      {{root + "/missing.c", root + "/a.c"}, kExitSomeUnread, "missing.c: No such file"},
      // A named folder is walked whatever its name.
      {{root + "/sub/folder.c"}, kExitOk, ""},
      {{root + "/nowhere"}, kExitSomeUnread, "nowhere: No such file"},
      {{root + "/Makefile"}, kExitOk, "Makefile: skipped: no extension list takes a name"},
      {{"--mode", "x", root}, kExitUsage, "--mode"},
      {{}, kExitUsage, "no PATH"},
  };
  // Made before any case runs. It holds no files, so walking it succeeds with nothing to count,
  // whereas treating it as a C source would fail to read it.
  dir.MakeDir("tree/sub/folder.c");
  for (const auto& c : cases) {
    Outcome o = RunTool(c.args);
    EXPECT_EQ(o.status, c.status) << ::testing::PrintToString(c.args) << o.err;
    EXPECT_NE(o.err.find(c.errorMentions), std::string::npos) << o.err;
  }
}

TEST_F(RunCliTest, ModeAndListsChooseTheFiles) {
  auto rowCount = [](const Outcome& o) {
    // Each row ends in one \n and no fixture name contains one, so counting them counts rows.
    return std::count(o.out.begin(), o.out.end(), '\n') - 1;  // minus the header
  };
  EXPECT_EQ(rowCount(RunTool({"--format=csv", root})), 6);
  // The four are a.c, with,comma.c, d.CPP and 機能.h; with --ext=c,h below, d.CPP drops out and
  // three remain.
  EXPECT_EQ(rowCount(RunTool({"--format=csv", "--mode=c", root})), 4);
  EXPECT_EQ(rowCount(RunTool({"--format=csv", "--mode=pascal", root})), 2);
  EXPECT_EQ(rowCount(RunTool({"--format=csv", "--mode=vbscript", root})), 0);
  EXPECT_EQ(rowCount(RunTool({"--format=csv", "--ext=txt,", root})), 1);
  // The last comma may be left out; it measured only the first entry.
  EXPECT_EQ(rowCount(RunTool({"--format=csv", "--mode=c", "--ext=c,h", root})), 3);
  // List entries are written without the dot.
  EXPECT_EQ(RunTool({"--format=csv", "--ext=.c", root}).status, kExitUsage);
  // Saved settings apply when the command line gives none: the C list is cut to "h," and the mode
  // is C, leaving 機能.h alone.
  EXPECT_EQ(rowCount(RunTool({"--format=csv", root}, SavedTargets{"h,", "", kLangCFamily, {}, {}, {}})), 1);
}

TEST_F(RunCliTest, TableEndsWithTotals) {
  Outcome o = RunTool({root + "/a.c", root + "/b.pas"});
  ASSERT_EQ(o.status, kExitOk);
  std::vector<std::string> lines;
  std::istringstream in(o.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("ファイル名", 0), 0u);
  // a.c: A=4 B=1 C=1; b.pas: A=4 B=2 C=1.
  EXPECT_EQ(lines[3].rfind("ファイル数 計 = 2", 0), 0u) << lines[3];
  // A is 4+4 = 8, B is 1+2 = 3 and C is 1+1 = 2. The ratios come from these sums, 2/3 = 66.7 and
  // 2/8 = 25.0; averaging the files' own C/B of 100 and 50 would give 75. The spaces around 8 and
  // 3 keep them from matching inside a longer number.
  EXPECT_NE(lines[3].find("  8  "), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("  3  "), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("66.7"), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("25.0"), std::string::npos) << lines[3];
}

// A stream that fails once `room` bytes are written, as a closed pipe does.
class ClosingBuffer : public std::streambuf {
 public:
  explicit ClosingBuffer(size_t room) : m_room(room) {}

 protected:
  // No buffer area is set up, so every character arrives here one at a time. Returning eof makes
  // the ostream set its bad bit, which is how the writer learns of the failure.
  int overflow(int c) override {
    if (m_room == 0) return traits_type::eof();
    --m_room;
    return c;
  }

 private:
  size_t m_room;
};

TEST_F(RunCliTest, ClosedOutputEndsQuietly) {
  // A hundred more rows take the output far beyond the 300 bytes allowed, so the failure falls in
  // the middle of the report.
  for (int i = 0; i < 100; ++i) dir.Write("tree/many/f" + std::to_string(i) + ".c", "x\n");
  ClosingBuffer buffer(300);
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(RunCli({"--format=csv", root}, out, err, {}), kExitBrokenPipe);
  EXPECT_EQ(err.str(), "");
}

// A folder's files show below the folder as named in table, json and md
// ("./x" for "."); csv and --absolute-paths give full paths.
TEST_F(RunCliTest, WalkedFilesShowBelowTheFolderAsNamed) {
  // The relative arguments below are resolved against this folder; the earlier one comes back when
  // the object goes out of scope.
  testing::ScopedCurrentFolder here(dir.path());
  const struct {
    std::vector<std::string> args;
    // The leading \n and the separator at the end tie the match to a complete first cell, so a
    // longer path that merely ends in tree/a.c does not count. "tree/" must not produce a double
    // slash.
    std::string shown;
  } cases[] = {
      {{"tree"}, "\ntree/a.c "},
      {{"tree/"}, "\ntree/a.c "},
      {{"--format=md", "./tree"}, "\n| ./tree/a.c |"},
      {{"--format=json", "tree"}, "{\"path\":\"tree/a.c\""},
      {{"--absolute-paths", "tree"}, "\n" + root + "/a.c "},
      {{"--format=csv", "tree"}, "\n" + root + "/a.c,"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunTool(c.args);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_NE(o.out.find(c.shown), std::string::npos) << c.args.back() << "\n" << o.out;
  }
  // Scoped objects are destroyed in reverse order, so this one returns to the temporary folder
  // before the outer one returns to the starting folder.
  testing::ScopedCurrentFolder inside(root);
  EXPECT_NE(RunTool({"."}).out.find("\n./sub/d.CPP "), std::string::npos);
}

// A write error other than a closed pipe is named, in every format and in
// a comparison; a closed pipe stays quiet.
TEST_F(RunCliTest, WriteErrorsAreNamedAndAClosedPipeIsNot) {
  // This device opens normally and then refuses every write with "No space left on device", which
  // imitates a full disk without filling one.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  // --help and --no-rows print little, so their text may still sit in a buffer until the end; the
  // error must be noticed when it is flushed as well.
  const std::vector<std::vector<std::string>> runs = {
      {root},
      {"--format=csv", root},
      {"--format=json", root},
      {"--format=md", root},
      {"--no-rows", root},
      {"--help"},
      {"--diff", root, root},
      {"--diff", "--format=json", root, root}};
  for (const auto& args : runs) {
    std::ostringstream err;
    EXPECT_EQ(RunCliOnDescriptor(args, full, err, {}), kExitSomeUnread) << args[0];
    // Compared whole, so the message must appear exactly once and with nothing beside it.
    EXPECT_EQ(err.str(), "quorvix-cli: cannot write the output: No space left on device\n")
        << args[0];
  }
  close(full);

  // By default a write to a pipe without a reader kills the process, the test program included;
  // when the signal is ignored, the write returns an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Closing the reading end first means that the very first write already fails.
  close(fds[0]);
  std::ostringstream err;
  EXPECT_EQ(RunCliOnDescriptor({"--format=csv", root}, fds[1], err, {}), kExitBrokenPipe);
  EXPECT_EQ(err.str(), "");
  close(fds[1]);
}

}  // namespace
}  // namespace quorvix::cli

namespace quorvix::cli {
namespace {

TEST_F(RunCliTest, SavedListReadsBackAsTheSameRows) {
  const std::string list = dir / "rows.qvl";
  Outcome measured = RunTool({"--format=csv", "--save-list", list, root});
  ASSERT_EQ(measured.status, kExitOk) << measured.err;
  Outcome read = RunTool({"--format=csv", "--read-list", list});
  EXPECT_EQ(read.status, kExitOk) << read.err;
  // The list keeps numbers: an unmeasurable ratio is stored as 0.
  std::string expected = measured.out;
  // Every replacement removes one occurrence and adds none, so the loop ends. "0.0  " carries the
  // padding of a csv ratio cell, five characters as in "100.0".
  for (size_t at; (at = expected.find(kUnmeasurableText)) != std::string::npos;)
    expected.replace(at, kUnmeasurableText.size(), "0.0  ");
  EXPECT_EQ(read.out, expected);

  // Saving again replaces the file whole.
  ASSERT_EQ(RunTool({"--format=csv", "--save-list", list, root + "/a.c"}).status, kExitOk);
  const std::string again = RunTool({"--format=csv", "--read-list", list}).out;
  // The header and the row of a.c: none of the six rows from the first save may survive.
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 2);
}

TEST_F(RunCliTest, DamagedListKeepsItsCompleteRowsAndSaysWhereReadingStopped) {
  const std::string list = dir / "rows.qvl";
  ASSERT_EQ(RunTool({"--save-list", list, root}).status, kExitOk);
  std::string bytes = testing::ReadWholeFile(list);
  Outcome whole = RunTool({"--format=csv", "--read-list", list});

  // Three bytes are too few to reach the entry before, so exactly one row is lost.
  dir.Write("cut.qvl", bytes.substr(0, bytes.size() - 3));  // the last entry cut short
  Outcome cut = RunTool({"--format=csv", "--read-list", dir / "cut.qvl"});
  EXPECT_EQ(cut.status, kExitSomeUnread);
  // The output ends in \n, so the search starts one character before it and finds the end of the
  // last row but one; what is kept is everything except the final row.
  EXPECT_EQ(cut.out, whole.out.substr(0, whole.out.rfind('\n', whole.out.size() - 2) + 1));
  EXPECT_NE(cut.err.find("cut.qvl: reading stopped at byte"), std::string::npos) << cut.err;

  Outcome missing = RunTool({"--read-list", dir / "none.qvl"});
  EXPECT_EQ(missing.status, kExitSomeUnread);
  EXPECT_NE(missing.err.find("No such file"), std::string::npos);
  // A list already supplies the rows, so naming a path to measure beside it is a usage error.
  EXPECT_EQ(RunTool({"--read-list", list, root}).status, kExitUsage);
}

TEST_F(RunCliTest, FailedSaveLeavesWhatWasThere) {
  const std::string folder = dir.MakeDir("taken.qvl");
  // With a file inside, the folder cannot be replaced by a rename, and the file's survival shows
  // that nothing was cleared away to make room.
  dir.Write("taken.qvl/keep", "x");
  Outcome o = RunTool({"--save-list", folder, root + "/a.c"});
  EXPECT_EQ(o.status, kExitSomeUnread);
  EXPECT_NE(o.err.find("cannot save"), std::string::npos) << o.err;
  EXPECT_EQ(testing::ReadWholeFile(folder + "/keep"), "x");
  // No temporary file is left beside it.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);  // tree/ and taken.qvl/

  // Each failure names its cause; a named pipe that nobody reads is named so,
  // not as the system's "No such device or address".
  const std::string fifo = dir / "ff";
  // Made after the entries were counted, since the pipe would be a third one. Opening it for
  // writing in the ordinary way would wait for a reader and hang the test, so the tool has to
  // detect that there is none.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string target;
    std::string message;
  } cases[] = {
      {folder, "cannot save " + folder + ": Is a directory\n"},
      {dir / "no/such/folder.qvl", ": No such file or directory\n"},
      {fifo, "quorvix-cli: cannot save: no program is reading the named pipe " + fifo + "\n"},
  };
  for (const auto& c : cases) {
    const Outcome failed = RunTool({"--save-list", c.target, root + "/a.c"});
    EXPECT_EQ(failed.status, kExitSomeUnread) << c.target;
    // Searched for rather than compared whole, because the second message leaves out the part
    // before the cause.
    EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
  }
}

}  // namespace
}  // namespace quorvix::cli
