// The json, md and summary reports hold the same numbers as the csv rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/json_text.h"
#include "cli/run_cli.h"
#include "cli/terminal_text.h"
#include "core/text/cp932.h"
#include "run_tool.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"

namespace quorvix::cli {
namespace {

using nlohmann::json;
using testing::TempDir;

// The CSV rows, split into fields (no field of the fixture needs quotes).
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  // A row's fields keep the column order that the callers index by number: path, size, time, A, B,
  // C, C/B, C/A. The splitter would break on a quoted comma, so the fixture keeps commas out of
  // its names.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line) && line != "\r") {
    // Rows end in \r\n and getline cuts at \n alone, so without this the \r would stick to the
    // last field, the C/A ratio.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The csv pads its ratio cells on the right, while Shown returns bare text; the two compare equal
// only after this.
std::string Trim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A number as the list shows it ("33.3", "100.0", 12); null as 計測不能.
std::string Shown(const json& value, int decimals) {
  if (value.is_null()) return "計測不能";
  char text[32];
  // get<double> also accepts a JSON integer, so 100 and 100.0 both come out as "100.0" with one
  // decimal.
  std::snprintf(text, sizeof text, "%.*f", decimals, value.get<double>());
  return text;
}

// Six measurable files on three folder levels: four of C syntax (a.c, empty.h, c.cpp and d.C) and
// two of Pascal (b.pas and e.pp). empty.h and c.cpp hold no code line, which gives the tests a
// null C/B ratio. Changing a file here shifts the counts and group sizes asserted below.
class ReportFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("tree/a.c", "int a; // c\n\n/* x */\n");
    dir.Write("tree/b.pas", "begin\n{ c }\nend.\n");
    dir.Write("tree/empty.h", "");
    dir.Write("tree/sub/c.cpp", "// only\n// comments\n");
    dir.Write("tree/sub/deep/d.C", "x;\ny;\n// z\n");
    dir.Write("tree/sub/deep/e.pp", "(* *)\nbegin end.\n");
    root = dir / "tree";
  }
  // gtest makes a new fixture object for each test, so a test can add files below tree/ while
  // others still count six rows.
  TempDir dir;
  std::string root;
};

TEST_F(ReportFormatsTest, JsonParsesBackToTheCsvRows) {
  const Outcome csv = RunTool({"--format=csv", root});
  const Outcome out = RunTool({"--format=json", root});
  ASSERT_EQ(out.status, kExitOk) << out.err;
  const json doc = json::parse(out.out);
  const auto rows = CsvRows(csv.out);
  // An ASSERT, because the loop indexes both lists with the same i, and reading past the end of a
  // const json array is undefined.
  ASSERT_EQ(doc["rows"].size(), rows.size());
  // Without a fixed count, two empty reports would agree and the test would pass having compared
  // nothing.
  ASSERT_EQ(rows.size(), 6u);
  // Without --summary the key is absent altogether, not an empty array.
  EXPECT_FALSE(doc.contains("summary"));
  for (size_t i = 0; i < rows.size(); ++i) {
    const json& row = doc["rows"][i];
    EXPECT_EQ(row["path"], rows[i][0]);
    EXPECT_EQ(std::to_string(row["size"].get<int64_t>()), rows[i][1]);
    EXPECT_EQ(std::to_string(row["A"].get<int>()), rows[i][3]);
    EXPECT_EQ(std::to_string(row["B"].get<int>()), rows[i][4]);
    EXPECT_EQ(std::to_string(row["C"].get<int>()), rows[i][5]);
    EXPECT_EQ(Shown(row["ratio_cb"], 1), Trim(rows[i][6])) << row;
    EXPECT_EQ(Shown(row["ratio_ca"], 1), Trim(rows[i][7])) << row;
    // "2026.12.01 09:30:00" and "2026-12-01T09:30:00+hh:mm" name the same local time.
    std::string time = row["mtime"];
    // 19 characters of date and time plus 6 of offset, as in "+09:00", make 25. The check also
    // keeps the writes to positions 4, 7 and 10 inside the string.
    ASSERT_EQ(time.size(), 25u) << time;
    time[4] = time[7] = '.';
    time[10] = ' ';
    EXPECT_EQ(time.substr(0, 19), rows[i][2]);
    const bool pascal = rows[i][0].ends_with(".pas") || rows[i][0].ends_with(".pp");
    EXPECT_EQ(row["syntax"], pascal ? "object-pascal" : "c-family");
  }
  // Totals are checked against sums over the JSON rows, which the loop above has already matched
  // to the csv, so all three agree.
  int64_t a = 0, b = 0, c = 0;
  for (const json& row : doc["rows"]) {
    a += row["A"].get<int64_t>();
    b += row["B"].get<int64_t>();
    c += row["C"].get<int64_t>();
  }
  EXPECT_EQ(doc["totals"]["files"], 6);
  EXPECT_EQ(doc["totals"]["A"], a);
  EXPECT_EQ(doc["totals"]["B"], b);
  EXPECT_EQ(doc["totals"]["C"], c);
}

