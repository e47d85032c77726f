/*
 * Reads list files through a plain descriptor and saves them through an AtomicFileSink, whose
 * Commit is the last step of a save.
 */
#include "cli/list_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/atomic_file.h"
#include "core/listfile/list_file_writer.h"
#include "core/listfile/quor_element.h"

namespace quorvix::cli {
namespace {

// Borrows the descriptor; LoadListFile closes it after reading.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : m_fd(fd) {}
  bool Read(char* buffer, size_t size, size_t* count) override {
    for (;;) {
      ssize_t n = read(m_fd, buffer, size);
      // A signal cut the call short before any byte came, so it is repeated.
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
  // O_NONBLOCK keeps the open of a FIFO with no writer from hanging; the check below then refuses
  // it.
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
  *result = ReadListFile(&source);
  close(fd);
  return true;
}

bool SaveListFile(const std::string& path, const std::vector<RowTexts>& rows, std::string* error) {
  std::vector<CQuorElement> elements;
  elements.reserve(rows.size());
  for (const RowTexts& row : rows) elements.push_back(RowToElement(row));
  AtomicFileSink sink;
  if (!sink.Open(path, error)) return false;
  ListFileWriteStatus status = WriteListFile(elements, &sink);
  // The other statuses go on to Commit, which gives the result and the reason.
  if (status == ListFileWriteStatus::kTooLarge) {
    *error = ListFileWriteStatusText(status);
    return false;
  }
  return sink.Commit(error);
}

}  // namespace quorvix::cli
