// Conversion between the program's UTF-8 text and code page 932, the
// Japanese multibyte encoding of the file formats that ask for it (strings of
// the list file, the CSV export). Conversion happens at those borders only.
//
// Code page 932 here is Microsoft's variant with its extensions, as glibc's
// iconv names it "CP932". A conversion never loses a character: the
// converter's one-way mappings (such as U+00A5 YEN SIGN to the byte 0x5C,
// which reads back as a backslash) count as characters the code page cannot
// hold.
//
// Thread-safe: each thread uses its own converters.
#pragma once

#include <string>
#include <string_view>

namespace quorvix {

// Converts UTF-8 text to code page 932.
// On success returns true and *out holds exactly the converted bytes;
// converting them back with Cp932ToUtf8 gives `utf8` again, byte for byte.
// Returns false, with *out empty, when `utf8` is not well-formed UTF-8 or
// holds a character that code page 932 cannot hold exactly.
// ASCII text (NUL included) converts to itself.
bool Utf8ToCp932(std::string_view utf8, std::string* out);

// Converts code page 932 bytes to UTF-8.
// On success returns true and *out holds exactly the converted text.
// Returns false, with *out empty, when `cp932` holds a byte sequence that is
// not a character of the code page (a lead byte without its second byte, an
// unassigned code).
bool Cp932ToUtf8(std::string_view cp932, std::string* out);

}  // namespace quorvix
