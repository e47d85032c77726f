// Rows read one at a time from wherever they are kept (the window's list, a
// vector), so that saving or exporting a list of any length needs no second
// copy of it.
#pragma once

#include <cstddef>
#include <vector>

#include "core/list/row_text.h"

namespace quorvix {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual size_t RowCount() const = 0;
  // The eight texts of `row`. REQUIRES: row < RowCount().
  virtual RowTexts Row(size_t row) const = 0;
  // Row(row) into *texts, whose strings keep their storage: a source that
  // can, fills them in place, so a pass over a long list allocates nothing
  // per row. REQUIRES: row < RowCount().
  virtual void RowInto(size_t row, RowTexts* texts) const { *texts = Row(row); }
};

// The rows of a vector the source does not own.
class VectorRowSource final : public RowSource {
 public:
  // REQUIRES: `rows` outlives the source.
  explicit VectorRowSource(const std::vector<RowTexts>& rows) : m_rows(rows) {}
  size_t RowCount() const override { return m_rows.size(); }
  RowTexts Row(size_t row) const override { return m_rows[row]; }

 private:
  const std::vector<RowTexts>& m_rows;
};

}  // namespace quorvix
