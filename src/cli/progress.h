// Progress on standard error while a long run lasts: one line, rewritten in
// place, saying how many files are done and which folder is being measured.
// It shows only on a terminal and only once the run has lasted half a
// second, and it is wiped before any other message and at the end, so
// nothing of it stays on the screen.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace quorvix::cli {

class Progress {
 public:
  // `enabled`: standard error is a terminal and --quiet was not given.
  Progress(std::ostream& err, bool enabled);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Tells that `files` files are done, the last one `path`. Cheap when the
  // line needs no redrawing.
  void Update(long long files, const std::string& path);
  // Shows `line` as it is (a history's "120 of 2000 commits"), with the
  // same timing.
  void UpdateLine(const std::string& line);
  // Wipes the line, if one shows.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& m_err;
  bool m_bEnabled;
  bool m_bShown = false;
  Clock::time_point m_start;
  Clock::time_point m_nextDraw;
};

}  // namespace quorvix::cli
