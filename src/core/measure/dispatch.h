// Which counter, if any, measures a path: taken from the path's extension,
// the extension lists and the analysis-target mode. A path whose last
// component has no extension is taken for a folder.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/frame/ext_list.h"

namespace quorvix {

// The analysis-target mode.
enum Lang : int32_t {
  kLangAuto = -1,         // the C-family list first, then the ObjectPascal list
  kLangCFamily = 0,       // the C-family list only
  kLangObjectPascal = 1,  // the ObjectPascal list only
  kLangVbScript = 2,      // no list: nothing is measured
};

enum class Dispatch : uint8_t {
  kFolder,        // no extension: walk it as a folder
  kCFamily,       // measure with the C-family counter
  kObjectPascal,  // measure with the ObjectPascal counter
  kNotMeasured,   // an extension no list allows in this mode
};

// The extension of `path`: its last component (after the last '/' or '\\')
// from the last '.' to the end, dot included; "" when that component has no
// dot, "." when it ends in one. Bytes are looked at one by one, which steps
// over UTF-8 sequences whole: none of their bytes is ASCII.
std::string_view TakeExtension(std::string_view path);

// a == b, where the ASCII letters A-Z equal a-z and every other byte must match.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `extension` equals "." followed by some entry of `list`.
bool ExtensionInList(std::string_view extension, const ExtList& list);

// Decides what happens to a path handed in from outside. Any mode other than
// the four above measures nothing.
Dispatch DispatchPath(std::string_view path, int32_t nLang, const ExtList& cFamily,
                      const ExtList& objectPascal);

}  // namespace quorvix
