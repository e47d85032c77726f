// The file status record: what the measuring of one file learns about the
// file itself, besides its counts. Times and size are 64-bit here so that no
// file is misreported after 2038 or beyond 2 GiB; file formats that keep
// narrower fields narrow them at their own border.
#pragma once

#include <cstdint>
#include <string>

namespace quorvix {

// Which file a path leads to: two paths lead to the same file exactly when
// their identities are equal.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
  int64_t m_ctime = 0;        // creation time, seconds since 1970-01-01 00:00 UTC
  int64_t m_mtime = 0;        // last-write time: the row's time stamp
  int64_t m_atime = 0;        // last-access time
  int64_t m_size = 0;         // size in bytes
  uint8_t m_attribute = 0;    // attribute bits, see the kAttr constants
  std::string m_strFullName;  // absolute path of the file
  FileIdentity m_identity;    // the file the path led to when it was opened

  static constexpr uint8_t kAttrReadOnly = 0x01;
  static constexpr uint8_t kAttrHidden = 0x02;
  static constexpr uint8_t kAttrDirectory = 0x10;
  static constexpr uint8_t kAttrArchive = 0x20;
};

// The measurement record: one measured file, as the result list turns it
// into a row. A = all steps, B = effective steps, C = comment lines.
struct Measurement {
  std::string m_strPath;  // the path exactly as it was handed to the dispatch
  FileStatus m_fileStatus;
  int32_t m_nAllSteps = 0;
  int32_t m_nEffectiveSteps = 0;
  int32_t m_nCommentLines = 0;
};

}  // namespace quorvix
