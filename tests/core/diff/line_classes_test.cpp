// The counters' line-by-line decision: every line's class, and per file the
// effective lines numbering B and the comment lines C, against the fast
// counter and the plain reference counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/step_counter.h"
#include "support/reference_counter.h"

namespace quorvix {
namespace {

using namespace std::string_literals;
using testing::ReferenceCount;

struct Collected : LineSink {
  std::vector<std::string> texts;
  std::string classes;  // one letter per line: E, C or B
  void OnLine(std::string_view text, LineClass lineClass) override {
    texts.emplace_back(text);
    classes.push_back(lineClass == LineClass::kEffective ? 'E'
                      : lineClass == LineClass::kComment ? 'C'
                                                         : 'B');
  }
};

Collected Classify(Syntax syntax, std::string_view bytes, StepCounts* counts = nullptr) {
  Collected sink;
  CStepCounter counter;
  StepCounts result = counter.ClassifyLines(syntax, bytes.data(), bytes.size(), sink);
  if (counts != nullptr) *counts = result;
  return sink;
}

// Each class sums to the counts, and the counts are those of the counter and
// of the reference.
void ExpectSumsMatch(Syntax syntax, std::string_view bytes) {
  StepCounts counts;
  const Collected lines = Classify(syntax, bytes, &counts);
  CStepCounter counter;
  const StepCounts fast = counter.CountBytes(syntax, bytes.data(), bytes.size());
  EXPECT_EQ(counts, fast);
  EXPECT_EQ(counts, ReferenceCount(syntax, bytes));
  EXPECT_EQ(static_cast<int32_t>(lines.classes.size()), fast.nAll - 1);
  EXPECT_EQ(std::count(lines.classes.begin(), lines.classes.end(), 'E'), fast.nEffective);
  EXPECT_EQ(std::count(lines.classes.begin(), lines.classes.end(), 'C'), fast.nComment);
}

struct Case {
  const char* name;
  Syntax syntax;
  std::string bytes;
  const char* classes;               // expected class of each line
  std::vector<std::string> texts{};  // expected texts, when given
};

TEST(LineClassesTest, EachLineGetsTheCountersClass) {
  const Syntax c = Syntax::kCFamily, p = Syntax::kObjectPascal;
  const Case cases[] = {
      {"empty file", c, "", ""},
      {"code, comment, blank", c, "int a;\n// c\n\n  \t\n", "ECBB"},
      {"last line without LF", c, "a\nb", "EE", {"a", "b"}},
      {"block comment over blank line", c, "/* a\n\nb */\n", "CCC"},
      {"code after block comment end", c, "/* a\n  \nb */ int x;\n", "CCE"},
      {"code then comment opens", c, "x=1; /* a\nb\n", "EC"},
      {"backslash carries // on", c, "// a\\\nnext\n", "CC"},
      {"literal holding //", c, "s = \"//\";\nx;\n", "EE"},
      {"takes back a byte never counted", c, "/* a *//* b */\n", "E"},
      {"CR LF is one line end", c, "a;\r\n// c\r\n\r\n", "ECB", {"a;", "// c", ""}},
      {"lone CR stays in the line", c, "a\rb\n\r", "EE", {"a\rb", "\r"}},
      {"NUL ends the text of its line", c, "x\0// y\n// z\n"s, "EC", {"x", "// z"}},
      {"NUL alone makes a blank line", c, "a\n\0"s, "EB", {"a", ""}},
      {"0x1A ends the file", c, "a\n\x1A// c\n", "E", {"a"}},
      {"CR before 0x1A is a byte", c, "a\r\x1A", "E", {"a\r"}},
      {"pascal braces and parens", p, "{\n  c\n}\n(* x *) y;\nbegin\n", "CCCEE"},
      {"pascal string with brace", p, "x := 'a { b';\ny;\n", "EE"},
      {"pascal // ignores backslash", p, "// a\\\nnext\n", "CE"},
      // Lines longer than 16 bytes, closed or left open on a later line.
      {"long lines in and out of comments", c,
       "int a = b / c * d; /* first\n  still a comment line\t here\n    and * then / it */ "
       "x = 1;\n  int long_name_of_a_variable;\n",
       "ECEE"},
      {"pascal comments over long lines", p,
       "(* open here\n  a long line of comment text ) *\n end *) x := (a * b);\n"
       "{ brace comment\n  a long line ) of *) text }  y := 'a';\n",
       "CCECE"},

  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Collected lines = Classify(test.syntax, test.bytes);
    EXPECT_EQ(lines.classes, test.classes);
    if (!test.texts.empty()) {
      EXPECT_EQ(lines.texts, test.texts);
    }
    ExpectSumsMatch(test.syntax, test.bytes);
  }
}

// Each line's class as the reference counter gives it: the change in B and
// C between the text up to the line's end and the text before the line.
std::string ReferenceClasses(Syntax syntax, std::string_view bytes) {
  std::string classes;
  StepCounts before = ReferenceCount(syntax, "");
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t lf = bytes.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    const StepCounts after = ReferenceCount(syntax, bytes.substr(0, end));
    if (after.nAll == before.nAll) break;  // 0x1A: no more lines
    classes.push_back(after.nEffective != before.nEffective ? 'E'
                      : after.nComment != before.nComment   ? 'C'
                                                            : 'B');
    before = after;
    pos = end;
  }
  return classes;
}

// Random text from the bytes the rules care about, some with long runs of
// bytes that only count (the quick path for such lines, taken 16 bytes at a
// time): every line's class is the reference's, and the sums match.
TEST(LineClassesTest, RandomInputClassesEveryLineAsTheReference) {
  const std::string rules = "ab /*\"'\\{}()\n\n\r\t\x1A";
  const std::string plain = "abcdefgh  \t;=";
  std::mt19937 random(14);
  for (int round = 0; round < 3000; ++round) {
    // Every other text is mostly bytes that only count, a byte the rules
    // look at one in six.
    const bool runs = round % 2 == 1;
    std::string bytes(random() % (runs ? 400 : 200), ' ');
    for (char& ch : bytes)
      ch = runs && random() % 6 != 0 ? plain[random() % plain.size()]
                                     : rules[random() % rules.size()];
    if (round % 7 == 0 && !bytes.empty()) bytes[random() % bytes.size()] = '\0';
    for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal}) {
      SCOPED_TRACE(::testing::PrintToString(bytes));
      ExpectSumsMatch(syntax, bytes);
      EXPECT_EQ(Classify(syntax, bytes).classes, ReferenceClasses(syntax, bytes));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace quorvix
