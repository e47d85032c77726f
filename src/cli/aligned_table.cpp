/*
 * Lays out rows of text in columns whose widths are known only once the last row has been seen.
 * AddRow, Widen and Note gather what the output depends on, the widest text per column and whether
 * code page 932 can hold the texts, while the rows wait in a file or in memory. Write then settles
 * the encoding, reads the rows back in order and pads them, so a text that is to count must be
 * given before it.
 */
#include "cli/aligned_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/display_width.h"
#include "cli/tally.h"
#include "core/listfile/csv_export.h"
#include "core/text/cp932.h"

namespace quorvix::cli {
namespace {

bool Cp932Holds(std::span<const std::string> texts) {
  std::string ignored;
  for (const std::string& text : texts)
    if (!Utf8ToCp932(text, &ignored)) return false;
  return true;
}

}  // namespace

// `widths` and `aligns` need an entry for each text, as they are indexed unchecked. The std::min
// keeps the unsigned subtraction from wrapping: at width 5 a text 3 wide gets 2 blanks, one 7 wide
// gets none.
std::string AlignedLine(std::span<const std::string> texts, std::span<const size_t> widths,
                        std::span<const ColumnAlign> aligns) {
  std::string row;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string padding(widths[i] - std::min(widths[i], DisplayWidth(texts[i])), ' ');
    if (i > 0) row += "  ";
    if (aligns[i] == ColumnAlign::kLeft)
      row.append(texts[i]).append(padding);
    else
      row.append(padding).append(texts[i]);
  }
  row = TrimEnd(std::move(row));
  row += '\n';
  return row;
}

AlignedTable::AlignedTable(std::vector<ColumnAlign> aligns, OutputEncoding encoding, FILE* spill)
    : m_aligns(std::move(aligns)),
      m_encoding(encoding),
      m_spill(spill),
      m_widths(m_aligns.size(), 0) {}

void AlignedTable::Widen(std::span<const std::string> texts) {
  for (size_t i = 0; i < texts.size() && i < m_widths.size(); ++i)
    m_widths[i] = std::max(m_widths[i], DisplayWidth(texts[i]));
  Note(texts);
}

void AlignedTable::Note(std::span<const std::string> texts) {
  // Once one text does not fit, the flag stays false and later texts are not tried.
  if (m_encoding == OutputEncoding::kCp932 && m_cp932Holds) m_cp932Holds = Cp932Holds(texts);
}

void AlignedTable::Fail(int error) {
  if (m_problem.empty())
    m_problem = std::string(
                    "rows are missing from the table: its temporary file cannot be "
                    "written: ") +
                std::strerror(error);
}

void AlignedTable::AddRow(std::span<const std::string> texts) {
  Widen(texts);
  if (!m_spill) {
    m_rows.emplace_back(texts.begin(), texts.end());
    return;
  }
  // After a failed write nothing more is stored, though Widen has already counted the row.
  if (!m_problem.empty()) return;
  // Each text ends with a NUL, which no text holds.
  for (const std::string& text : texts) {
    if (std::fwrite(text.data(), 1, text.size(), m_spill.get()) != text.size() ||
        std::fputc('\0', m_spill.get()) == EOF)
      return Fail(errno);
  }
}

void AlignedTable::WriteText(std::ostream& out, const std::string& utf8) const {
  if (m_encoding == OutputEncoding::kCp932 && m_cp932Holds) {
    std::string cp932;
    Utf8ToCp932(utf8, &cp932);
    out << cp932;
  } else {
    out << utf8;
  }
}

void AlignedTable::Write(std::ostream& out, std::span<const std::string> above,
                         std::span<const std::string> below) {
  if (m_encoding == OutputEncoding::kCp932 && !m_cp932Holds) out << kUtf8ByteOrderMark;
  WriteText(out, AlignedLine(above, m_widths, m_aligns));
  // Buffered rows may meet a full disk only here; complete rows that did reach the file are still
  // printed below.
  if (m_spill && m_problem.empty() && std::fflush(m_spill.get()) != 0) Fail(errno);
  if (m_spill) {
    std::rewind(m_spill.get());
    char* field = nullptr;
    size_t capacity = 0;
    std::vector<std::string> texts(m_aligns.size());
    size_t column = 0;
    ssize_t length;
    // getdelim counts the NUL in its length, so an empty text has length 1 and still fills its
    // column.
    while (out && (length = getdelim(&field, &capacity, '\0', m_spill.get())) > 0) {
      // A text cut short by a failed write ends without its NUL: not a row.
      if (field[length - 1] != '\0') break;
      texts[column].assign(field, static_cast<size_t>(length - 1));
      // A row is complete after one text per column, so AddRow must be given exactly that many or
      // later rows shift.
      if (++column == texts.size()) {
        WriteText(out, AlignedLine(texts, m_widths, m_aligns));
        column = 0;
      }
    }
    std::free(field);
  }
  for (const std::vector<std::string>& texts : m_rows) {
    if (!out) break;
    WriteText(out, AlignedLine(texts, m_widths, m_aligns));
  }
  WriteText(out, AlignedLine(below, m_widths, m_aligns));
}

}  // namespace quorvix::cli
