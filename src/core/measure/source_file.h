// Reading a source file for counting: open it, take its status record, read
// it in large blocks through a buffer the caller reuses from file to file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/measure/file_status.h"
#include "core/measure/step_counter.h"

namespace quorvix {

// A block buffer for reading files. One per thread, reused for every file:
// allocating a fresh buffer per file costs more than the reading itself.
class ReadBuffer {
 public:
  static constexpr size_t kDefaultSize = 256 * 1024;
  explicit ReadBuffer(size_t size = kDefaultSize) : m_data(new char[size]), m_size(size) {}
  char* data() const { return m_data.get(); }
  size_t size() const { return m_size; }

 private:
  std::unique_ptr<char[]> m_data;
  size_t m_size;
};

// An open source file. Only regular files open: a folder, a device, a pipe
// or a socket is refused as "cannot open" (reading a pipe or a device could
// wait for ever or never end).
class SourceFile {
 public:
  SourceFile() = default;
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  // Moving hands the open file over (opened on one thread, read on another).
  SourceFile(SourceFile&& other) noexcept
      : m_fd(other.m_fd), m_noticeWaiting(other.m_noticeWaiting), m_waited(other.m_waited) {
    other.m_fd = -1;
  }
  SourceFile& operator=(SourceFile&& other) noexcept;

  // Opens `path` for reading and fills *status. Returns kNone on success,
  // else kCannotOpen with the errno value in outcome.error (0 when the path
  // names something other than a regular file).
  CountOutcome Open(const std::string& path, FileStatus* status);

  // Reads the next block into `buffer`. Returns the number of bytes read, 0
  // at the end of the file, or -1 with errno set on a read error.
  long Read(ReadBuffer& buffer);

  // Makes the next Read take only what is in memory already, and when
  // nothing of the file is, read it as usual but remember whether that took
  // as long as a wait for the disk (Waited).
  void NoticeWaiting() { m_noticeWaiting = true; }
  bool Waited() const { return m_waited; }

  // Whether the file's first bytes are in memory already (an empty file's
  // are). Moves nothing: the next Read still starts where it would.
  bool InMemory() const;

  // Asks the system to start reading the first `bytes` bytes into memory now,
  // without waiting for them, so that the reads that follow find them there.
  // Only a hint: nothing changes when the system ignores it.
  void WillRead(int64_t bytes);

 private:
  long ReadAsUsual(ReadBuffer& buffer);

  int m_fd = -1;
  bool m_noticeWaiting = false;
  bool m_waited = false;
};

// Opens `path` for reading as a document is opened, without waiting (a
// named pipe with no writer does not block) and without reading, and closes
// it again. Returns the file's identity, or nullopt when it cannot be opened
// for reading or is a folder.
std::optional<FileIdentity> ProbeForReading(const std::string& path);

// A short English reason for a failure, for messages on a terminal:
// the system's text for outcome.error, or "not a regular file" when it is 0.
std::string DescribeFailure(const CountOutcome& outcome);

// Fills *status from an open descriptor and its path. Exposed for tests.
void FillFileStatus(int fd, const std::string& path, FileStatus* status);

}  // namespace quorvix
