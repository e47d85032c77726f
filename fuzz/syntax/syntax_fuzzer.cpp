// Holds the syntax engine to the plain reference reader on random language
// descriptions and random texts.
//
// Input layout:
//   byte 0      bit 0: the text is the input's bytes as they are (1), or made
//               of the language's own markers (0); bit 1: a language of the
//               table (1) instead of a made-up one; bit 2: a made-up one
//               with the rules around a marker only; bit 3: with bit 2,
//               only the rules whose regions masks alone find; bit 4
//               (without bit 2): the rules masks read with the general
//               walk's help;
//   bytes 1-16  the choices that make up the language (or pick one of the
//               table's) and, for a made-up text, its pieces;
//   the rest    the text, or the choices for its pieces;
// The text is counted whole with and without vectors and fed in blocks of
// the sizes the input's bytes give; every count and every line's class must
// equal the reference's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/lang/syntax_engine.h"
#include "support/reference_engine.h"

namespace {

using namespace quorvix;

void Fail(const char* what, const Language& language, const std::string& text) {
  std::fprintf(stderr, "%s\n%s\ntext (%zu bytes):\n%s\n", what,
               testing::DescribeLanguage(language).c_str(), text.size(), text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  size_t at = 1;
  const size_t header = std::min<size_t>(size, 17);
  auto next = [&]() -> unsigned { return at < header ? data[at++] : 0u; };

  testing::MadeUpLanguage made;
  const Language* language = nullptr;
  std::shared_ptr<const CompiledLanguage> ownCompiled;
  const CompiledLanguage* compiled = nullptr;
  if (mode & 2) {
    const size_t index = next() % Languages().size();
    language = &Languages()[index];
    compiled = &CompiledLanguageAt(index);
  } else {
    made = testing::MakeUpLanguage(next);
    if (mode & 4)
      made.language = (mode & 8) != 0 ? testing::MaskRulesOnly(made.language)
                                      : testing::PlainRulesOnly(made.language);
    else if (mode & 16)
      made.language = testing::HybridRulesOnly(made.language);
    language = &made.language;
    ownCompiled = CompileLanguage(made.language);
    compiled = ownCompiled.get();
  }
  std::string text;
  if (mode & 1) {
    text.assign(reinterpret_cast<const char*>(data) + header, size - header);
  } else {
    size_t piece = header;
    auto more = [&]() -> unsigned { return piece < size ? data[piece++] : 0u; };
    text = testing::MakeUpText(*language, size - header, more);
  }

  std::vector<LineClass> want;
  const StepCounts reference = testing::ReferenceCount(*language, text, &want);
  for (bool vectors : {true, false}) {
    SyntaxEngine engine;
    engine.UseVectors(vectors);
    std::vector<LineClass> got;
    if (!(engine.Classify(*compiled, text.data(), text.size(), &got) == reference) || got != want)
      Fail(vectors ? "whole text, vectors" : "whole text, bytes", *language, text);
    // In blocks, each in a buffer of exactly its size.
    engine.Begin(*compiled);
    size_t pos = 0, k = 0;
    while (pos < text.size()) {
      const size_t length = std::min<size_t>(text.size() - pos, 1 + data[k++ % size] % 97);
      std::unique_ptr<char[]> block(new char[length]);
      std::copy(text.data() + pos, text.data() + pos + length, block.get());
      engine.Feed(block.get(), length);
      pos += length;
    }
    if (!(engine.Finish() == reference)) Fail("in blocks", *language, text);
  }
  return 0;
}
