#include "cli/progress.h"

#include "cli/display_width.h"
#include "cli/terminal_text.h"

namespace quorvix::cli {
namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr size_t kMaxWidth = 78;  // stays on one line of an 80-column terminal

// The folder part of `path`, cut from the left to fit `width` columns.
std::string FolderText(const std::string& path, size_t width) {
  const size_t slash = path.find_last_of('/');
  std::string folder = EscapeControls(slash == std::string::npos ? "." : path.substr(0, slash + 1));
  if (DisplayWidth(folder) <= width) return folder;
  size_t cut = 0;
  // Cut whole UTF-8 sequences from the front until the rest fits after "...".
  while (cut < folder.size() && DisplayWidth(std::string_view(folder).substr(cut)) + 3 > width) {
    ++cut;
    while (cut < folder.size() && (static_cast<unsigned char>(folder[cut]) & 0xC0) == 0x80) ++cut;
  }
  return "..." + folder.substr(cut);
}

}  // namespace

Progress::Progress(std::ostream& err, bool enabled)
    : m_err(err), m_bEnabled(enabled), m_start(Clock::now()), m_nextDraw(m_start + kFirstDraw) {}

void Progress::Update(long long files, const std::string& path) {
  if (!m_bEnabled) return;
  const Clock::time_point now = Clock::now();
  if (now < m_nextDraw) return;
  m_nextDraw = now + kRedraw;
  std::string line = std::to_string(files) + " files  ";
  line += FolderText(path, kMaxWidth - line.size());
  m_err << "\r\x1b[K" << line << std::flush;
  m_bShown = true;
}

void Progress::UpdateLine(const std::string& line) {
  if (!m_bEnabled) return;
  const Clock::time_point now = Clock::now();
  if (now < m_nextDraw) return;
  m_nextDraw = now + kRedraw;
  m_err << "\r\x1b[K" << line << std::flush;
  m_bShown = true;
}

void Progress::Clear() {
  if (!m_bShown) return;
  m_err << "\r\x1b[K" << std::flush;
  m_bShown = false;
}

}  // namespace quorvix::cli
