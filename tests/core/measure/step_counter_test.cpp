// The line counters against worked examples, against the plain reference
// counters on random input, and with the input cut into blocks anywhere.
#include "core/measure/step_counter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/reference_counter.h"

namespace quorvix {

// Read by GoogleTest when a comparison fails.
void PrintTo(const StepCounts& c, std::ostream* os) {
  *os << "A=" << c.nAll << " B=" << c.nEffective << " C=" << c.nComment;
}

namespace {

using testing::ReferenceCount;

struct Case {
  const char* name;
  std::string bytes;
  StepCounts expected;  // A, B, C
};

// Counts `bytes` fed whole, byte by byte, and cut once at every place; all
// must agree with `expected` and with the reference counter.
void ExpectCounts(Syntax syntax, const Case& c) {
  SCOPED_TRACE(c.name);
  CStepCounter counter;
  EXPECT_EQ(counter.CountBytes(syntax, c.bytes.data(), c.bytes.size()), c.expected);
  EXPECT_EQ(ReferenceCount(syntax, c.bytes), c.expected) << "reference";

  counter.Begin(syntax);
  for (char b : c.bytes) counter.Feed(&b, 1);
  EXPECT_EQ(counter.Finish(), c.expected) << "byte by byte";

  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    counter.Begin(syntax);
    counter.Feed(c.bytes.data(), cut);
    counter.Feed(c.bytes.data() + cut, c.bytes.size() - cut);
    EXPECT_EQ(counter.Finish(), c.expected) << "cut at " << cut;
  }
}

std::string S(const char* bytes, size_t n) { return std::string(bytes, n); }

TEST(StepCounterTest, TextStreamRules) {
  const Case cases[] = {
      {"empty file", "", {1, 0, 0}},
      {"two lines", "a\nb\n", {3, 2, 0}},
      {"last line without line feed", "a\nb", {3, 2, 0}},
      {"empty line", "\n", {2, 0, 0}},
      {"blanks and tabs", " \t \n", {2, 0, 0}},
      {"CR LF is one line end", "a\r\nb\r\n", {3, 2, 0}},
      {"CR LF alone is an empty line", "\r\n", {2, 0, 0}},
      {"lone CR is a code byte", "\r", {2, 1, 0}},
      {"lone CR before CR LF", "\r\r\n", {2, 1, 0}},
      {"CR between lines stays in the line", "a\rb\n", {2, 1, 0}},
      {"0x1A ends the file",
       "a\n\x1a"
       "b\n",
       {2, 1, 0}},
      {"0x1A in the middle of a line",
       "ab\x1a"
       "cd\nef\n",
       {2, 1, 0}},
      {"0x1A after a CR", "a\r\x1a\n", {2, 1, 0}},
      {"NUL ends the text of its line", S("\0abc\n", 5), {2, 0, 0}},
      {"NUL after code", S("x\0// c\n", 7), {2, 1, 0}},
      {"NUL alone is a line", S("\0", 1), {2, 0, 0}},
      {"NUL then 0x1A", S("a\0b\x1a\nc\n", 8), {2, 1, 0}},
      {"full-width space is code", "\x81\x40\n", {2, 1, 0}},
  };
  for (const Case& c : cases) {
    ExpectCounts(Syntax::kCFamily, c);
    ExpectCounts(Syntax::kObjectPascal, c);
  }
}

TEST(StepCounterTest, CFamilyLines) {
  const Case cases[] = {
      {"code with comments", "int a;\nint a; // c\n/* c */ int a;\nint a; /* c */\n", {5, 4, 0}},
      {"comment lines", "// c\n//\n/* c */\n/**/\n", {5, 0, 4}},
      {"open block comment", "/*\n", {2, 0, 1}},
      {"block over three lines", "/* a\n\nb */\n", {4, 0, 3}},
      {"code after a block closes", "/* a\n  \nb */ int x;\n", {4, 1, 2}},
      {"block opened after code", "x=1; /* a\nb\n", {3, 1, 1}},
      {"stray close", "  */\n", {2, 1, 0}},
      {"backslash continues //", "// a\\\nnext\n", {3, 0, 2}},
      {"blank after backslash", "// a\\ \nnext\n", {3, 1, 1}},
      {"backslash before CR LF", "// a\\\r\nnext\r\n", {3, 0, 2}},
      {"second byte 0x5C after //", "x = 1; // \x8b\x40\x94\x5c\nnext\n", {3, 1, 1}},
      {"backslash cut short by NUL", S("// a\\\0 \nnext\n", 13), {3, 0, 2}},
      {"// inside a literal", "s = \"//\";\nx;\n", {3, 2, 0}},
      {"/* inside a literal", "s = \"/*\";\nx;\n", {3, 2, 0}},
      {"double quote in single quotes", "'\"'\n// c\n", {3, 1, 1}},
      {"backslash does not escape", "s = \"a\\\"b\";\n// c\ny\n", {4, 3, 0}},
      {"asterisks in an open literal", "\"\n***\n", {3, 1, 1}},
      {"blank line in an open literal", "\"\n  \n", {3, 1, 0}},
      {"code count below zero", "/* a *//* b */\n", {2, 1, 0}},
      {"open and close at once", "/*/ x\n", {2, 1, 0}},
      {"slash star takes back its slash", "a/*\n*/\n", {3, 1, 1}},
  };
  for (const Case& c : cases) ExpectCounts(Syntax::kCFamily, c);
}

TEST(StepCounterTest, ObjectPascalLines) {
  const Case cases[] = {
      {"code and //", "begin\nx := 1; // c\n// c\n", {4, 2, 1}},
      {"brace comments", "{ c }\n{\n  c\n}\n", {5, 0, 4}},
      {"paren-star comments", "(* c *)\n(*\n\n*)\n", {5, 0, 4}},
      {"empty comments", "{}\n(**)\n", {3, 0, 2}},
      {"directive", "{$R *.res}\n", {2, 0, 1}},
      {"code after comments", "{a} x := 1;\n(* { *) x\n", {3, 2, 0}},
      {"parenthesis and asterisk", "x := (a * b);\n", {2, 1, 0}},
      {"brace in a string", "x := 'a { b';\ny;\n", {3, 2, 0}},
      {"doubled apostrophe", "x := 'it''s';\n// c\n", {3, 1, 1}},
      {"string left open", "x := 'abc;\n// c\n", {3, 2, 0}},
      {"(*) inside //", "// see (*) here\nnext\n", {3, 1, 1}},
      {"(* inside braces", "{ see (* }\nnext\n", {3, 1, 1}},
      {"(*) opens and closes", "(*)\nx\n", {3, 1, 1}},
      {"two comments on a line", "(* a *)(* b *)\n{a}{b}\n", {3, 0, 2}},
      {"stray closers", "} stray\n*) stray\n", {3, 2, 0}},
      {"backslash does not continue //", "// c\\\nnext\n", {3, 1, 1}},
      {"double quotes are ordinary", "s := \"abc\";\n// c\n", {3, 1, 1}},
      {"asterisk in a string is code", "'\n***\n", {3, 2, 0}},
  };
  for (const Case& c : cases) ExpectCounts(Syntax::kObjectPascal, c);
}

TEST(StepCounterTest, BeginResetsEverything) {
  CStepCounter counter;
  counter.CountBytes(Syntax::kCFamily, "/* open\n\"", 9);
  EXPECT_EQ(counter.CountBytes(Syntax::kCFamily, "x\n", 2), (StepCounts{2, 1, 0}));
  counter.Begin(Syntax::kObjectPascal);
  counter.Feed("{\r", 2);  // ends on a pending CR and an open comment
  counter.Begin(Syntax::kObjectPascal);
  counter.Feed("\nx", 2);
  EXPECT_EQ(counter.Finish(), (StepCounts{3, 1, 0}));
}

// Random text over the bytes the rules care about, cut into random blocks:
// the fast counter must agree with the reference every time.
TEST(StepCounterTest, AgreesWithReferenceOnRandomInput) {
  // The bytes the rules care about, some plain ones, and a NUL.
  static constexpr char kBytes[] =
      "/*'\"{}()\\ \t\r\n\x1a"
      "ab;\x81\x40\x5c///**/  xx\n\n";
  const std::string alphabet = std::string(kBytes, sizeof kBytes - 1) + std::string(1, '\0');
  std::mt19937 random(20261215);
  CStepCounter counter;
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 120, ' ');
    for (char& b : text) b = alphabet[random() % alphabet.size()];
    // Long plain runs exercise the bulk scanning.
    if (round % 7 == 0) text.insert(random() % (text.size() + 1), std::string(random() % 70, 'q'));
    for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal}) {
      counter.Begin(syntax);
      size_t at = 0;
      while (at < text.size()) {
        size_t n = std::min<size_t>(text.size() - at, 1 + random() % 40);
        counter.Feed(text.data() + at, n);
        at += n;
      }
      ASSERT_EQ(counter.Finish(), ReferenceCount(syntax, text))
          << "syntax " << static_cast<int>(syntax) << " text: " << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace quorvix
