// The syntax engine held to the plain reference reader: every language of
// the table and made-up languages, on texts made of their own markers, with
// and without vectors and fed in blocks of any size.
#include <gtest/gtest.h>

#include <random>

#include "core/lang/syntax_engine.h"
#include "support/reference_engine.h"

namespace quorvix {
namespace {

using testing::MadeUpLanguage;
using testing::MakeUpLanguage;
using testing::MakeUpText;
using testing::ReferenceCount;

std::string Letters(const std::vector<LineClass>& classes) {
  std::string text;
  for (LineClass c : classes)
    text += c == LineClass::kEffective ? 'B' : c == LineClass::kComment ? 'C' : '_';
  return text;
}

// Fails with the language and the text when the engine and the reference
// disagree on any count or any line's class.
void Agree(const Language& language, const CompiledLanguage& compiled, const std::string& text,
           std::mt19937& random) {
  std::vector<LineClass> want;
  const StepCounts reference = ReferenceCount(language, text, &want);
  for (bool vectors : {true, false}) {
    SyntaxEngine engine;
    engine.UseVectors(vectors);
    std::vector<LineClass> got;
    ASSERT_EQ(engine.Classify(compiled, text.data(), text.size(), &got), reference)
        << testing::DescribeLanguage(language) << " vectors " << vectors << " got " << Letters(got)
        << " want " << Letters(want) << " text:\n"
        << text;
    ASSERT_EQ(got, want) << testing::DescribeLanguage(language) << " text:\n" << text;
    engine.Begin(compiled);
    for (size_t at = 0; at < text.size();) {
      const size_t piece = std::min<size_t>(text.size() - at, 1 + random() % 200);
      engine.Feed(text.data() + at, piece);
      at += piece;
    }
    ASSERT_EQ(engine.Finish(), reference)
        << testing::DescribeLanguage(language) << " in blocks, text:\n"
        << text;
  }
}

TEST(EngineReferenceTest, EveryLanguageOfTheTableAgrees) {
  std::mt19937 random(2026);
  auto next = [&] { return static_cast<unsigned>(random()); };
  for (size_t i = 0; i < Languages().size(); ++i)
    for (int round = 0; round < 60; ++round)
      Agree(Languages()[i], CompiledLanguageAt(i),
            MakeUpText(Languages()[i], 1 + random() % 400, next), random);
}

// The text with runs of the escape byte (the strings' or code's) put in
// here and there: runs of either length, some across the engine's 64-byte
// chunks.
std::string WithEscapeRuns(const Language& language, std::string text, std::mt19937& random) {
  char escape = language.codeEscape;
  for (const StringForm& form : language.strings)
    if (form.escape != 0) escape = form.escape;
  if (escape == 0) return text;
  for (size_t runs = 1 + text.size() / 16; runs > 0; --runs)
    text.insert(random() % (text.size() + 1), std::string(1 + random() % 3, escape));
  return text;
}

// 3,000 made-up languages, each reduced by `rules`, with four texts of up
// to `pieces` of its markers (with runs of escapes put in, if asked).
void MadeUpLanguagesAgree(unsigned seed, Language (*rules)(Language), size_t pieces,
                          bool escapeRuns) {
  std::mt19937 random(seed);
  auto next = [&] { return static_cast<unsigned>(random()); };
  for (int round = 0; round < 3000; ++round) {
    const MadeUpLanguage made = MakeUpLanguage(next);
    const Language language = rules(made.language);
    const auto compiled = CompileLanguage(language);
    for (int text = 0; text < 4; ++text) {
      std::string bytes = MakeUpText(language, 1 + random() % pieces, next);
      if (escapeRuns) bytes = WithEscapeRuns(language, std::move(bytes), random);
      Agree(language, *compiled, bytes, random);
    }
  }
}

Language AllRules(Language language) { return language; }

TEST(EngineReferenceTest, MadeUpLanguagesAgree) {
  MadeUpLanguagesAgree(1200, AllRules, 400, false);
}

TEST(EngineReferenceTest, PlainMadeUpLanguagesAgree) {
  MadeUpLanguagesAgree(1300, testing::PlainRulesOnly, 400, false);
}

// The same, stripped further to the rules whose regions masks alone find:
// the walk that takes every form's openers and ends of a chunk at once.
TEST(EngineReferenceTest, MaskMadeUpLanguagesAgree) {
  MadeUpLanguagesAgree(1400, testing::MaskRulesOnly, 400, true);
}

// The rules the masks walk hands to the general walk for, and takes back
// after: raw strings, long brackets, nesting, doubled closers (and holes,
// which leave a description to the general walk).
TEST(EngineReferenceTest, HybridMadeUpLanguagesAgree) {
  MadeUpLanguagesAgree(1500, testing::HybridRulesOnly, 600, true);
}

}  // namespace
}  // namespace quorvix
