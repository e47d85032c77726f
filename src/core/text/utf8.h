// UTF-8 well-formedness. Inside the program all text is UTF-8, but a Linux
// file name can be any bytes; code that must not lose a byte asks here
// before it treats a text as characters.
#pragma once

#include <string_view>

namespace quorvix {

// Returns true if `text` is well-formed UTF-8: every character in its
// shortest form, no surrogate (U+D800..U+DFFF), nothing above U+10FFFF, no
// sequence cut short. The empty text and text holding NUL bytes are valid.
bool IsValidUtf8(std::string_view text);

// Returns true if every byte of `text` is below 0x80.
bool IsAscii(std::string_view text);

}  // namespace quorvix
