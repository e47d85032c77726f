// CQuorElement: one saved row of the result list, the unit of the list file
// (list_file_writer.h, list_file_reader.h); and the conversions between an
// element and the eight texts of a row (row_text.h).
//
// The fields are the list file's fields, with their widths: counts and size
// are 32-bit, the ratios single precision. A row's size may be any 64-bit
// value inside the program; an element keeps the 32 bits the file has room
// for.
#pragma once

#include <cstdint>
#include <string>

#include "core/list/row_text.h"

namespace quorvix {

struct CQuorElement {
  std::string m_strPath;          // column 1, the file's path
  int32_t m_nSize = 0;            // column 2, file size in bytes
  std::string m_strTimeStamp;     // column 3, the time-stamp text as shown
  int32_t m_nAllSteps = 0;        // column 4, A
  int32_t m_nEffectiveSteps = 0;  // column 5, B
  int32_t m_nCommentLines = 0;    // column 6, C
  float m_fRatioCB = 0.0f;        // column 7, C / B in percent
  float m_fRatioCA = 0.0f;        // column 8, C / A in percent

  // Field by field, the ratios compared as numbers (NaN differs from
  // itself, 0 equals -0). SameElement compares them bit for bit.
  friend bool operator==(const CQuorElement&, const CQuorElement&) = default;
};

// True when every field of `a` and `b` holds the same bytes: strings equal,
// numbers equal, ratios with the same bit pattern. This is what a list file
// written and read back keeps.
bool SameElement(const CQuorElement& a, const CQuorElement& b);

// The element saved for a row: path and time-stamp text as they are; size,
// A, B and C read from columns 2, 4, 5, 6 with ReadLong (read_long.h: like
// atol, 32 bits, wrapping around beyond them, so a size of 2 GiB or more
// cannot survive); the ratios read from columns 7 and 8 with ReadDoubleText
// and narrowed to single precision, so "計測不能" is saved as 0
// (number_text.h).
CQuorElement RowToElement(const RowTexts& row);

// The row shown for an element: path; CountText of the size; the time-stamp
// text as stored; CountText of A, B, C; RatioText of each ratio widened to
// double precision (a ratio saved as 0 shows "0.0" and two blanks).
RowTexts ElementToRow(const CQuorElement& element);

}  // namespace quorvix
