// Reading the bytes of a workspace file as a text stream, line by line, and
// collecting the project file references its lines name.
//
// The text-stream rules are those of every text file the program reads: CR
// LF is one line end (a lone CR is an ordinary byte), the byte 0x1A ends the
// file, a NUL ends the text of its line (the bytes after it up to the line
// end are ignored), and the bytes after the last line feed form a last line.
// Each line goes through TakeProjectReference (project_reference.h).
//
// Bytes are fed in blocks of any size; the references found do not depend
// on where the blocks are cut. Only a line that begins with the project
// prefix is kept while it is read, so a large file of other lines takes no
// memory beyond its first nine bytes per line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvix {

class WorkspaceScanner {
 public:
  // Each reference found is appended to *references, in line order.
  // REQUIRES: references != nullptr and outlives the scanner.
  explicit WorkspaceScanner(std::vector<std::string>* references) : m_references(references) {}

  // Reads the next `size` bytes of the file. Bytes after a 0x1A are ignored.
  void Feed(const char* data, size_t size);

  // Ends the file: the last line, if it has no line end, is taken now.
  // Feed must not be called afterwards.
  void Finish();

  // True once a 0x1A has ended the file: nothing more needs to be fed.
  bool Ended() const { return m_bEnded; }

  // The number of references appended so far.
  size_t Count() const { return m_nCount; }

 private:
  enum class LineState : unsigned char {
    kPrefix,   // fewer than nine bytes seen: collecting them
    kProject,  // the line begins with the prefix: collecting it whole
    kHeld,     // a project line cut short by a NUL: keep what was collected
    kSkip,     // the line names no project: ignore it up to its end
  };

  void Text(unsigned char b);
  void EndLine();

  std::vector<std::string>* m_references;
  std::string m_line;
  LineState m_state = LineState::kPrefix;
  bool m_bPendingCR = false;  // a CR whose follower has not been seen yet
  bool m_bEnded = false;
  size_t m_nCount = 0;
};

}  // namespace quorvix
