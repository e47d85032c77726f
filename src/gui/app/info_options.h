// "quorvix --help" and "quorvix --version": answered on standard output
// before anything needs a display, so they work on a terminal without one.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvix {

// When `arguments` (without the program's name) hold "--help" or
// "--version", writes the usage or the version line to `out` and returns
// true (the program then ends with status 0); otherwise writes nothing and
// returns false.
bool AnswerInfoOption(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace quorvix
