// The text of the list file's UTF-16 string form, mapped to and from the
// program's byte strings without losing a byte.
//
// Inside the program text is UTF-8, but a Linux file name can be any bytes.
// The mapping carries both:
//   - each well-formed UTF-8 character becomes its UTF-16 code unit or
//     surrogate pair;
//   - each byte that does not belong to a well-formed UTF-8 character (a
//     byte 0x80..0xFF: stray continuation bytes, cut or overlong sequences,
//     encoded surrogates, values above U+10FFFF) becomes the lone low
//     surrogate U+DC00 + byte, that is U+DC80..U+DCFF.
// Well-formed UTF-16 never holds a lone low surrogate, so reading maps those
// units back to their bytes and every byte string survives the round trip
// exactly. (This is the mapping Python calls "surrogateescape".)
#pragma once

#include <string>
#include <string_view>

namespace quorvix {

// The UTF-16 units that carry `bytes`, by the mapping above.
// Utf16FormToBytes(BytesToUtf16Form(b)) == b for every byte string b.
std::u16string BytesToUtf16Form(std::string_view bytes);

// The bytes carried by `units`: surrogate pairs and other units as UTF-8,
// a lone U+DC80..U+DCFF as the byte it stands for. A lone surrogate that
// stands for no byte (U+D800..U+DBFF not followed by a low surrogate,
// U+DC00..U+DC7F) cannot come from BytesToUtf16Form; it reads as U+FFFD
// REPLACEMENT CHARACTER.
std::string Utf16FormToBytes(std::u16string_view units);

}  // namespace quorvix
