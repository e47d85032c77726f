// quorvix-cli's list files on disk.
#pragma once

#include <string>
#include <vector>

#include "core/list/row_text.h"
#include "core/listfile/list_file_reader.h"

namespace quorvix::cli {

// Reads the list file at `path`. Returns false with errno's text in *error
// when the file cannot be opened; otherwise true with what was read (a
// damaged file gives its complete entries and says where reading stopped).
bool LoadListFile(const std::string& path, ListFileReadResult* result, std::string* error);

// Saves `rows` as a list file at `path`, replacing it whole. Returns false
// with a reason in *error when it cannot be written; the old file is then
// left as it was.
bool SaveListFile(const std::string& path, const std::vector<RowTexts>& rows, std::string* error);

}  // namespace quorvix::cli
