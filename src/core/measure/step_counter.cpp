#include "core/measure/step_counter.h"

#include <algorithm>
#include <cstring>

#include "core/measure/chunk_masks.h"

namespace quorvix {
namespace {

constexpr unsigned char kSub = 0x1A;

// Bits [from, to) of a 64-bit mask. REQUIRES: from <= to <= 64.
inline uint64_t Range(unsigned from, unsigned to) {
  const uint64_t below = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
  return below & (~uint64_t{0} << from);
}

}  // namespace

void CStepCounter::Begin(Syntax syntax) {
  m_syntax = syntax;
  m_state = State();
}

// The counting loop counts bytes with population counts; the baseline x86-64
// instruction set has no instruction for them, so a second build of the loop
// uses it where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVIX_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default"), flatten))
#else
#define QUORVIX_POPCOUNT_CLONES
#endif

QUORVIX_POPCOUNT_CLONES void CStepCounter::FeedCFamilyChunks(State& s, const char* data,
                                                             size_t size) {
  FeedChunks<Syntax::kCFamily>(s, data, size);
}

QUORVIX_POPCOUNT_CLONES void CStepCounter::FeedPascalChunks(State& s, const char* data,
                                                            size_t size) {
  FeedChunks<Syntax::kObjectPascal>(s, data, size);
}

void CStepCounter::Feed(const char* data, size_t size) {
  if (m_syntax == Syntax::kCFamily)
    FeedCFamilyChunks(m_state, data, size);
  else
    FeedPascalChunks(m_state, data, size);
}

template <Syntax S>
inline void CStepCounter::FeedChunks(State& state, const char* data, size_t size) {
  if (state.m_bEnded || size == 0) return;
  State s = state;
  if (s.m_bPendingCR) {
    s.m_bPendingCR = false;
    if (*data != '\n') Byte<S>(s, '\r');  // a lone CR is an ordinary byte of its line
  }
  alignas(16) char padded[64];
  ChunkMasks masks;
  for (size_t base = 0; base < size; base += 64) {
    const unsigned length = static_cast<unsigned>(std::min<size_t>(64, size - base));
    const char* chunk = data + base;
    if (length < 64) {  // the tail: classify a copy, never read past the input
      std::memcpy(padded, chunk, length);
      std::memset(padded + length, 'x', 64 - length);
      chunk = padded;
    }
    ComputeChunkMasks<S>(chunk, s.m_chPrev, &masks);
    const uint64_t inside = Range(0, length);
    unsigned pos = 0;
    while (pos < length) {
      if (s.m_bSkipToLineEnd) {
        // After a NUL nothing counts until the line feed (or 0x1A) comes.
        uint64_t controls = masks.control & inside & Range(pos, 64);
        pos = length;
        while (controls != 0) {
          const unsigned at = static_cast<unsigned>(__builtin_ctzll(controls));
          controls &= controls - 1;
          const unsigned char b = static_cast<unsigned char>(chunk[at]);
          if (b == kSub) {
            s.m_bEnded = true;
            state = s;
            return;
          }
          if (b == '\n') {
            s.m_bSkipToLineEnd = false;
            EndOfLine<S>(s);
            pos = at + 1;
            break;
          }
        }
        continue;
      }
      const uint64_t special = masks.special[s.m_open] & inside & Range(pos, 64);
      const unsigned at = special != 0 ? static_cast<unsigned>(__builtin_ctzll(special)) : length;
      if (at > pos) {  // a plain run: it only counts
        const int64_t counting = __builtin_popcountll(masks.counting & Range(pos, at));
        (s.CommentOpen() ? s.m_nCommentBytes : s.m_nCodeBytes) += counting;
        s.m_chPrev = static_cast<unsigned char>(chunk[at - 1]);
        s.m_bLineHasBytes = true;
      }
      if (at == length) break;
      pos = at + 1;
      const unsigned char b = static_cast<unsigned char>(chunk[at]);
      switch (b) {
        case '\n':
          EndOfLine<S>(s);
          break;
        case '\r': {
          const size_t next = base + at + 1;
          if (next == size)
            s.m_bPendingCR = true;  // the next block tells whether a LF follows
          else if (data[next] != '\n')
            Byte<S>(s, '\r');
          break;  // a CR before a LF is no byte of the line
        }
        case kSub:
          s.m_bEnded = true;
          state = s;
          return;
        case 0:
          s.m_bLineHasBytes = true;
          s.m_bSkipToLineEnd = true;
          break;
        default:
          Byte<S>(s, b);
      }
    }
  }
  state = s;
}

StepCounts CStepCounter::Finish() {
  State& s = m_state;
  const bool pascal = m_syntax == Syntax::kObjectPascal;
  if (s.m_bPendingCR) {
    s.m_bPendingCR = false;
    pascal ? Byte<Syntax::kObjectPascal>(s, '\r') : Byte<Syntax::kCFamily>(s, '\r');
  }
  if (s.m_bLineHasBytes)
    pascal ? EndOfLine<Syntax::kObjectPascal>(s) : EndOfLine<Syntax::kCFamily>(s);
  s.m_bEnded = true;
  return StepCounts{static_cast<int32_t>(s.m_nLineCount), static_cast<int32_t>(s.m_nEffectiveCount),
                    static_cast<int32_t>(s.m_nCommentCount)};
}

StepCounts CStepCounter::CountBytes(Syntax syntax, const char* data, size_t size) {
  Begin(syntax);
  Feed(data, size);
  return Finish();
}

template <Syntax S>
inline void CStepCounter::Byte(State& s, unsigned char b) {
  s.m_bLineHasBytes = true;
  if constexpr (S == Syntax::kCFamily)
    CFamilyByte(s, b);
  else
    PascalByte(s, b);
  s.m_chPrev = b;
}

inline void CStepCounter::CFamilyByte(State& s, unsigned char b) {
  const bool comment = s.CommentOpen();
  const bool literal = s.m_open == kInString || s.m_open == kInChar;
  switch (b) {
    case '\'':
      if (comment) {
        ++s.m_nCommentBytes;
      } else {
        ++s.m_nCodeBytes;
        if (s.m_open == kInChar)
          s.m_open = kNothing;
        else if (s.m_open == kNothing)
          s.m_open = kInChar;
      }
      break;
    case '"':
      if (comment) {
        ++s.m_nCommentBytes;
      } else {
        ++s.m_nCodeBytes;
        // A double quote inside a single-quoted literal changes nothing.
        if (s.m_open == kNothing)
          s.m_open = kInString;
        else if (s.m_open == kInString)
          s.m_open = kNothing;
      }
      break;
    case '/':
      if (s.m_open == kLineComment) {
        ++s.m_nCommentBytes;
      } else if (s.m_open == kBlockComment) {
        ++s.m_nCommentBytes;
        if (s.m_chPrev == '*') s.m_open = kNothing;
      } else if (literal) {
        ++s.m_nCodeBytes;
      } else if (s.m_chPrev == '/') {
        s.m_open = kLineComment;
        --s.m_nCodeBytes;  // the first slash was counted as code
      } else {
        ++s.m_nCodeBytes;
      }
      break;
    case '*':
      if (literal) {
        ++s.m_nCommentBytes;
      } else if (s.m_chPrev == '/' && !comment) {
        s.m_open = kBlockComment;
        --s.m_nCodeBytes;
      } else if (comment) {
        ++s.m_nCommentBytes;
      } else {
        ++s.m_nCodeBytes;
      }
      break;
    case ' ':
    case '\t':
      break;
    default:
      ++(comment ? s.m_nCommentBytes : s.m_nCodeBytes);
  }
}

inline void CStepCounter::PascalByte(State& s, unsigned char b) {
  const bool comment = s.CommentOpen();
  const bool string = s.m_open == kInString;
  switch (b) {
    case '/':
      if (comment) {
        ++s.m_nCommentBytes;
      } else if (string) {
        ++s.m_nCodeBytes;
      } else if (s.m_chPrev == '/') {
        s.m_open = kLineComment;
        --s.m_nCodeBytes;
      } else {
        ++s.m_nCodeBytes;
      }
      break;
    case '\'':
      if (comment) {
        ++s.m_nCommentBytes;
      } else {
        ++s.m_nCodeBytes;
        s.m_open = string ? kNothing : kInString;
      }
      break;
    case '{':
      if (string)
        ++s.m_nCodeBytes;
      else if (comment)
        ++s.m_nCommentBytes;
      else
        s.m_open = kBraceComment;  // the brace itself is not counted
      break;
    case '}':
      if (string) {
        ++s.m_nCodeBytes;
      } else if (comment) {
        ++s.m_nCommentBytes;
        if (s.m_open == kBraceComment) s.m_open = kNothing;
      } else {
        ++s.m_nCodeBytes;
      }
      break;
    case ')':
      if (string) {
        ++s.m_nCodeBytes;
      } else if (comment) {
        ++s.m_nCommentBytes;
        if (s.m_open == kBlockComment && s.m_chPrev == '*') s.m_open = kNothing;
      } else {
        ++s.m_nCodeBytes;
      }
      break;
    case '*':
      if (string) {
        ++s.m_nCodeBytes;
      } else if (s.m_chPrev == '(' && !comment) {
        s.m_open = kBlockComment;
        --s.m_nCodeBytes;  // the parenthesis was counted as code
      } else {
        ++(comment ? s.m_nCommentBytes : s.m_nCodeBytes);
      }
      break;
    case ' ':
    case '\t':
      break;
    default:
      ++(comment ? s.m_nCommentBytes : s.m_nCodeBytes);
  }
}

template <Syntax S>
inline void CStepCounter::EndOfLine(State& s) {
  ++s.m_nLineCount;
  if (s.CommentOpen()) {
    // Inside a comment only code decides: an empty line there is a comment line.
    ++(s.m_nCodeBytes == 0 ? s.m_nCommentCount : s.m_nEffectiveCount);
    // A "//" comment ends with its line; in the C family a backslash as the
    // line's last byte carries it into the next line.
    if (s.m_open == kLineComment && (S == Syntax::kObjectPascal || s.m_chPrev != '\\'))
      s.m_open = kNothing;
  } else if (s.m_nCodeBytes != 0) {
    ++s.m_nEffectiveCount;
  } else {
    ++(s.m_nCommentBytes > 0 ? s.m_nCommentCount : s.m_nBlankCount);
  }
  s.m_nCodeBytes = s.m_nCommentBytes = 0;
  s.m_chPrev = 0;
  s.m_bLineHasBytes = false;
}

}  // namespace quorvix
