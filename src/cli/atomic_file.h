// Writing a file so that it is replaced whole or not at all: the bytes go to
// a temporary file beside the target, which is renamed over the target only
// once everything is written and flushed. A failure leaves the old file as it
// was and no temporary file behind.
#pragma once

#include <string>

#include "core/listfile/byte_stream.h"

namespace quorvix::cli {

class AtomicFileSink final : public ByteSink {
 public:
  AtomicFileSink() = default;
  ~AtomicFileSink() override;  // removes the temporary file unless committed
  AtomicFileSink(const AtomicFileSink&) = delete;
  AtomicFileSink& operator=(const AtomicFileSink&) = delete;

  // Creates the temporary file for `target`. Returns false with errno's text
  // in *error when it cannot be created.
  bool Open(const std::string& target, std::string* error);
  bool Append(std::string_view bytes) override;
  // Flushes the bytes to disk and renames the temporary file to the target.
  // Returns false with a reason in *error when an earlier Append failed or
  // the flush or rename fails; the target is then unchanged.
  bool Commit(std::string* error);

 private:
  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
  int m_error = 0;  // errno of the first failed write
};

}  // namespace quorvix::cli