TEST_F(ReportFormatsTest, SummarySumsEqualTheRowSumsInEveryFormat) {
  // A grouping must put a file in exactly one group: counting it twice raises a sum above the
  // totals, losing it lowers the sum. The number after "folder:" is the depth at which deeper
  // folders are folded together.
  for (const char* kind : {"syntax", "ext", "folder", "folder:0", "folder:1"}) {
    const Outcome out = RunTool({"--format=json", std::string("--summary=") + kind, root});
    ASSERT_EQ(out.status, kExitOk) << out.err;
    const json doc = json::parse(out.out);
    int64_t files = 0, a = 0, b = 0, c = 0, size = 0;
    for (const json& group : doc["summary"]) {
      files += group["files"].get<int64_t>();
      size += group["size"].get<int64_t>();
      a += group["A"].get<int64_t>();
      b += group["B"].get<int64_t>();
      c += group["C"].get<int64_t>();
    }
    EXPECT_EQ(files, doc["totals"]["files"]) << kind;
    EXPECT_EQ(size, doc["totals"]["size"]) << kind;
    EXPECT_EQ(a, doc["totals"]["A"]) << kind;
    EXPECT_EQ(b, doc["totals"]["B"]) << kind;
    EXPECT_EQ(c, doc["totals"]["C"]) << kind;
  }
  const json byExt = json::parse(RunTool({"--format=json", "--summary=ext", root}).out);
  // Comparing whole vectors pins the order of the groups as well as their names. Six files give
  // five groups because a.c and d.C share ".c".
  std::vector<std::string> groups;
  for (const json& group : byExt["summary"]) groups.push_back(group["group"]);
  // d.C and c.cpp stay apart; the letters of .C are lowered.
  EXPECT_EQ(groups, (std::vector<std::string>{".c", ".cpp", ".h", ".pas", ".pp"}));

  const json byFolder = json::parse(RunTool({"--format=json", "--summary=folder:1", root}).out);
  // At depth 1 there is no third group for sub/deep: a.c, b.pas and empty.h count under root
  // itself, and c.cpp, d.C and e.pp under sub.
  ASSERT_EQ(byFolder["summary"].size(), 2u);
  EXPECT_EQ(byFolder["summary"][0]["group"], root);
  EXPECT_EQ(byFolder["summary"][1]["group"], root + "/sub");
  EXPECT_EQ(byFolder["summary"][1]["files"], 3);  // sub/ and sub/deep/

  const json noRows =
      json::parse(RunTool({"--format=json", "--summary=syntax", "--no-rows", root}).out);
  // Leaving out the rows must not empty the summary: the four C files are still counted in the
  // checks below.
  EXPECT_TRUE(noRows["rows"].empty());
  EXPECT_EQ(noRows["summary"][0]["group"], "c-family");
  EXPECT_EQ(noRows["summary"][0]["files"], 4);

  for (const char* format : {"table", "csv", "md"}) {
    const Outcome o =
        RunTool({std::string("--format=") + format, "--summary=syntax", "--no-rows", root});
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.out.find("a.c"), std::string::npos) << format << "\n" << o.out;
    // An empty report would also lack "a.c", so these two checks prove that the summary, with its
    // heading and a group, was really printed.
    EXPECT_NE(o.out.find("object-pascal"), std::string::npos) << format;
    EXPECT_NE(o.out.find("構文"), std::string::npos) << format;
  }
  // csv without rows: the header, then the totals as a row named by its
  // first column; with rows the export keeps no totals row.
  for (const char* encoding : {"utf-8", "cp932"}) {
    std::string csv = RunTool({"--format=csv", "--no-rows", "--encoding", encoding, root}).out;
    if (std::string(encoding) == "cp932") {
      std::string utf8;
      // The literals in this test are UTF-8, so the cp932 output is converted back first and one
      // set of checks serves both encodings.
      ASSERT_TRUE(Cp932ToUtf8(csv, &utf8));
      csv = utf8;
    }
    const size_t header = csv.find("\r\n");
    // Without this stop, npos + 2 would wrap round to 1 and the text tested as totals would start
    // inside the header.
    ASSERT_NE(header, std::string::npos);
    const std::string totals = csv.substr(header + 2);
    // rfind with position 0 can match at the very start or not at all, so it serves as a "starts
    // with" test throughout this file.
    EXPECT_EQ(totals.rfind("ファイル数 計 = ", 0), 0u) << encoding << "\n" << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << encoding;
  }
  EXPECT_EQ(RunTool({"--format=csv", root}).out.find("ファイル数 計"), std::string::npos);
}

