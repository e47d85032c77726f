// Every line's class as the syntax engine decides it, for comparing
// Quorvix with other counters line by line (bench/languages-compare.sh).
//
//   line_classes LANGUAGE-ID FILE...
//
// Prints one line per file: the path, a tab, and one letter per line of the
// file, in order: B code, C comment, '.' blank. The same decision that makes
// quorvix-cli's B and C. A file that cannot be read prints its path, a tab
// and '!', says so on standard error and makes the exit status 1; an unknown
// language id exits with 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/lang/language.h"
#include "core/lang/syntax_engine.h"
#include "core/measure/step_counter.h"

int main(int argc, char** argv) {
  using namespace quorvix;
  if (argc < 2) {
    std::cerr << "usage: line_classes LANGUAGE-ID FILE...\n";
    return 2;
  }
  const Language* language = FindLanguage(argv[1]);
  if (language == nullptr) {
    std::cerr << "line_classes: unknown language '" << argv[1] << "'\n";
    return 2;
  }
  const CompiledLanguage& compiled =
      CompiledLanguageAt(static_cast<size_t>(language - Languages().data()));
  SyntaxEngine engine;
  std::vector<LineClass> classes;
  std::string out;
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.assign(argv[i]).push_back('\t');
    if (!in.good() && !in.eof()) {
      std::cerr << "line_classes: cannot read " << argv[i] << "\n";
      out += "!\n";
      std::fwrite(out.data(), 1, out.size(), stdout);
      status = 1;
      continue;
    }
    classes.clear();
    engine.Classify(compiled, bytes.data(), bytes.size(), &classes);
    for (LineClass c : classes)
      out.push_back(c == LineClass::kEffective ? 'B' : c == LineClass::kComment ? 'C' : '.');
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return status;
}
