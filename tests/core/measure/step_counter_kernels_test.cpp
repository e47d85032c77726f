// The counting kernels held to the plain reference counter on inputs built
// to hit their edges: regions that open or close right at a 64-byte chunk's
// edge, markers split over two chunks, literals and comments inside one
// another, CR LF split over chunks, NUL, 0x1A and unterminated regions at the
// end. Every classifier this processor offers, every way of cutting the
// blocks the table asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/measure/step_counter.h"
#include "support/reference_counter.h"

namespace quorvix {
namespace {

using testing::ReferenceCount;
using Vectors = CStepCounter::Vectors;

std::vector<Vectors> EveryClassifier() {
  std::vector<Vectors> supported;
  for (Vectors vectors : {Vectors::kNone, Vectors::kSse2, Vectors::kAvx2, Vectors::kAvx512}) {
    if (CStepCounter::Supports(vectors)) supported.push_back(vectors);
  }
  return supported;
}

// `text` counted whole and cut once at every place in [cutFrom, cutTo), with
// every classifier; all must agree with the reference.
void ExpectAsReference(Syntax syntax, const std::string& text, size_t cutFrom = 1,
                       size_t cutTo = std::string::npos) {
  const StepCounts want = ReferenceCount(syntax, text);
  for (Vectors vectors : EveryClassifier()) {
    SCOPED_TRACE("classifier " + std::to_string(static_cast<int>(vectors)));
    CStepCounter counter;
    ASSERT_TRUE(counter.UseVectors(vectors));
    ASSERT_EQ(counter.CountBytes(syntax, text.data(), text.size()), want)
        << "whole: " << ::testing::PrintToString(text);
    for (size_t cut = cutFrom; cut < std::min(cutTo, text.size()); ++cut) {
      counter.Begin(syntax);
      counter.Feed(text.data(), cut);
      counter.Feed(text.data() + cut, text.size() - cut);
      ASSERT_EQ(counter.Finish(), want)
          << "cut at " << cut << ": " << ::testing::PrintToString(text);
    }
  }
}

// Each snippet placed so that its every byte in turn falls on a chunk's
// last byte (offsets 54-64 before the edge at 64), in both syntaxes, with
// and without more text after it, after text that leaves a region open into
// the snippet; the blocks cut near the edge.
TEST(StepCounterKernelsTest, SnippetsAcrossChunkEdges) {
  const std::string snippets[] = {
      "//",
      "/*",
      "*/",
      "(*",
      "*)",
      "/*/",
      "(*)",
      "*//",
      "*/*",
      "//*",
      "///",
      "\"'\"",
      "'\"'",
      "\"//\"",
      "'/*'",
      "'(*'",
      "\"*/\"",
      "/* ' */",
      "/* \" */",
      "{ ' }",
      "' { '",
      "// \"\n\"",
      "// '\n'",
      "\"\\\"",
      "'\\''",
      "'It''s'",
      "// a \\\nb",
      "// a \\\r\nb",
      "// a \\\r\r\nb",
      "\r\n",
      "\r\r\n",
      "\n\r",
      "/*\r\n*/",
      "\"a\r\nb\"",
      std::string("a\0b\nc", 5),
      std::string("/*\0*/\n", 6),
      std::string("'\0'\n'", 5),
      "x\x1a/*",
      "\"\x1a",
      "{\x1a}",
      "\t \f\v\n",
      "\"*\"",
      "'*'",
      "/**/",
      "(**)",
      "{}",
      "}{",
      "'''",
      "\"\"\"",
      "\"\\\\\" // c",
      "'\\\\' /* c */",
      "\"a\\\nb\" // c",
      "'\\'' // c",
      "\\\"",
  };
  const std::string openers[] = {"", "\"", "'", "/*", "(*", "{", "//"};
  for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal, Syntax::kCFamilyEscapes}) {
    SCOPED_TRACE("syntax " + std::to_string(static_cast<int>(syntax)));
    for (const std::string& snippet : snippets) {
      for (const std::string& opener : openers) {
        for (size_t at = 54; at <= 64; ++at) {
          std::string text = opener + std::string(at - opener.size(), 'x') + snippet;
          ExpectAsReference(syntax, text, at - 2, at + 4);  // ends inside whatever is open
          ExpectAsReference(syntax, text + " tail */ } *) ' \" x\n" + std::string(70, 'y'), at - 2,
                            at + 4);
        }
      }
    }
  }
}

// Many regions in one chunk, regions ending on the chunk's last byte and
// starting on its first, a region open over several whole chunks.
TEST(StepCounterKernelsTest, RegionsFillingChunks) {
  std::vector<std::string> texts;
  for (const std::string& unit :
       {std::string("\"a\""), std::string("'b'"), std::string("/*c*/"), std::string("(*d*)"),
        std::string("{e}"), std::string("//f\n"), std::string("\"\""), std::string("'")}) {
    std::string repeated;
    while (repeated.size() < 200) repeated += unit;
    for (size_t shift = 0; shift < unit.size() + 1; ++shift)
      texts.push_back(std::string(shift, ' ') + repeated);
  }
  texts.push_back("/*" + std::string(300, 'c') + "*/x\n");
  texts.push_back("\"" + std::string(62, 'c') + "\"" + std::string(64, 'd') + "\"\n");
  texts.push_back(std::string(63, 'x') + "\"" + std::string(64, '*') + "\"\n");
  texts.push_back(std::string(62, ' ') + "/*" + std::string(62, '\n') + "*/" + "\n");
  for (Syntax syntax : {Syntax::kCFamily, Syntax::kObjectPascal}) {
    for (const std::string& text : texts) ExpectAsReference(syntax, text);
  }
}

}  // namespace
}  // namespace quorvix