// --sort orders the rows of every format by a column, smallest first (or
// largest with -r), 計測不能 last either way; the totals do not move.
TEST_F(ReportFormatsTest, SortOrdersTheRowsByAColumn) {
  // The totals row is the last thing in the md report, so everything from its label on is kept.
  // One run supplies the text and an identical one the position; if the label were absent, substr
  // would throw.
  const std::string totals = RunTool({"--format=md", root}).out.substr(
      RunTool({"--format=md", root}).out.find("| ファイル数 計"));
  // These sort keys are also the field names of a JSON row, so the same string picks the option
  // and the value to compare.
  for (const char* key : {"A", "B", "C", "ratio_cb", "ratio_ca", "path"}) {
    for (bool reverse : {false, true}) {
      std::vector<std::string> args = {"--format=json", std::string("--sort=") + key, root};
      if (reverse) args.insert(args.begin(), "-r");
      const Outcome o = RunTool(args);
      ASSERT_EQ(o.status, kExitOk) << o.err;
      const json rows = json::parse(o.out)["rows"];
      ASSERT_EQ(rows.size(), 6u);
      // Checking neighbours is enough: if no adjacent pair is out of order, the whole list is
      // sorted.
      for (size_t i = 1; i < rows.size(); ++i) {
        const json& x = rows[i - 1][key];
        const json& y = rows[i][key];
        if (y.is_null()) continue;                                    // nulls go last
        EXPECT_FALSE(x.is_null()) << key << " row " << i;  // ... so none before a number
        // EXPECT does not leave the loop, and the json library orders null below numbers, so going
        // on could report the same misplaced null twice.
        if (x.is_null()) continue;
        // Written with < alone so that equal neighbours pass in both directions: 3 then 3
        // satisfies !(3 < 3) either way, while 5 then 2 passes only when reversed.
        EXPECT_TRUE(reverse ? !(x < y) : !(y < x)) << key << " row " << i << ": " << x << " " << y;
      }
    }
    const std::string md = RunTool({"--format=md", std::string("--sort=") + key, root}).out;
    EXPECT_EQ(md.substr(md.find("| ファイル数 計")), totals) << key;
  }
  // size is a field of the JSON rows but not a sort key, and -r has no meaning without --sort;
  // both are usage errors.
  EXPECT_EQ(RunTool({"--sort=size", root}).status, kExitUsage);
  EXPECT_EQ(RunTool({"-r", root}).status, kExitUsage);
}

