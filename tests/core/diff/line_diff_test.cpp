// The counting of changes from libgit2's alignment: changed within hunks,
// reclassified equal lines, and each side's classes adding up to its counts.
#include "core/diff/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorvix {

// gtest looks this printer up through the namespace of its argument, so it has to stand in quorvix
// itself, ahead of the unnamed namespace. A failed comparison then reads like "+0 ~1 -0 =1".
void PrintTo(const ClassDelta& d, std::ostream* os) {
  *os << "+" << d.added << " ~" << d.changed << " -" << d.deleted << " =" << d.unchanged;
}

namespace {

// Both sides go through ClassifyText before DiffClassified sees them, so the tests can be written
// as plain strings. The check is EXPECT_TRUE because a gtest ASSERT can't be used in a function
// that returns a value; after a failure the counts come back anyway, with the error text in the
// report.
DiffCounts Diff(std::string_view oldBytes, std::string_view newBytes, LineDiffOptions options = {},
                Syntax syntax = Syntax::kCFamily) {
  ClassifiedText oldText, newText;
  ClassifyText(syntax, oldBytes, &oldText);
  ClassifyText(syntax, newBytes, &newText);
  DiffCounts counts;
  std::string error;
  EXPECT_TRUE(DiffClassified(oldText, newText, options, &counts, &error)) << error;
  return counts;
}

constexpr auto E = LineClass::kEffective;
constexpr auto C = LineClass::kComment;
constexpr auto B = LineClass::kBlank;

TEST(LineDiffTest, HunksCountChangedPerClass) {
  // The four numbers of a ClassDelta stand in the order added, changed, deleted, unchanged.
  struct Case {
    const char* name;
    const char* oldBytes;
    const char* newBytes;
    ClassDelta effective, comment, blank;
    int64_t reclassified;
  };
  // Within a hunk, lines pair up as changed only inside their own class. In the second case two
  // code lines meet one code line and one comment: one code line is changed, the other deleted,
  // and the comment added. In the fourth, x; and y; are equal text but turn from code into
  // comment, so they count as 2 deleted in effective and, with the two delimiter lines, 4 added in
  // comment, and as 2 reclassified.
  const Case cases[] = {
      {"one line of each kind edited",
       "a;\nb;\n// c\n\n",
       "a;\nB;\n// C\n\n",
       {0, 1, 0, 1},
       {0, 1, 0, 0},
       {0, 0, 0, 1},
       0},
      {"two code lines become code and comment",
       "x;\ny;\nz;\n",
       "x;\nY;\n// y\n",
       {0, 1, 1, 1},
       {1, 0, 0, 0},
       {},
       0},
      {"hunks are counted apart",
       "a;\nb;\nc;\nd;\n",
       "a;\n\nc;\n// d\n",
       {0, 0, 2, 2},
       {1, 0, 0, 0},
       {1, 0, 0, 0},
       0},
      {"a comment opened elsewhere turns equal code into comment",
       "x;\ny;\n",
       "/*\nx;\ny;\n*/\n",
       {0, 0, 2, 0},
       {4, 0, 0, 0},
       {},
       2},
      {"edit of the last line without LF", "a;\nb;", "a;\nc;", {0, 1, 0, 1}, {}, {}, 0},
      {"CR LF and LF read alike",
       "a;\r\n// b\r\n",
       "a;\n// b\n",
       {0, 0, 0, 1},
       {0, 0, 0, 1},
       {},
       0},
      {"a file emptied", "a;\n\n", "", {0, 0, 1, 0}, {}, {0, 0, 1, 0}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const DiffCounts counts = Diff(test.oldBytes, test.newBytes);
    EXPECT_EQ(counts[E], test.effective);
    EXPECT_EQ(counts[C], test.comment);
    EXPECT_EQ(counts[B], test.blank);
    EXPECT_EQ(counts.reclassified, test.reclassified);
  }
}

TEST(LineDiffTest, IgnoreSpaceTakesBlanksInsideALineAsEqual) {
  LineDiffOptions ignore;
  ignore.ignoreSpace = true;
  EXPECT_EQ(Diff("int  a;\n", "int\ta;\n")[E], (ClassDelta{0, 1, 0, 0}));
  // Two spaces against one tab: the same pair that counted as changed above now counts as
  // unchanged.
  EXPECT_EQ(Diff("int  a;\n", "int\ta;\n", ignore)[E], (ClassDelta{0, 0, 0, 1}));
}

TEST(LineDiffTest, AlgorithmsAllKeepTheSums) {
  const char* oldBytes = "a;\nb;\nc;\na;\nb;\nc;\n";
  const char* newBytes = "c;\nb;\na;\nb;\nc;\nd;\n";
  for (DiffAlgorithm algorithm :
       {DiffAlgorithm::kMyers, DiffAlgorithm::kPatience, DiffAlgorithm::kMinimal}) {
    LineDiffOptions options;
    options.algorithm = algorithm;
    const ClassDelta d = Diff(oldBytes, newBytes, options)[E];
    // Both texts have six lines, all code. The algorithms may match different lines, so only the
    // sums are fixed: the old side is unchanged, changed and deleted, the new side unchanged,
    // changed and added.
    EXPECT_EQ(d.unchanged + d.changed + d.deleted, 6);
    EXPECT_EQ(d.unchanged + d.changed + d.added, 6);
  }
}

// Random edits of random files: each side's lines of each class add up to
// that side's counts, whatever libgit2 aligns and however small the pieces
// it aligns at once.
TEST(LineDiffTest, EachSideAddsUpToItsCounts) {
  // The pool mixes comment openers and closers, a literal holding an opener, and Pascal comments
  // that are code in the C family, so a single edit can change the class of lines far below it.
  const char* pool[] = {"x = 1;",       "// note", "",      "/* open", "close */", "  ",
                        "y(); /* c */", "\"/*\";", "{ p }", "(* q *)", "'a'",      "z;"};
  // The fixed seed gives the same texts on every run, so a failing round can be repeated.
  std::mt19937 random(1414);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> lines(random() % 30);
    for (std::string& line : lines) line = pool[random() % std::size(pool)];
    std::vector<std::string> edited = lines;
    for (int edit = static_cast<int>(random() % 6); edit > 0; --edit) {
      // The position may equal the size: an insertion then appends, while erasing and replacing
      // are skipped by their own checks.
      const size_t at = edited.empty() ? 0 : random() % (edited.size() + 1);
      const char* line = pool[random() % std::size(pool)];
      switch (random() % 3) {
        case 0:
          edited.insert(edited.begin() + static_cast<long>(at), line);
          break;
        case 1:
          if (at < edited.size()) edited.erase(edited.begin() + static_cast<long>(at));
          break;
        default:
          if (at < edited.size()) edited[at] = line;
      }
    }
    const std::string eol = round % 2 ? "\n" : "\r\n";
    std::string oldBytes, newBytes;
    for (const std::string& line : lines) oldBytes += line + eol;
    for (const std::string& line : edited) newBytes += line + eol;
    const Syntax syntax = round % 3 ? Syntax::kCFamily : Syntax::kObjectPascal;
    ClassifiedText oldText, newText;
    ClassifyText(syntax, oldBytes, &oldText);
    ClassifyText(syntax, newBytes, &newText);
    LineDiffOptions options;
    // Half of the rounds get a limit of 2 to 11, small enough to split texts of up to about thirty
    // lines; the others keep the default.
    if (round % 4 >= 2) options.alignWholeUpTo = 2 + random() % 10;
    DiffCounts counts;
    std::string error;
    ASSERT_TRUE(DiffClassified(oldText, newText, options, &counts, &error));
    // Blank lines have no count of their own, so they are what remains. nAll is one more than the
    // number of lines: "a;" followed by an empty line gives 3 - 1 - 1 - 0 = 1.
    const int64_t oldBlank =
        oldText.counts.nAll - 1 - oldText.counts.nEffective - oldText.counts.nComment;
    const int64_t newBlank =
        newText.counts.nAll - 1 - newText.counts.nEffective - newText.counts.nComment;
    // An equal line whose class changed is deleted in its old class and added in its new one, so
    // these sums hold for it too.
    auto oldSum = [&](LineClass k) {
      return counts[k].unchanged + counts[k].changed + counts[k].deleted;
    };
    auto newSum = [&](LineClass k) {
      return counts[k].unchanged + counts[k].changed + counts[k].added;
    };
    SCOPED_TRACE(oldBytes + "=>\n" + newBytes);
    ASSERT_EQ(oldSum(E), oldText.counts.nEffective);
    ASSERT_EQ(oldSum(C), oldText.counts.nComment);
    ASSERT_EQ(oldSum(B), oldBlank);
    ASSERT_EQ(newSum(E), newText.counts.nEffective);
    ASSERT_EQ(newSum(C), newText.counts.nComment);
    ASSERT_EQ(newSum(B), newBlank);
  }
}

// A pair too large to align whole is aligned in pieces between the blocks
// both sides share. With edits spread as a version's are (about one line in
// a hundred), every piece fits the limit and the pieces count exactly what
// aligning the whole pair counts: files of many lines alike (blank lines,
// braces), line ends LF and CR LF, blanks ignored or not.
TEST(LineDiffTest, PiecesCountWhatTheWholeAlignmentCounts) {
  std::mt19937 random(2024);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::string> lines(8000);
    for (size_t i = 0; i < lines.size(); ++i) {
      switch (random() % 6) {
        case 0:
          lines[i] = "";
          break;
        case 1:
          lines[i] = "}";
          break;
        case 2:
          lines[i] = "  // about " + std::to_string(random() % 500);
          break;
        case 3:
          lines[i] = "/* " + std::to_string(i);
          lines.at(++i % lines.size()) = "   */";
          break;
        default:
          lines[i] = "  v" + std::to_string(i) + " = f(" + std::to_string(random() % 9) + ");";
      }
    }
    std::vector<std::string> edited;
    for (const std::string& line : lines) {
      // Four values in 400 edit the line, about 80 edits a round. Dropping a closer lets its
      // comment run on to the next one, which turns equal code lines into comment and gives the
      // reclassified count something to compare.
      switch (random() % 400) {
        case 0:
          edited.push_back(line + " w;");
          break;
        case 1:
          edited.push_back(line);
          edited.push_back("  added();");
          break;
        case 2:
          break;
        case 3:
          edited.push_back(" " + line + "  ");  // blanks only
          break;
        default:
          edited.push_back(line);
      }
    }
    const std::string eol = round % 2 ? "\n" : "\r\n";
    std::string oldBytes, newBytes;
    for (const std::string& line : lines) oldBytes += line + eol;
    for (const std::string& line : edited) newBytes += line + eol;
    ClassifiedText oldText, newText;
    ClassifyText(Syntax::kCFamily, oldBytes, &oldText);
    ClassifyText(Syntax::kCFamily, newBytes, &newText);

    LineDiffOptions whole, pieces;
    // Rounds 0 to 2 compare blanks and rounds 3 to 5 ignore them; as the line end alternates by
    // round, each setting meets both LF and CR LF.
    whole.ignoreSpace = pieces.ignoreSpace = round >= 3;
    whole.alignWholeUpTo = SIZE_MAX;
    // With 8000 old lines the pair is over this limit, while SIZE_MAX above keeps the other run
    // whole.
    pieces.alignWholeUpTo = 4000;
    DiffCounts wholeCounts, pieceCounts;
    std::string error;
    ASSERT_TRUE(DiffClassified(oldText, newText, whole, &wholeCounts, &error)) << error;
    ASSERT_TRUE(DiffClassified(oldText, newText, pieces, &pieceCounts, &error)) << error;
    SCOPED_TRACE(round);
    // Comparing whole deltas is stricter than comparing sums, which would still hold if the pieces
    // matched other lines.
    EXPECT_EQ(pieceCounts[E], wholeCounts[E]);
    EXPECT_EQ(pieceCounts[C], wholeCounts[C]);
    EXPECT_EQ(pieceCounts[B], wholeCounts[B]);
    EXPECT_EQ(pieceCounts.reclassified, wholeCounts.reclassified);
  }
}

}  // namespace
}  // namespace quorvix
