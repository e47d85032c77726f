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

// Random text from the bytes the rules care about: the sums always match.
TEST(LineClassesTest, RandomInputSumsToTheCounts) {
  const std::string alphabet = "ab /*\"'\\{}()\n\n\r\t\x1A";
  std::mt19937 random(14);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 200, ' ');
    for (char& ch : bytes) ch = alphabet[random() % alphabet.size()];
    if (round % 7 == 0 && !bytes.empty()) bytes[random() % bytes.size()] = '\0';
    for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal}) {
      SCOPED_TRACE(::testing::PrintToString(bytes));
      ExpectSumsMatch(syntax, bytes);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace quorvix