// Table and md speak the interface language (the window's Language
// setting, else the locale); csv and json never change with it.
TEST_F(ReportFormatsTest, TitlesFollowTheInterfaceLanguage) {
  // These variables take precedence over LANG in the usual locale lookup, so a value inherited
  // from the developer's shell would override what the lambda sets.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  // nullopt stands for a window setting that was never saved, which leaves the choice to LANG. The
  // lambda returns the whole output, so the comparisons below cover numbers and layout as well as
  // titles.
  const auto run = [&](const std::vector<std::string>& args, const char* lang,
                       std::optional<std::string> setting) {
    setenv("LANG", lang, 1);
    SavedTargets saved;
    saved.language = setting;
    return RunTool(args, saved).out;
  };
  const std::vector<std::string> table = {"--summary=syntax", root};
  const std::string english = run(table, "en_US.UTF-8", std::nullopt);
  EXPECT_EQ(english.rfind("File name ", 0), 0u) << english;
  // The leading \n ties the match to the start of a line, so a title inside another cell would not
  // count.
  EXPECT_NE(english.find("\nFiles total = 6 "), std::string::npos);
  EXPECT_NE(english.find("\nSyntax "), std::string::npos);
  // The C locale gives Japanese titles, which is why the other tests can look for ファイル数 計.
  const std::string japanese = run(table, "C", std::nullopt);
  EXPECT_EQ(japanese.rfind("ファイル名 ", 0), 0u);
  EXPECT_EQ(run(table, "en_US.UTF-8", "ja"), japanese);    // the setting decides
  EXPECT_EQ(run(table, "ja_JP.UTF-8", "en"), english);
  EXPECT_EQ(run(table, "C", "auto"), japanese);
  EXPECT_EQ(run({"--format=md", root}, "en_GB", std::nullopt).rfind("| File name |", 0), 0u);
  // The two runs differ in both locale and setting, one pulling towards English and the other
  // towards Japanese, so any influence of either would show as a difference.
  for (const char* format : {"--format=csv", "--format=json"})
    EXPECT_EQ(run({format, root}, "en_US.UTF-8", std::nullopt), run({format, root}, "C", "ja"))
        << format;
  // The environment belongs to the whole process; leaving LANG at an English locale would change
  // the titles that later tests search for.
  setenv("LANG", "C", 1);
}

