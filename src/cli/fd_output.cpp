/*
 * Collects stream output in a 64 KiB buffer and hands it to the descriptor when it fills, on a
 * flush or at destruction; the first write error is kept and stops later output.
 */
#include "cli/fd_output.h"

#include <unistd.h>

#include <cerrno>

namespace quorvix::cli {

FdOutputBuffer::FdOutputBuffer(int fd) : m_fd(fd), m_buffer(64 * 1024) {
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

FdOutputBuffer::~FdOutputBuffer() { Drain(); }

bool FdOutputBuffer::WriteAll(const char* text, size_t count) {
  while (count > 0 && m_error == 0) {
    // write may take only part of the text, so the loop goes on from where it stopped.
    const ssize_t n = write(m_fd, text, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_error = errno;
    } else {
      text += n;
      count -= static_cast<size_t>(n);
    }
  }
  return m_error == 0;
}

bool FdOutputBuffer::Drain() {
  const bool ok = WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()));
  // The buffer is emptied on failure too: bytes not yet written are dropped.
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  return ok;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // eof carries no character to store: the call only drains, and not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FdOutputBuffer::xsputn(const char* text, std::streamsize count) {
  // Without this, text that fits the free room would still be accepted after a failure.
  if (m_error != 0) return 0;
  const auto room = static_cast<std::streamsize>(epptr() - pptr());
  if (count <= room) {
    traits_type::copy(pptr(), text, static_cast<size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // More than the buffer holds: what is held goes first, then the text
  // straight through.
  if (!Drain() || !WriteAll(text, static_cast<size_t>(count))) return 0;
  return count;
}

int FdOutputBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace quorvix::cli
