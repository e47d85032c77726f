// The seams between the list-file writer and reader and wherever their bytes
// live: a sink the writer appends to and a source the reader pulls from.
// The callers bind them to real files (a temporary file renamed into place
// on success, so a failed save never replaces a good file); the in-memory
// versions here serve tests and callers that hold the bytes already.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvix {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Appends `bytes` after everything appended before.
  // Returns true when all of them were taken. Returns false when they could
  // not all be taken (a full disk, a write error); some of them may have
  // been, and the caller appends nothing more.
  virtual bool Append(std::string_view bytes) = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `size` bytes, the next ones, into `buffer`.
  // On success returns true with *count set to the number read, which is 0
  // only at the end of the data. On a read error returns false; *count and
  // the buffer are then unspecified, and the caller reads nothing more.
  // REQUIRES: size > 0.
  virtual bool Read(char* buffer, size_t size, size_t* count) = 0;
};

// A sink that appends to a string it does not own. Never fails.
class StringSink final : public ByteSink {
 public:
  // REQUIRES: *out outlives the sink.
  explicit StringSink(std::string* out) : out_(out) {}
  bool Append(std::string_view bytes) override {
    out_->append(bytes);
    return true;
  }

 private:
  std::string* out_;
};

// A source that reads bytes it does not own, first to last. Never fails.
class StringSource final : public ByteSource {
 public:
  // REQUIRES: the bytes outlive the source.
  explicit StringSource(std::string_view bytes) : rest_(bytes) {}
  bool Read(char* buffer, size_t size, size_t* count) override {
    *count = rest_.copy(buffer, size);
    rest_.remove_prefix(*count);
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace quorvix
