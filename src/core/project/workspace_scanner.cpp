/*
 * Turns file bytes into lines with a small state machine whose state survives block boundaries.
 * Feed settles line ends and 0x1A and passes other bytes to Text, which judges the line by its
 * first nine bytes; EndLine takes the reference and resets the state for the next line. Finish
 * must follow the last Feed, or a last line without a line end is lost.
 */
#include "core/project/workspace_scanner.h"

#include <utility>

#include "core/measure/dispatch.h"
#include "core/project/project_reference.h"

namespace quorvix {
namespace {

constexpr unsigned char kSub = 0x1A;  // Ctrl+Z: the end of a text file

}  // namespace

void WorkspaceScanner::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size && !m_bEnded; ++i) {
    unsigned char b = static_cast<unsigned char>(data[i]);
    // A CR is held back until its follower is known: CR LF closes the line, while in "a\rb" the CR
    // becomes text before the b is handled.
    if (m_bPendingCR) {
      m_bPendingCR = false;
      if (b == '\n') {
        EndLine();
        continue;
      }
      Text('\r');
    }
    if (b == kSub) {
      m_bEnded = true;
    } else if (b == '\r') {
      m_bPendingCR = true;
    } else if (b == '\n') {
      EndLine();
    } else {
      Text(b);
    }
  }
}

void WorkspaceScanner::Finish() {
  if (m_bPendingCR) {
    m_bPendingCR = false;
    Text('\r');
  }
  m_bEnded = true;
  // Harmless after a final line feed: the state is kPrefix again, so nothing is taken.
  EndLine();
}

void WorkspaceScanner::Text(unsigned char b) {
  switch (m_state) {
    case LineState::kPrefix:
      if (b == '\0') {
        m_state = LineState::kSkip;  // the line's text has ended before the prefix did
        return;
      }
      m_line.push_back(static_cast<char>(b));
      if (m_line.size() == kProjectLinePrefix.size()) {
        if (EqualsIgnoringAsciiCase(m_line, kProjectLinePrefix)) {
          m_state = LineState::kProject;
        } else {
          m_state = LineState::kSkip;
          m_line.clear();
        }
      }
      return;
    case LineState::kProject:
      if (b == '\0')
        m_state = LineState::kHeld;
      else
        m_line.push_back(static_cast<char>(b));
      return;
    case LineState::kHeld:
    case LineState::kSkip:
      return;
  }
}

void WorkspaceScanner::EndLine() {
  if (m_state == LineState::kProject || m_state == LineState::kHeld) {
    std::string reference;
    if (TakeProjectReference(m_line, &reference)) {
      m_references->push_back(std::move(reference));
      ++m_nCount;
    }
  }
  m_line.clear();
  m_state = LineState::kPrefix;
}

}  // namespace quorvix
