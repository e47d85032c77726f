/*
 * Compares saved elements and converts them to and from the eight texts of a row. RowToElement
 * parses by column index and ElementToRow lists its texts in that same order, so a change to the
 * columns must be made in both.
 */
#include "core/listfile/quor_element.h"

#include <bit>

#include "core/list/read_long.h"
#include "core/listfile/number_text.h"

namespace quorvix {

bool SameElement(const CQuorElement& a, const CQuorElement& b) {
  return a.m_strPath == b.m_strPath && a.m_nSize == b.m_nSize &&
         a.m_strTimeStamp == b.m_strTimeStamp && a.m_nAllSteps == b.m_nAllSteps &&
         a.m_nEffectiveSteps == b.m_nEffectiveSteps && a.m_nCommentLines == b.m_nCommentLines &&
         std::bit_cast<uint32_t>(a.m_fRatioCB) == std::bit_cast<uint32_t>(b.m_fRatioCB) &&
         std::bit_cast<uint32_t>(a.m_fRatioCA) == std::bit_cast<uint32_t>(b.m_fRatioCA);
}

CQuorElement RowToElement(const RowTexts& row) {
  CQuorElement element;
  element.m_strPath = row[0];
  // Wrapping to 32 bits turns a size of 3221225472 (3 GiB) into -1073741824.
  element.m_nSize = ReadLong(row[1]);
  element.m_strTimeStamp = row[2];
  element.m_nAllSteps = ReadLong(row[3]);
  element.m_nEffectiveSteps = ReadLong(row[4]);
  element.m_nCommentLines = ReadLong(row[5]);
  // The text is parsed in double precision first; "1e39" fits there but exceeds the largest float,
  // and NarrowToFloat makes it infinity.
  element.m_fRatioCB = NarrowToFloat(ReadDoubleText(row[6]));
  element.m_fRatioCA = NarrowToFloat(ReadDoubleText(row[7]));
  return element;
}

RowTexts ElementToRow(const CQuorElement& element) {
  return RowTexts{
      element.m_strPath,
      CountText(element.m_nSize),
      element.m_strTimeStamp,
      CountText(element.m_nAllSteps),
      CountText(element.m_nEffectiveSteps),
      CountText(element.m_nCommentLines),
      RatioText(static_cast<double>(element.m_fRatioCB)),
      RatioText(static_cast<double>(element.m_fRatioCA)),
  };
}

}  // namespace quorvix
