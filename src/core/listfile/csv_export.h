// The CSV export of the result list: one header line with the column titles,
// then one line per row with its eight texts, fields separated by "," and
// every line ended by CR LF.
//
// Fields are written exactly as the list shows them (the trailing blanks of
// ratio texts included), except that a field holding a comma, a double quote,
// a CR or an LF is put in double quotes with each inner double quote doubled,
// so that every line keeps its eight fields.
//
// The export file is code page 932 without a byte-order mark. When some text
// cannot be written in code page 932 (a character the code page lacks, or a
// file name whose bytes are not UTF-8), the whole file is written as UTF-8
// with a byte-order mark instead, every text's bytes as they are: no
// character is ever lost, and the mark tells readers which encoding they got.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/list/row_source.h"
#include "core/list/row_text.h"
#include "core/listfile/byte_stream.h"

namespace quorvix {

inline constexpr std::string_view kCsvLineEnd = "\r\n";
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends `text` to *line as one field: as it is, or in double quotes with
// inner double quotes doubled when it holds a comma, a double quote, a CR or
// an LF. Other exports with their own columns quote with it too.
void AppendCsvField(std::string_view text, std::string* line);

// The header line, UTF-8, without line end:
// the titles of columns 1 to 8 separated by ",".
std::string CsvHeaderLine();

// The line of one row, UTF-8 (the texts' bytes), without line end.
std::string CsvRowLine(const RowTexts& texts);

// The lines of the export in UTF-8 without a byte-order mark: the header
// line, then the line of each row in order, each followed by kCsvLineEnd.
// These are the bytes MakeCsvFile converts.
std::string MakeCsvUtf8Text(const std::vector<RowTexts>& rows);

enum class CsvEncoding { kCp932, kUtf8WithBom };

struct CsvFile {
  std::string bytes;     // the whole file, ready to write
  CsvEncoding encoding;  // what `bytes` holds
};

// The export file for `rows`: MakeCsvUtf8Text(rows) converted to code page
// 932 (encoding kCp932) or, when any of it cannot be converted exactly,
// kUtf8ByteOrderMark followed by MakeCsvUtf8Text(rows) (encoding kUtf8WithBom).
CsvFile MakeCsvFile(const std::vector<RowTexts>& rows);

// An export file of other columns: `utf8Lines` (lines each ended by
// kCsvLineEnd) converted by the same rule as MakeCsvFile.
CsvFile EncodeCsvText(std::string_view utf8Lines);

// Writes the export file of `rows` to `sink`, as MakeCsvFile makes it, one
// row at a time: the rows are read twice (once to learn whether code page
// 932 holds every text, once to write), never all held at once. Returns the
// encoding written; *sinkOk tells whether the sink took every byte.
CsvEncoding WriteCsvFile(const RowSource& rows, ByteSink* sink, bool* sinkOk);

}  // namespace quorvix
