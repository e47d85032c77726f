// Writing a file so that what the user named ends up holding the new bytes,
// whole or not at all.
//
// The target is first resolved: a symbolic link is followed, through the
// whole chain, to the file it finally names (the links stay links). Then:
// - a regular file with one name, or no file yet: the bytes go to a
//   temporary file beside it, which replaces it only once everything is
//   written and flushed. Where the file system allows, the temporary file
//   has no name until it is complete (O_TMPFILE), so even a killed save
//   leaves nothing behind; elsewhere it is named and removed on failure and
//   on a termination signal (pending_temp_files.h). The new file keeps the
//   old one's permission bits, and its owner and group where the user may
//   set them.
// - a regular file with several hard links: written in place, so every name
//   sees the new bytes (replacing it would detach this name from the
//   others). The bytes are first gathered in an unnamed temporary file and
//   the space for them reserved, so a full disk or a write error leaves the
//   old contents as they were.
// - anything else that can be written (a named pipe, a terminal, a device
//   such as /dev/null): written directly, no temporary file and no rename.
//   A named pipe with no reader is refused rather than waited on.
#pragma once

#include <sys/types.h>

#include <string>

#include "core/listfile/byte_stream.h"

namespace quorvix {

class AtomicFileSink final : public ByteSink {
 public:
  AtomicFileSink() = default;
  ~AtomicFileSink() override;  // removes the temporary file unless committed
  AtomicFileSink(const AtomicFileSink&) = delete;
  AtomicFileSink& operator=(const AtomicFileSink&) = delete;

  // Prepares writing `target`. Returns false when it cannot be written at
  // all (error() says why); nothing was changed then.
  bool Open(const std::string& target);
  bool Append(std::string_view bytes) override;
  // Flushes the bytes and puts them in place. Returns false when an earlier
  // Append failed or the flush or the final step fails (error() says why);
  // a regular target then holds its old contents.
  bool Commit();

  // The errno value of the first failure, 0 while there is none.
  int error() const { return m_error; }

  // The file that receives the bytes: the target with its links followed.
  const std::string& resolvedTarget() const { return m_target; }

  // Tests: never create an unnamed temporary file, as on a file system
  // without O_TMPFILE.
  void DisableUnnamedTemporary() { m_bUnnamedAllowed = false; }

 private:
  enum class Mode { kReplace, kInPlace, kDirect };

  bool OpenTemporary(bool needName);
  bool GiveTemporaryItsName();
  bool CopyIntoTarget();
  void Fail(int error);

  Mode m_mode = Mode::kReplace;
  std::string m_target;
  std::string m_temp;    // the temporary file's name while it has one
  int m_tempToken = -1;  // its place among the names a signal removes
  int m_fd = -1;         // where Append writes
  off_t m_written = 0;
  int m_error = 0;
  bool m_bUnnamedAllowed = true;
  bool m_bUnnamed = false;  // m_fd is an O_TMPFILE file
  bool m_bHadTarget = false;
  uid_t m_oldOwner = 0;
  gid_t m_oldGroup = 0;
  mode_t m_oldMode = 0;
};

// Follows `path` through every symbolic link to the name it finally stands
// for, which need not exist yet. Returns false with *error set (ELOOP after
// 40 links, or why a link could not be read).
bool ResolveLinkChain(const std::string& path, std::string* resolved, int* error);

}  // namespace quorvix
