// The project a workspace line names.
//
// A workspace names each of its projects on a line of its own that begins
// with "Project: ", for example
//   Project: "Viewer"=".\viewer\Viewer.dsp" - Package Owner=<4>
// The text after those nine bytes is the remainder. The project file
// reference is cut from it: it starts right after the remainder's first "="
// (at its first byte when it holds none) and ends with the last byte of its
// first ".dsp". The line above names the reference
//   ".\viewer\Viewer.dsp
// with the opening quote and without the closing one. The reference is not
// validated, trimmed or resolved.
//
// Bytes are compared one by one. In UTF-8, and in well-formed code page 932
// text too, no byte of a multibyte character is a "=" or a ".", so neither
// search can match inside such a character.
#pragma once

#include <string>
#include <string_view>

namespace quorvix {

// The nine bytes that open a project line. Compared ignoring the case of
// ASCII letters; the last one is a blank.
inline constexpr std::string_view kProjectLinePrefix = "Project: ";

// On success returns true and sets *reference to the project file reference
// of `line`, as described above. Returns false, leaving *reference
// unchanged, when the line names no project:
//  - its first nine bytes are not "Project: " in any case of letters (a
//    leading blank or tab, or a line shorter than nine bytes, never matches);
//  - its remainder holds no ".dsp" (compared exactly, so ".DSP" is not one);
//  - the remainder's first "=" lies after its first ".dsp", which would
//    leave nothing to cut.
// `line` is one line without its line end.
// REQUIRES: reference != nullptr.
bool TakeProjectReference(std::string_view line, std::string* reference);

}  // namespace quorvix
