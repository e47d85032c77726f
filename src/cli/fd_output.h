// The report's stream on a file descriptor, keeping the reason a write
// failed: a closed pipe (the reader went away) is told apart from a full
// disk or any other error, which the user must hear about.
#pragma once

#include <streambuf>
#include <vector>

namespace quorvix::cli {

class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd);
  ~FdOutputBuffer() override;
  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

  // errno of the first write that failed; 0 while none has. After a
  // failure nothing more is written.
  int error() const { return m_error; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* text, size_t count);

  int m_fd;
  int m_error = 0;
  std::vector<char> m_buffer;
};

}  // namespace quorvix::cli
