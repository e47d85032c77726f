// Reading a ratio back from the text of a result-list row, the way the C
// library's atof reads it, and narrowing it to the single precision the list
// file keeps. (Whole numbers are read with ReadLong, core/list/read_long.h.)
// Unlike atof the reader never looks at the process locale: the decimal
// point is always ".", so a GUI that sets the user's locale still reads
// "33.3" as 33.3.
#pragma once

#include <string_view>

namespace quorvix {

// Reads a number like atof: white space, an optional sign, then either
// decimal digits with an optional "." and fraction and an optional exponent
// ("e" or "E", optional sign, digits; taken only when a digit follows), or
// one of the words "inf", "infinity", "nan" in any letter case (so the texts
// a ratio of infinity or NaN is shown with read back as that value).
// The result is the double nearest the decimal value; a value too large for
// a double gives +/-HUGE_VAL, one too small gives +/-0. Returns 0 when no
// number starts the text ("計測不能", ".", "e5"). Hexadecimal notation is
// not read: "0x10" reads as 0, as its longest decimal prefix "0".
double ReadDoubleText(std::string_view text);

// Narrows `value` to single precision the way an IEEE 754 conversion does
// (to the nearest float, a tie to the even one; beyond the largest float by
// half a unit or more, infinity), for every double, infinities and NaN
// included (NaN stays NaN with its sign). Defined for values a plain
// static_cast<float> would not be defined for.
float NarrowToFloat(double value);

}  // namespace quorvix
