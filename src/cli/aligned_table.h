// The aligned table quorvix-cli writes for a terminal, for a count and for a
// comparison alike: columns two blanks apart, each padded to its widest text
// (in display width), trailing blanks cut. The body's rows wait in a
// temporary file, not in memory, until every width is known, so a table of
// a million rows costs what its CSV costs.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "core/list/column_table.h"

namespace quorvix::cli {

// One line: `texts` padded to `widths` as `aligns` say, then a line feed.
std::string AlignedLine(std::span<const std::string> texts, std::span<const size_t> widths,
                        std::span<const ColumnAlign> aligns);

class AlignedTable {
 public:
  // `spill` is the file the rows wait in, owned from here on; without one a
  // new temporary file is made. When none can be made the rows wait in memory.
  AlignedTable(std::vector<ColumnAlign> aligns, OutputEncoding encoding,
               FILE* spill = std::tmpfile());

  // A row of the body, one text per column.
  void AddRow(std::span<const std::string> texts);
  // A line written above or below the body (titles, totals): widens the
  // columns to it.
  void Widen(std::span<const std::string> texts);
  // Text that goes out after the table in the same encoding (a second
  // table): code page 932 is chosen only when it holds that text too.
  void Note(std::span<const std::string> texts);

  // Writes the byte-order mark when the encoding is code page 932 and it
  // cannot hold every text, then `above`, the rows in order and `below`.
  void Write(std::ostream& out, std::span<const std::string> above,
             std::span<const std::string> below);
  // Writes `utf8` in the table's encoding.
  void WriteText(std::ostream& out, const std::string& utf8) const;

  // Empty, or why rows are missing: the temporary file could not be written.
  const std::string& problem() const { return m_problem; }

 private:
  struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
  };
  void Fail(int error);

  std::vector<ColumnAlign> m_aligns;
  OutputEncoding m_encoding;
  std::unique_ptr<FILE, FileCloser> m_spill;
  std::vector<std::vector<std::string>> m_rows;  // when no temporary file could be made
  std::vector<size_t> m_widths;
  bool m_cp932Holds = true;
  std::string m_problem;
};

}  // namespace quorvix::cli
