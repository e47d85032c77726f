#include "core/measure/step_counter.h"

#include "core/measure/plain_run.h"

namespace quorvix {
namespace {

constexpr unsigned char kSub = 0x1A;

// The bytes that end a plain run, for each syntax and each open state. The
// text-stream bytes (LF, CR, NUL, 0x1A) end every run; the rest are the bytes
// whose rule in that state does more than add to a count.
constexpr SpecialBytes Stream(unsigned char a, unsigned char b, unsigned char c,
                              unsigned char d) {
  return MakeSpecialBytes({'\n', '\r', 0, kSub, a, b, c, d});
}
constexpr SpecialBytes kStreamOnly = Stream('\n', '\n', '\n', '\n');

// Indexed by CStepCounter's open state: nothing, "//", block, brace, string, char.
constexpr SpecialBytes kCFamilySpecials[] = {
    Stream('\'', '"', '/', '*'),  // code: every quote, slash and asterisk
    kStreamOnly,                  // "//": everything up to the line end is comment
    Stream('/', '/', '/', '/'),   // "/*": a slash may close it
    kStreamOnly,                  // (no brace comments in the C family)
    Stream('"', '*', '*', '*'),   // "...": the closing quote; an asterisk is a comment byte
    Stream('\'', '*', '*', '*'),  // '...': the closing quote; an asterisk is a comment byte
};
constexpr SpecialBytes kPascalSpecials[] = {
    Stream('/', '\'', '{', '*'),  // code
    kStreamOnly,                  // "//"
    Stream(')', ')', ')', ')'),   // "(*": a parenthesis may close it
    Stream('}', '}', '}', '}'),   // "{": the brace closes it
    Stream('\'', '\'', '\'', '\''),  // '...': the apostrophe flips it
    kStreamOnly,                  // (no second literal kind in ObjectPascal)
};

}  // namespace

void CStepCounter::Begin(Syntax syntax) {
  m_syntax = syntax;
  m_open = kNothing;
  m_chPrev = 0;
  m_nLineCount = 1;
  m_nBlankCount = m_nCommentCount = m_nEffectiveCount = 0;
  m_nCodeBytes = m_nCommentBytes = 0;
  m_bEnded = m_bPendingCR = m_bSkipToLineEnd = m_bLineHasBytes = false;
}

void CStepCounter::Feed(const char* data, size_t size) {
  const char* p = data;
  const char* const end = data + size;
  if (m_bEnded || p == end) return;
  if (m_bPendingCR) {
    m_bPendingCR = false;
    if (*p != '\n') Byte('\r');  // a lone CR is an ordinary byte of its line
  }
  const SpecialBytes* specials =
      m_syntax == Syntax::kCFamily ? kCFamilySpecials : kPascalSpecials;
  while (p < end) {
    if (m_bSkipToLineEnd) {
      while (p < end && *p != '\n' && static_cast<unsigned char>(*p) != kSub) ++p;
      if (p == end) return;
      m_bSkipToLineEnd = false;  // the LF or 0x1A is handled below
    }
    int64_t plain = 0;
    const char* q = FindSpecial(p, end, specials[m_open], &plain);
    if (q != p) {
      (CommentOpen() ? m_nCommentBytes : m_nCodeBytes) += plain;
      m_chPrev = static_cast<unsigned char>(q[-1]);
      m_bLineHasBytes = true;
      p = q;
      if (p == end) return;
    }
    unsigned char b = static_cast<unsigned char>(*p++);
    switch (b) {
      case '\n':
        EndOfLine();
        break;
      case '\r':
        if (p == end) {
          m_bPendingCR = true;
          return;
        }
        if (*p != '\n') Byte('\r');
        break;
      case kSub:
        m_bEnded = true;
        return;
      case 0:
        m_bLineHasBytes = true;
        m_bSkipToLineEnd = true;
        break;
      default:
        Byte(b);
    }
  }
}

StepCounts CStepCounter::Finish() {
  if (m_bPendingCR) {
    m_bPendingCR = false;
    Byte('\r');
  }
  if (m_bLineHasBytes) EndOfLine();
  m_bEnded = true;
  return StepCounts{static_cast<int32_t>(m_nLineCount), static_cast<int32_t>(m_nEffectiveCount),
                    static_cast<int32_t>(m_nCommentCount)};
}

StepCounts CStepCounter::CountBytes(Syntax syntax, const char* data, size_t size) {
  Begin(syntax);
  Feed(data, size);
  return Finish();
}

void CStepCounter::Byte(unsigned char b) {
  m_bLineHasBytes = true;
  if (m_syntax == Syntax::kCFamily)
    CFamilyByte(b);
  else
    PascalByte(b);
  m_chPrev = b;
}

void CStepCounter::CFamilyByte(unsigned char b) {
  const bool comment = CommentOpen();
  const bool literal = m_open == kInString || m_open == kInChar;
  switch (b) {
    case '\'':
      if (comment) {
        ++m_nCommentBytes;
      } else {
        ++m_nCodeBytes;
        if (m_open == kInChar) m_open = kNothing;
        else if (m_open == kNothing) m_open = kInChar;
      }
      break;
    case '"':
      if (comment) {
        ++m_nCommentBytes;
      } else {
        ++m_nCodeBytes;
        // A double quote inside a single-quoted literal changes nothing.
        if (m_open == kNothing) m_open = kInString;
        else if (m_open == kInString) m_open = kNothing;
      }
      break;
    case '/':
      if (m_open == kLineComment) {
        ++m_nCommentBytes;
      } else if (m_open == kBlockComment) {
        ++m_nCommentBytes;
        if (m_chPrev == '*') m_open = kNothing;
      } else if (literal) {
        ++m_nCodeBytes;
      } else if (m_chPrev == '/') {
        m_open = kLineComment;
        --m_nCodeBytes;  // the first slash was counted as code
      } else {
        ++m_nCodeBytes;
      }
      break;
    case '*':
      if (literal) {
        ++m_nCommentBytes;
      } else if (m_chPrev == '/' && !comment) {
        m_open = kBlockComment;
        --m_nCodeBytes;
      } else if (comment) {
        ++m_nCommentBytes;
      } else {
        ++m_nCodeBytes;
      }
      break;
    case ' ':
    case '\t':
      break;
    default:
      ++(comment ? m_nCommentBytes : m_nCodeBytes);
  }
}

void CStepCounter::PascalByte(unsigned char b) {
  const bool comment = CommentOpen();
  const bool string = m_open == kInString;
  switch (b) {
    case '/':
      if (comment) {
        ++m_nCommentBytes;
      } else if (string) {
        ++m_nCodeBytes;
      } else if (m_chPrev == '/') {
        m_open = kLineComment;
        --m_nCodeBytes;
      } else {
        ++m_nCodeBytes;
      }
      break;
    case '\'':
      if (comment) {
        ++m_nCommentBytes;
      } else {
        ++m_nCodeBytes;
        m_open = string ? kNothing : kInString;
      }
      break;
    case '{':
      if (string) ++m_nCodeBytes;
      else if (comment) ++m_nCommentBytes;
      else m_open = kBraceComment;  // the brace itself is not counted
      break;
    case '}':
      if (string) {
        ++m_nCodeBytes;
      } else if (comment) {
        ++m_nCommentBytes;
        if (m_open == kBraceComment) m_open = kNothing;
      } else {
        ++m_nCodeBytes;
      }
      break;
    case ')':
      if (string) {
        ++m_nCodeBytes;
      } else if (comment) {
        ++m_nCommentBytes;
        if (m_open == kBlockComment && m_chPrev == '*') m_open = kNothing;
      } else {
        ++m_nCodeBytes;
      }
      break;
    case '*':
      if (string) {
        ++m_nCodeBytes;
      } else if (m_chPrev == '(' && !comment) {
        m_open = kBlockComment;
        --m_nCodeBytes;  // the parenthesis was counted as code
      } else {
        ++(comment ? m_nCommentBytes : m_nCodeBytes);
      }
      break;
    case ' ':
    case '\t':
      break;
    default:
      ++(comment ? m_nCommentBytes : m_nCodeBytes);
  }
}

void CStepCounter::EndOfLine() {
  ++m_nLineCount;
  if (CommentOpen()) {
    // Inside a comment only code decides: an empty line there is a comment line.
    ++(m_nCodeBytes == 0 ? m_nCommentCount : m_nEffectiveCount);
    // A "//" comment ends with its line; in the C family a backslash as the
    // line's last byte carries it into the next line.
    if (m_open == kLineComment && (m_syntax == Syntax::kObjectPascal || m_chPrev != '\\'))
      m_open = kNothing;
  } else if (m_nCodeBytes != 0) {
    ++m_nEffectiveCount;
  } else {
    ++(m_nCommentBytes > 0 ? m_nCommentCount : m_nBlankCount);
  }
  m_nCodeBytes = m_nCommentBytes = 0;
  m_chPrev = 0;
  m_bLineHasBytes = false;
}

}  // namespace quorvix
