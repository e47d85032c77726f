// The one engine that counts a file by a language description
// (language.h): the only code that knows how a description is applied.
//
// A description is compiled once into lookup tables: for each state the
// engine can be in (code, a comment, a string), the bytes that may change
// it. The input is looked at 64 bytes at a time as bit masks (line feeds,
// bytes that are not blank, bytes that may change the state); the engine
// steps only from one such byte to the next and settles the lines between
// with bit arithmetic. Fed in blocks of any size, it holds back at most a
// few dozen bytes between blocks, so a file of any length counts with a
// fixed buffer and the counts do not depend on where blocks are cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/lang/language.h"
#include "core/measure/step_counter.h"

namespace quorvix {

class CompiledLanguage;

// The compiled form of Languages()[index], built on first use and kept.
const CompiledLanguage& CompiledLanguageAt(size_t index);

// Compiles any description (tests and the fuzzer make their own).
std::shared_ptr<const CompiledLanguage> CompileLanguage(const Language& language);

class SyntaxEngine {
 public:
  SyntaxEngine();
  ~SyntaxEngine();

  // Begin, Feed the file's bytes in order in blocks of any size, Finish.
  void Begin(const CompiledLanguage& language);
  void Feed(const char* data, size_t size);
  StepCounts Finish();

  // Counts `size` bytes as one whole file and appends every line's class to
  // *classes, in order: the same decision that makes B and C.
  StepCounts Classify(const CompiledLanguage& language, const char* data, size_t size,
                      std::vector<LineClass>* classes);

  // Whether the vector classification is used (it is where the processor
  // has AVX2); false makes the engine look at each byte with tables, for
  // tests that hold both ways to the same counts.
  static bool VectorsAvailable();
  void UseVectors(bool use) { m_vectors = use && VectorsAvailable(); }

  struct State;  // engine.cpp

 private:
  const CompiledLanguage* m_language = nullptr;
  std::unique_ptr<State> m_state;
  std::string m_carry;  // bytes held back for the next block
  bool m_vectors;
};

}  // namespace quorvix
