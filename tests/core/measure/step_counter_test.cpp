// The line counters against worked examples, against the plain reference
// counters on random input, and with the input cut into blocks anywhere.
#include "core/measure/step_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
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

using Vectors = CStepCounter::Vectors;

// Every way of classifying that this build and processor offer.
std::vector<Vectors> SupportedVectors() {
  std::vector<Vectors> supported;
  for (Vectors vectors : {Vectors::kNone, Vectors::kSse2, Vectors::kAvx2}) {
    if (CStepCounter::Supports(vectors)) supported.push_back(vectors);
  }
  return supported;
}

// Counts `bytes` fed whole, byte by byte, and cut once at every place, with
// every classifier; all must agree with `expected` and with the reference.
void ExpectCounts(Syntax syntax, const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(ReferenceCount(syntax, c.bytes), c.expected) << "reference";
  for (Vectors vectors : SupportedVectors()) {
    SCOPED_TRACE("vectors " + std::to_string(static_cast<int>(vectors)));
    CStepCounter counter;
    ASSERT_TRUE(counter.UseVectors(vectors));
    EXPECT_EQ(counter.CountBytes(syntax, c.bytes.data(), c.bytes.size()), c.expected);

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
}

// `line` `times` times over.
std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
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

// The opt-in standard C escapes: a backslash in a literal makes the next
// byte ordinary; everything else is the C-family rule.
TEST(StepCounterTest, CFamilyWithStandardEscapes) {
  const Case cases[] = {
      {"an escaped quote in a character", "c = '\\''; // c\n/* d */\n", {3, 1, 1}},
      {"an escaped quote in a string", "s = \"\\\"\"; // c\n// d\n", {3, 1, 1}},
      {"an escaped backslash", "s = \"\\\\\";\n// c\n", {3, 1, 1}},
      {"a backslash ends its line", "s = \"a\\\nb\";\n// c\n", {4, 2, 1}},
      {"outside literals nothing changes", "x = a \\ b; // c\\\nnext\n", {3, 1, 1}},
      {"an escaped asterisk", "s = \"\\*\";\n", {2, 1, 0}},
  };
  for (const Case& c : cases) ExpectCounts(Syntax::kCFamilyEscapes, c);
  // The documented rule, for the first case: the literal stays open.
  CStepCounter counter;
  EXPECT_EQ(counter.CountBytes(Syntax::kCFamily, cases[0].bytes.data(), cases[0].bytes.size()),
            (StepCounts{3, 2, 0}));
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

// Texts longer than 64 bytes, counted 64 bytes at a time where the only
// control bytes are line feeds (and CRs before them): lines across the
// 64-byte boundaries, comments and literals left open over many lines.
TEST(StepCounterTest, LongTexts) {
  const std::string x63(63, 'x');
  const Case cFamily[] = {
      {"line feed at byte 63, then an empty line", x63 + "\n\n", {3, 1, 0}},
      {"CR LF across byte 64", x63 + "\r\nb\n", {3, 2, 0}},
      {"backslash before CR LF across byte 64", std::string(61, ' ') + "//\\\r\nnext\n", {3, 0, 2}},
      {"blank lines and code", Repeat("  \t \n\nx;\n", 20), {61, 20, 0}},
      {"block comment over many lines", "/*\n" + Repeat("  text\n\n", 15) + "*/ x;\n", {33, 1, 31}},
      {"literal left open over many lines", "\"\n" + Repeat("a*b\n  \n", 12), {26, 13, 0}},
      {"code count below zero, repeated", Repeat("/* a *//* b */\n", 10), {11, 10, 0}},
      {"comment markers over a boundary",
       std::string(62, ' ') + "/* c */\n" + x63 + "// c\n",
       {3, 1, 1}},
      {"continued // comments", Repeat("// a\\\n", 12) + "x\n", {14, 0, 13}},
      {"mixed lines", Repeat("int a; // c\n/* c */\n\n  s = \"//\";\n", 6), {25, 12, 6}},
  };
  for (const Case& c : cFamily) ExpectCounts(Syntax::kCFamily, c);

  const Case pascal[] = {
      {"brace comment over many lines",
       "{\n" + Repeat(" text (* x\n\n", 10) + "} x;\n",
       {23, 1, 21}},
      {"string left open over many lines", "'\n" + Repeat("a{b\n  \n", 12), {26, 13, 0}},
      {"paren-star comments, repeated", Repeat("(* a *) x := (a * b);\n(*)\n", 8), {17, 8, 8}},
      {"// ends with its line", Repeat("// c\\\nx\n", 10), {21, 10, 10}},
  };
  for (const Case& c : pascal) ExpectCounts(Syntax::kObjectPascal, c);
}

TEST(StepCounterTest, UseVectorsOnlyWhereSupported) {
  for (Vectors vectors : {Vectors::kNone, Vectors::kSse2, Vectors::kAvx2}) {
    CStepCounter counter;
    EXPECT_EQ(counter.UseVectors(vectors), CStepCounter::Supports(vectors));
    // Whatever it uses, a counter counts right.
    const std::string text = Repeat("x = 1; /* c */\n// c\n", 10);
    EXPECT_EQ(counter.CountBytes(Syntax::kCFamily, text.data(), text.size()),
              (StepCounts{21, 10, 10}));
  }
  EXPECT_TRUE(CStepCounter::Supports(Vectors::kNone));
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
  const std::vector<Vectors> supported = SupportedVectors();
  std::mt19937 random(20261215);
  CStepCounter counter;
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 120, ' ');
    for (char& b : text) b = alphabet[random() % alphabet.size()];
    // Long plain runs exercise the bulk scanning.
    if (round % 7 == 0) text.insert(random() % (text.size() + 1), std::string(random() % 70, 'q'));
    for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal, Syntax::kCFamilyEscapes}) {
      counter.UseVectors(supported[round % supported.size()]);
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

// Random source-like text, long enough and fed in blocks large enough that
// most of it is counted 64 bytes at a time; a few NULs, 0x1A, lone CRs and
// other control bytes send some 64-byte pieces down the byte-by-byte rules.
// The classifier changes from block to block, which must not matter either.
TEST(StepCounterTest, AgreesWithReferenceOnLongRandomInput) {
  static const char* const kTokens[] = {"//", "/*", "*/", "(*", "*)",   "{", "}",    "'",     "\"",
                                        "\\", "\n", "\n", "\n", "\r\n", " ", "  ",   "\t",    "x",
                                        "ab", "*",  "/",  "(",  ")",    ";", "\\\n", "\\\r\n"};
  static const char* const kRare[] = {"\r", std::string_view("\0", 1).data(), "\x1a", "\f"};
  const std::vector<Vectors> supported = SupportedVectors();
  std::mt19937 random(20261216);
  CStepCounter counter;
  for (int round = 0; round < 10000; ++round) {
    std::string text;
    const size_t length = random() % 700;
    const bool rare = round % 4 == 0;
    while (text.size() < length) {
      if (rare && random() % 150 == 0) {
        const char* token = kRare[random() % std::size(kRare)];
        text += token[0] == '\0' ? std::string(1, '\0') : std::string(token);
      } else {
        text += kTokens[random() % std::size(kTokens)];
      }
    }
    for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal}) {
      counter.Begin(syntax);
      size_t at = 0;
      while (at < text.size()) {
        counter.UseVectors(supported[random() % supported.size()]);
        const size_t n = std::min<size_t>(text.size() - at, 1 + random() % 300);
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
