// List files and exported files on disk. Saving replaces the target whole or
// not at all (atomic_file.h); a failure says at which step it happened, so
// the user can be told whether the file could not be created or failed
// while being written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/list/row_source.h"
#include "core/list/row_text.h"
#include "core/listfile/list_file_reader.h"

namespace quorvix {

// Reads the list file at `path`. Returns false with errno's text in *error
// when the file cannot be opened (or is not a regular file); otherwise true
// with what was read (a damaged file gives its complete entries and says
// where reading stopped).
bool LoadListFile(const std::string& path, ListFileReadResult* result, std::string* error);
// The same, handing each complete entry to `onElement` as it is read.
bool LoadListFile(const std::string& path, const ElementSink& onElement,
                  ListFileReadResult* result, std::string* error);

struct SaveResult {
  enum class Stage {
    kDone,    // the target now holds the new bytes
    kCreate,  // the file could not be created: nothing was written
    kWrite,   // writing, flushing or the final rename failed
  };
  Stage stage = Stage::kDone;
  int error = 0;       // the errno value behind a failure
  std::string reason;  // a readable cause ("No space left on device")

  bool ok() const { return stage == Stage::kDone; }
};

// Saves `rows` as a list file at `path`. On failure the old file is left as
// it was and no temporary file remains.
SaveResult SaveListFile(const std::string& path, const std::vector<RowTexts>& rows);
SaveResult SaveListFile(const std::string& path, const RowSource& rows);

// Saves the CSV export of `rows` (csv_export.h) at `path`, with the same
// guarantee.
SaveResult SaveCsvFile(const std::string& path, const RowSource& rows);

// Saves `bytes` as the whole content of `path`, with the same guarantee.
SaveResult SaveFileBytes(const std::string& path, std::string_view bytes);

}  // namespace quorvix
