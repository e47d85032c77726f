/*
 * Connects the list-file reader and the writers to files on disk. Loading opens the path, checks
 * that it is a regular file and feeds it to ReadListFile through FileSource. Each save opens an
 * AtomicFileSink, writes into it and calls Commit; returning before Commit leaves the clean-up to
 * the sink's destructor.
 */
#include "core/listfile/list_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/listfile/atomic_file.h"
#include "core/listfile/csv_export.h"
#include "core/listfile/list_file_writer.h"
#include "core/listfile/quor_element.h"

namespace quorvix {
namespace {

// Borrows the descriptor; LoadListFile closes it. A read of 0 bytes is passed on as success with a
// count of 0, the ByteSource sign for the end of the data.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : m_fd(fd) {}
  bool Read(char* buffer, size_t size, size_t* count) override {
    for (;;) {
      ssize_t n = read(m_fd, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      *count = static_cast<size_t>(n);
      return true;
    }
  }

 private:
  int m_fd;
};

}  // namespace

bool LoadListFile(const std::string& path, ListFileReadResult* result, std::string* error) {
  // The empty ElementSink tests false in the other overload, so the elements are kept in the
  // result.
  return LoadListFile(path, ElementSink(), result, error);
}

bool LoadListFile(const std::string& path, const ElementSink& onElement,
                  ListFileReadResult* result, std::string* error) {
  // With O_NONBLOCK, opening a named pipe that has no writer returns at once, and the check below
  // then refuses it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    close(fd);
    return false;
  }
  FileSource source(fd);
  *result = onElement ? ReadListFile(&source, onElement) : ReadListFile(&source);
  close(fd);
  // True means only that the file was opened and reading was tried; damage shows in the result's
  // status.
  return true;
}

static SaveResult Failure(SaveResult::Stage stage, int error) {
  return {stage, error, std::strerror(error)};
}

SaveResult SaveListFile(const std::string& path, const std::vector<RowTexts>& rows) {
  return SaveListFile(path, VectorRowSource(rows));
}

SaveResult SaveListFile(const std::string& path, const RowSource& rows) {
  AtomicFileSink sink;
  if (!sink.Open(path)) return Failure(SaveResult::Stage::kCreate, sink.error());
  const ListFileWriteStatus status = WriteListFile(rows, &sink);
  // Only this status is checked here, because the sink remembers a failed Append and Commit
  // reports it.
  if (status == ListFileWriteStatus::kTooLarge)
    return {SaveResult::Stage::kWrite, EOVERFLOW, ListFileWriteStatusText(status)};
  if (!sink.Commit()) return Failure(SaveResult::Stage::kWrite, sink.error());
  return {};
}

SaveResult SaveCsvFile(const std::string& path, const RowSource& rows) {
  AtomicFileSink sink;
  if (!sink.Open(path)) return Failure(SaveResult::Stage::kCreate, sink.error());
  bool sinkOk = true;
  // sinkOk is not looked at: a failed Append stays recorded in the sink, so Commit returns false
  // with its errno value.
  WriteCsvFile(rows, &sink, &sinkOk);
  if (!sink.Commit()) return Failure(SaveResult::Stage::kWrite, sink.error());
  return {};
}

SaveResult SaveFileBytes(const std::string& path, std::string_view bytes) {
  AtomicFileSink sink;
  if (!sink.Open(path)) return Failure(SaveResult::Stage::kCreate, sink.error());
  sink.Append(bytes);
  if (!sink.Commit()) return Failure(SaveResult::Stage::kWrite, sink.error());
  return {};
}

}  // namespace quorvix
