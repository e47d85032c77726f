/*
 * Inflates a loose object file from start to end in fixed-size pieces, keeping just the first
 * bytes and a count of the rest. Once the stream has ended properly, the header is parsed from
 * those bytes and its size compared with the count. Memory use therefore does not grow with the
 * object.
 */
#include "core/git/loose_object_check.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quorvix {
namespace {

// Closes the descriptor on every return path; a failed open leaves -1, which is skipped.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// "blob 123\0": the size the header names, or false when the first bytes are
// not such a header.
bool ParseHeader(const unsigned char* text, size_t length, size_t* headerLength,
                 unsigned long long* size) {
  // For "blob 123\0" the word ends at 4, the digits start at 5, the NUL is at 8, and the header
  // length is 9. Any lowercase word passes as the type.
  size_t i = 0;
  while (i < length && text[i] >= 'a' && text[i] <= 'z') ++i;
  if (i == 0 || i >= length || text[i] != ' ') return false;
  ++i;
  const size_t digits = i;
  unsigned long long value = 0;
  while (i < length && text[i] >= '0' && text[i] <= '9') {
    // Up to this limit, value * 10 + 9 still fits, so the next step cannot wrap around.
    if (value > (~0ull - 9) / 10) return false;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits || i >= length || text[i] != '\0') return false;
  *headerLength = i + 1;
  *size = value;
  return true;
}

}  // namespace

bool LooseObjectIsWhole(const std::string& path, std::string* reason) {
  Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    *reason = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    *reason = "cannot set up zlib";
    return false;
  }
  std::vector<unsigned char> in(64 * 1024), out(64 * 1024);
  // The header is taken from the first output bytes; 64 bytes hold any
  // header git writes.
  unsigned char head[64];
  size_t headLength = 0;
  unsigned long long produced = 0;
  int rc = Z_OK;
  bool ended = false;
  while (!ended) {
    const ssize_t n = read(file.fd, in.data(), in.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *reason = std::string("cannot read it: ") + std::strerror(errno);
      inflateEnd(&stream);
      return false;
    }
    // An empty file also leaves here, with ended still false, and is reported as cut short.
    if (n == 0) break;  // the file ended before the stream did
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(n);
    // One piece of input may inflate to far more than the output buffer holds, so inflate is
    // called until the piece is used up.
    while (stream.avail_in > 0 && !ended) {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      rc = inflate(&stream, Z_NO_FLUSH);
      const size_t got = out.size() - stream.avail_out;
      // Once head is full, take is 0. A first call yielding 65536 bytes copies 64, and later calls
      // copy nothing.
      const size_t take = std::min(got, sizeof head - headLength);
      std::memcpy(head + headLength, out.data(), take);
      headLength += take;
      produced += got;
      // Z_BUF_ERROR with new output is no failure and the loop goes on. Without output it ends the
      // check, so a stream that makes no progress cannot keep the loop turning.
      if (rc == Z_STREAM_END) {
        ended = true;
      } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && got > 0)) {
        *reason = "not a zlib stream";
        inflateEnd(&stream);
        return false;
      }
    }
  }
  inflateEnd(&stream);
  if (!ended) {
    *reason = "cut short";
    return false;
  }
  size_t headerLength = 0;
  unsigned long long size = 0;
  if (!ParseHeader(head, headLength, &headerLength, &size)) {
    *reason = "its header is damaged";
    return false;
  }
  // produced includes the header: "blob 3\0abc" inflates to 10 bytes, less 7 for the header leaves
  // 3, which matches. The subtraction cannot go below zero, as the header was parsed from produced
  // bytes.
  if (produced - headerLength != size) {
    *reason = "its length differs from its header";
    return false;
  }
  return true;
}

}  // namespace quorvix