TEST_F(ReportFormatsTest, MarkdownIsOneTableWithATotalsRow) {
  dir.Write("tree/pipe|name.c", "x;\n");
  const Outcome o = RunTool({"--format=md", root + "/a.c", root + "/pipe|name.c"});
  std::vector<std::string> lines;
  std::istringstream in(o.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Header, alignment line, two rows and totals make five; the fixed count also makes the indexes
  // below valid.
  ASSERT_EQ(lines.size(), 5u) << o.out;
  EXPECT_EQ(lines[1], "| :--- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |");
  // In the file the name reads pipe\|name.c. A bare | would end the cell and push the later
  // columns one place to the right.
  EXPECT_NE(lines[3].find("pipe\\|name.c"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4].rfind("| ファイル数 計 = 2 | ", 0), 0u) << lines[4];
  for (const std::string& line : lines) {
    // front and back are undefined on an empty string. For the rest, the closing | also shows that
    // md lines end in a plain \n, since a \r would be the last character.
    if (line.empty()) continue;
    EXPECT_EQ(line.front(), '|');
    EXPECT_EQ(line.back(), '|');
  }
}

// Every character Markdown gives a meaning inside a line is escaped, so a
// name renders as its own characters.
TEST_F(ReportFormatsTest, MarkdownCellsEscapeEveryActiveCharacter) {
  // Backslashes are doubled for C++, so "\\|" is the two characters \| in the report. The
  // parentheses of [link](x) stay bare because escaping the brackets already stops the link, and
  // the last case shows that - and . are left alone.
  const struct {
    const char* name;
    const char* cell;
  } cases[] = {
      {"pipe|name.c", "pipe\\|name.c"},
      {"`code`.c", "\\`code\\`.c"},
      {"*star*_under_.c", "\\*star\\*\\_under\\_.c"},
      {"[link](x).c", "\\[link\\](x).c"},
      {"<b>tag&amp;.c", "\\<b\\>tag\\&amp;.c"},
      {"~strike~\\back.c", "\\~strike\\~\\\\back.c"},
      {"plain-name.v2.c", "plain-name.v2.c"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write(std::string("md/") + c.name, "x;\n");
    const Outcome o = RunTool({"--format=md", path});
    // The folder before and the bar after fix both ends of the cell, so a stray backslash at
    // either end fails too.
    const std::string cell = std::string("/md/") + c.cell + " |";
    EXPECT_NE(o.out.find(cell), std::string::npos) << c.name << "\n" << o.out;
  }
}

TEST_F(ReportFormatsTest, JsonHoldsAnyNameExactly) {
  const std::vector<std::string> names = {"tab\there.c",   "quote\"back\\slash.c", "esc\x1b[2J.c",
                                          "bad\xff\xfe.c", "line\nbreak.c",        "日本.c"};
  std::vector<std::string> paths;
  // Rows come out in argument order, so names, paths and rows share one index.
  for (const std::string& name : names) paths.push_back(dir.Write("odd/" + name, "x;\n"));
  std::vector<std::string> args = {"--format=json"};
  args.insert(args.end(), paths.begin(), paths.end());
  const Outcome o = RunTool(args);
  ASSERT_EQ(o.status, kExitOk) << o.err;
  // Parsing is itself a check: the parser throws on a raw control character inside a string and on
  // bytes that are not UTF-8.
  const json doc = json::parse(o.out);
  ASSERT_EQ(doc["rows"].size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const json& row = doc["rows"][i];
    if (row.contains("path_base64")) {
      // Decoded with the test's own decoder: the exact bytes come back.
      const std::string encoded = row["path_base64"];
      std::string expected;
      // The expected text is made by encoding paths[i] with AppendBase64, so equality means the
      // same bytes; the fixed example at the end of the test pins the encoder itself.
      AppendBase64(&expected, paths[i]);
      EXPECT_EQ(encoded, expected);
      // The name with \xff\xfe is the one that is not valid UTF-8, and no other may take this
      // branch. Its readable path holds one U+FFFD, bytes EF BF BD, for each of the two bad bytes.
      EXPECT_EQ(names[i], "bad\xff\xfe.c");
      EXPECT_NE(row["path"].get<std::string>().find("bad\xEF\xBF\xBD\xEF\xBF\xBD.c"),
                std::string::npos);
    } else {
      EXPECT_EQ(row["path"], paths[i]);
    }
  }
  std::string b64;
  // 16 bytes are five groups of three and one byte over, so the result is 24 characters ending in
  // two padding signs.
  AppendBase64(&b64, "any carnal pleas");
  EXPECT_EQ(b64, "YW55IGNhcm5hbCBwbGVhcw==");
}

TEST_F(ReportFormatsTest, ControlCharactersAreEscapedOnATerminalOnly) {
  const std::string path = dir.Write("odd/esc\x1b[31mred\rcr\x7f.c", "x;\n");
  CliStreams terminal;
  terminal.outIsTerminal = true;
  const Outcome shown = RunTool({path}, terminal);
  EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(shown.out.find('\r'), std::string::npos);
  // ESC and carriage return get short names, \e and \r, while 0x7f, which has none, is shown in
  // hexadecimal.
  EXPECT_NE(shown.out.find("esc\\e[31mred\\rcr\\x7f.c"), std::string::npos) << shown.out;
  // To a file or pipe, and in csv even on a terminal, the bytes stay.
  EXPECT_NE(RunTool({path}).out.find(path), std::string::npos);
  EXPECT_NE(RunTool({"--format=csv", path}, terminal).out.find("\x1b[31m"), std::string::npos);

  // A skipped file's extension is part of its name and shown the same way
  // (an OSC sequence in it would retitle the terminal).
  const std::string skipped = dir.Write("odd/n.\x1b]0;t\x07", "x\n");
  // Standard error has its own flag: here it alone is marked as a terminal, and the message is
  // escaped although standard output is not one.
  CliStreams errTerminal;
  errTerminal.errIsTerminal = true;
  EXPECT_NE(RunTool({skipped}, errTerminal).err.find("no extension list takes .\\e]0;t\\x07\n"),
            std::string::npos)
      << RunTool({skipped}, errTerminal).err;
  EXPECT_NE(RunTool({skipped}).err.find("no extension list takes .\x1b]0;t\x07\n"),
            std::string::npos);

  EXPECT_EQ(EscapeControls("a\nb\x01\xc2\x9b"
                           "c"),
            "a\\nb\\x01\\u009bc");
  // 日 and 本 contain the bytes 97 and 9C, which are control codes when taken alone, so the text
  // must be examined by character, not by byte.
  EXPECT_EQ(EscapeControls("日本\t"), "日本\\t");
}

// The table's rows wait in a temporary file; when it cannot be written (here
// a file-size limit, as a full disk would) the table says rows are missing
// and the run fails, in a count and in a comparison alike.
TEST_F(ReportFormatsTest, ATableWhoseRowsCannotBeKeptSaysSoAndFails) {
  // Sixty names of over 100 bytes each need more than 6000 bytes for the paths alone, well above
  // the limit of 1024 set below.
  for (int i = 0; i < 60; ++i)
    dir.Write("many/" + std::string(100, 'f') + std::to_string(i) + ".c", "int x;\n");
  dir.MakeDir("none");
  const std::vector<std::string> commands[] = {{dir / "many"},
                                               {"--diff", dir / "many", dir / "none"}};
  // Set after the fixture files are written, and lifted when the test ends so that later tests can
  // write freely.
  testing::ScopedFileSizeLimit limit(1024);
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    const Outcome run = RunTool(args);
    EXPECT_EQ(run.status, kExitSomeUnread);
    EXPECT_NE(run.err.find("rows are missing from the table: its temporary file cannot be "
                           "written: File too large"),
              std::string::npos)
        << run.err;
    // The totals still count all 60 files, so losing the stored rows does not disturb the sums.
    EXPECT_NE(run.out.find("ファイル数 計 = 60"), std::string::npos) << run.out;
  }
}

TEST_F(ReportFormatsTest, MinRatioGatesTheExitStatus) {
  // a.c alone: B=1, C=1, C/B 100.0; with b.pas: 66.7; talky.c: 300.0.
  const std::string talky = dir.Write("tree/talky.c", "x;\n// a\n// b\n// c\n");
  // For a.c with b.pas the ratio is (1+1)/(1+2) = 66.666..., yet 66.7 passes and 66.8 fails: the
  // gate compares the ratio as shown, rounded to one decimal. An unmeasurable ratio fails even a
  // minimum of 0. With missing.c, a.c alone would pass at 100, so that status comes from the
  // unread file.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--min-ratio=66.7", root + "/a.c", root + "/b.pas"}, kExitOk},
      {{"--min-ratio=66.8", root + "/a.c", root + "/b.pas"}, kExitBelowMinRatio},
      {{"--min-ratio", "100", root + "/a.c"}, kExitOk},
      {{"--min-ratio", "0", root + "/empty.h"}, kExitBelowMinRatio},  // B is 0: 計測不能
      {{"--min-ratio", "10", root + "/a.c", root + "/missing.c"}, kExitSomeUnread},
      // Comments may outnumber code: any percentage of 0 or more is a gate.
      {{"--min-ratio", "300", talky}, kExitOk},
      {{"--min-ratio", "300.1", talky}, kExitBelowMinRatio},
      {{"--min-ratio", "-1", root}, kExitUsage},
      {{"--min-ratio", "inf", root}, kExitUsage},
      {{"--min-ratio", "x", root}, kExitUsage},
  };
  for (const auto& c : cases) {
    const Outcome o = RunTool(c.args);
    EXPECT_EQ(o.status, c.status) << ::testing::PrintToString(c.args) << o.err;
    if (c.status == kExitBelowMinRatio) {
      EXPECT_NE(o.err.find("comment ratio C/B"), std::string::npos) << o.err;
      EXPECT_NE(o.out.find("ファイル数 計"), std::string::npos);  // the report came first
    }
  }
}

TEST(JsonTextTest, NumbersAndTimes) {
  const struct {
    // Text that is not a number by JSON's grammar, such as "1." or "007", becomes null, because
    // copying it would make the whole document unparseable. Valid text keeps its digits: "0.0" is
    // not shortened to 0.
    const char* text;
    const char* json;
  } numbers[] = {{"12", "12"}, {"33.3", "33.3"}, {"-4", "-4"},    {"計測不能", "null"},
                 {"", "null"}, {"1.", "null"},   {"007", "null"}, {"0.0", "0.0"}};
  for (const auto& n : numbers) {
    std::string out;
    AppendJsonNumber(&out, n.text);
    EXPECT_EQ(out, n.json) << n.text;
  }
  EXPECT_EQ(Rfc3339Time(std::nullopt, ""), std::nullopt);
  const std::optional<std::string> time = Rfc3339Time(std::nullopt, "2007.04.21 15:07:17");
  ASSERT_TRUE(time.has_value());
  // The offset after these 19 characters depends on the time zone of the machine, so it is left
  // out of the comparison.
  EXPECT_EQ(time->substr(0, 19), "2007-04-21T15:07:17");
}

}  // namespace
}  // namespace quorvix::cli
