// Writing a file so that it is replaced whole or not at all: the bytes go to
// a temporary file beside the target, which is renamed over the target only
// once everything is written and flushed. A failure leaves the old file as it
// was and no temporary file behind.
#pragma once

#include <string>

#include "core/listfile/byte_stream.h"

namespace quorvix {

class AtomicFileSink final : public ByteSink {
 public:
  AtomicFileSink() = default;
  ~AtomicFileSink() override;  // removes the temporary file unless committed
  AtomicFileSink(const AtomicFileSink&) = delete;
  AtomicFileSink& operator=(const AtomicFileSink&) = delete;

  // Creates the temporary file for `target`. Returns false when it cannot
  // be created (error() says why).
  bool Open(const std::string& target);
  bool Append(std::string_view bytes) override;
  // Flushes the bytes to disk and renames the temporary file to the target.
  // Returns false when an earlier Append failed or the flush or rename
  // fails (error() says why); the target is then unchanged.
  bool Commit();

  // The errno value of the first failure, 0 while there is none.
  int error() const { return m_error; }

 private:
  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
  int m_error = 0;
};

}  // namespace quorvix
