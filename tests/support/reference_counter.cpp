/*
 * Counts lines by passing each byte of the input through a small state machine for the C family or
 * for Pascal. ReadLines first turns the raw bytes into lines; ReferenceCount then feeds each line
 * to the byte function, calls the end-of-line function to classify it, and clears the per-line
 * counters. Open comments and literals stay in State from line to line, which is how a block
 * comment spans several lines.
 */
#include "support/reference_counter.h"

#include <string>
#include <vector>

namespace quorvix::testing {
namespace {

// Splits raw file bytes into lines by the text-stream rules: CR LF reads as
// LF, a lone CR stays, 0x1A ends the file, a NUL ends the text of its line,
// and the bytes after the last LF form a line only when there is one.
std::vector<std::string> ReadLines(std::string_view raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    char b = raw[i];
    if (b == '\x1a') break;
    // Only the CR directly before an LF is dropped: "a\r\r\n" keeps its first CR.
    if (b == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += b;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // Text ending in LF leaves `start` at its end, so "a\n" gives one line and no empty second one.
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    lines.push_back(line);
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

// The flags last for the whole input; `prev`, `codeBytes` and `commentBytes` belong to the current
// line and are cleared by ReferenceCount after each one.
struct State {
  char prev = 0;
  bool lineComment = false, blockComment = false, braceComment = false;
  bool inString = false, inChar = false;
  // `lines` starts at 1 and grows by one per line read, so the total is one more than the lines
  // read: empty input gives 1, "a" gives 2.
  int64_t lines = 1, blank = 0, comment = 0, effective = 0;
  int64_t codeBytes = 0, commentBytes = 0;

  bool CommentOpen() const { return lineComment || blockComment || braceComment; }
  // Code outweighs comment: a line with at least one byte of code is effective, whatever else
  // stands on it.
  void Classify() {
    if (codeBytes == 0 && commentBytes == 0)
      ++blank;
    else if (codeBytes == 0)
      ++comment;
    else
      ++effective;
  }
};

// Two-byte markers are recognised at their second byte through `prev`. The first byte has by then
// been counted as code, so opening a comment takes it back: in "x//" the code count goes 1, 2, 1.
void CFamilyByte(State& s, char b) {
  bool comment = s.CommentOpen();
  bool literal = s.inString || s.inChar;
  switch (b) {
    case '\'':
      if (comment)
        ++s.commentBytes;
      else if (s.inString)
        ++s.codeBytes;
      else if (s.inChar) {
        ++s.codeBytes;
        s.inChar = false;
      } else {
        ++s.codeBytes;
        s.inChar = true;
      }
      break;
    case '"':
      if (comment)
        ++s.commentBytes;
      else if (!literal) {
        ++s.codeBytes;
        s.inString = true;
      } else {
        ++s.codeBytes;
        s.inString = false;
      }
      break;
    case '/':
      if (s.lineComment)
        ++s.commentBytes;
      else if (s.blockComment) {
        ++s.commentBytes;
        if (s.prev == '*') s.blockComment = false;
      } else if (literal)
        ++s.codeBytes;
      else if (s.prev == '/') {
        s.lineComment = true;
        --s.codeBytes;
      } else
        ++s.codeBytes;
      break;
    case '*':
      if (literal)
        ++s.commentBytes;
      else if (s.prev == '/' && !comment) {
        s.blockComment = true;
        --s.codeBytes;
      } else if (comment)
        ++s.commentBytes;
      else
        ++s.codeBytes;
      break;
    case ' ':
    case '\t':
      // Blanks count as neither code nor comment but still become `prev`, so "/ /" opens no
      // comment.
      break;
    default:
      if (comment)
        ++s.commentBytes;
      else
        ++s.codeBytes;
  }
  s.prev = b;
}

// Must run before the line's counters are cleared. With a comment still open, a line without code
// counts as comment even when it is empty.
void CFamilyEndOfLine(State& s) {
  ++s.lines;
  if (s.CommentOpen()) {
    if (s.codeBytes == 0)
      ++s.comment;
    else
      ++s.effective;
    // A backslash as the very last byte carries a line comment into the next line; a blank after
    // it makes `prev` a blank, and the comment ends.
    if (s.prev != '\\') s.lineComment = false;
  } else {
    s.Classify();
  }
}

// Each of the three comment forms ends only by its own closer, so "}" inside "(*" is comment text.
// A doubled quote in a string closes and reopens it, which leaves the state as it was.
void PascalByte(State& s, char b) {
  bool comment = s.CommentOpen();
  switch (b) {
    case '/':
      if (comment)
        ++s.commentBytes;
      else if (s.inString)
        ++s.codeBytes;
      else if (s.prev == '/') {
        s.lineComment = true;
        --s.codeBytes;
      } else
        ++s.codeBytes;
      break;
    case '\'':
      if (comment)
        ++s.commentBytes;
      else {
        ++s.codeBytes;
        s.inString = !s.inString;
      }
      break;
    case '{':
      if (s.inString)
        ++s.codeBytes;
      else if (comment)
        ++s.commentBytes;
      else
        s.braceComment = true;
      break;
    case '}':
      if (s.inString)
        ++s.codeBytes;
      else if (s.lineComment || s.blockComment)
        ++s.commentBytes;
      else if (s.braceComment) {
        ++s.commentBytes;
        s.braceComment = false;
      } else
        ++s.codeBytes;
      break;
    case ')':
      if (s.inString)
        ++s.codeBytes;
      else if (s.lineComment || s.braceComment)
        ++s.commentBytes;
      else if (s.blockComment) {
        ++s.commentBytes;
        if (s.prev == '*') s.blockComment = false;
      } else
        ++s.codeBytes;
      break;
    case '*':
      if (s.inString)
        ++s.codeBytes;
      else if (s.prev == '(' && !comment) {
        s.blockComment = true;
        --s.codeBytes;
      } else if (comment)
        ++s.commentBytes;
      else
        ++s.codeBytes;
      break;
    case ' ':
    case '\t':
      break;
    default:
      if (comment)
        ++s.commentBytes;
      else
        ++s.codeBytes;
  }
  s.prev = b;
}

void PascalEndOfLine(State& s) {
  ++s.lines;
  if (s.CommentOpen()) {
    if (s.codeBytes == 0)
      ++s.comment;
    else
      ++s.effective;
    // No continuation here: a line comment ends with its line, while brace and block comments stay
    // open.
    s.lineComment = false;
  } else {
    s.Classify();
  }
}

}  // namespace

StepCounts ReferenceCount(Syntax syntax, std::string_view bytes) {
  State s;
  const bool escapes = syntax == Syntax::kCFamilyEscapes;
  // Folded into the plain C family once `escapes` is set, so the tests below need only one value.
  if (escapes) syntax = Syntax::kCFamily;
  for (const std::string& line : ReadLines(bytes)) {
    bool escaped = false;  // standard C escapes: the byte after a backslash in a literal
    for (char b : line) {
      if (syntax == Syntax::kCFamily && escapes && (s.inString || s.inChar)) {
        // Escaped bytes bypass CFamilyByte, so an escaped quote cannot close the literal. In "\""
        // the backslash sets `escaped`, the middle quote clears it, and the last quote closes the
        // string.
        if (escaped || b == '\\') {
          escaped = !escaped;
          ++s.codeBytes;
          s.prev = b;
          continue;
        }
      }
      if (syntax == Syntax::kCFamily)
        CFamilyByte(s, b);
      else
        PascalByte(s, b);
    }
    if (syntax == Syntax::kCFamily)
      CFamilyEndOfLine(s);
    else
      PascalEndOfLine(s);
    s.codeBytes = s.commentBytes = 0;
    // Without this a "/" ending one line and a "/" starting the next would join into a comment
    // marker.
    s.prev = 0;
  }
  return StepCounts{static_cast<int32_t>(s.lines), static_cast<int32_t>(s.effective),
                    static_cast<int32_t>(s.comment)};
}

}  // namespace quorvix::testing
