// Reading a number back from a row text, the way the C library's atol reads
// it on a platform whose long has 32 bits. Rows are texts only, so totals
// and every other reader of a row get their numbers this way.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvix {

// Returns the number at the start of `text`: white space (blank, tab, LF,
// VT, FF, CR) is skipped, then an optional "+" or "-", then decimal digits
// up to the first other character. A text without digits there gives 0.
// Digits beyond the 32-bit range wrap around (modulo 2^32, two's
// complement), as a 32-bit accumulator does; never fails.
// Independent of the process locale: the GUI sets the user's locale, and a
// row text must read the same under any locale.
int32_t ReadLong(std::string_view text);

}  // namespace quorvix
