// Feeds arbitrary bytes to the workspace reader as the contents of a
// workspace file, and checks what it finds against a plain reading of the
// same bytes: split at line ends first, then cut each line.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/project_reference.h"
#include "core/project/workspace.h"
#include "core/project/workspace_scanner.h"

namespace {

using quorvix::CountFailure;
using quorvix::CountOutcome;

// The text-stream rules spelt out the slow way: the file ends at 0x1A, CR LF
// becomes LF, lines end at LF, a NUL ends the text of its line.
std::vector<std::string> PlainReading(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  std::vector<std::string> references;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    line = line.substr(0, line.find('\0'));
    std::string reference;
    if (quorvix::TakeProjectReference(line, &reference)) references.push_back(reference);
    start = end + 1;
  }
  return references;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> expected = PlainReading(bytes);

  // The scanner fed in blocks of a size taken from the input.
  size_t block = size == 0 ? 1 : 1 + data[0] % 17;
  std::vector<std::string> scanned;
  quorvix::WorkspaceScanner scanner(&scanned);
  for (size_t i = 0; i < size; i += block)
    scanner.Feed(bytes.data() + i, std::min(block, size - i));
  scanner.Finish();
  Check(scanned == expected);
  Check(scanner.Count() == scanned.size());

  // The whole reader, on a file in memory.
  int fd = memfd_create("workspace", MFD_CLOEXEC);
  if (fd < 0) return 0;
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (written == size) {
    std::vector<std::string> references;
    CountOutcome outcome;
    int32_t count = quorvix::ReadWorkspace("/proc/self/fd/" + std::to_string(fd), &references,
                                           nullptr, &outcome);
    Check(outcome.failure == CountFailure::kNone);
    Check(references == expected);
    Check(count == static_cast<int32_t>(references.size()));
    for (const std::string& reference : references)
      Check(reference.size() >= 4 && reference.compare(reference.size() - 4, 4, ".dsp") == 0);
  }
  close(fd);
  return 0;
}
