#include "core/measure/step_counter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "core/lang/syntax_engine.h"
#include "core/measure/chunk_masks.h"

namespace quorvix {
namespace {

constexpr unsigned char kSub = 0x1A;

// Bits [from, to) of a 64-bit mask. REQUIRES: from <= to <= 64.
inline uint64_t Range(unsigned from, unsigned to) {
  const uint64_t below = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
  return below & (~uint64_t{0} << from);
}

// What can change a line's state when the line starts in a given one: up to
// two bytes wherever they stand, and up to two pairs of bytes side by side
// (a comment marker such as "//" or "*/"). A NUL, which cuts a line's text
// short, always can. An unused slot holds a NUL.
struct StateBytes {
  bool known = false;  // false: the state has no quick answer
  std::array<char, 2> singles{};
  std::array<std::array<char, 2>, 2> pairs{};
};

// What one line holds: whether nothing in it is one of `state` (`plain`),
// and whether any of its bytes is neither blank nor tab.
struct LineScan {
  bool plain = false;
  bool nonBlank = false;
};

// Scans the line [begin, end) of data[0, size); data[end] is not of the line.
inline LineScan ScanPlainLine(const StateBytes& state, const char* data, size_t begin,
                              size_t end, [[maybe_unused]] size_t size) {
  LineScan scan;
  if (!state.known) return scan;
  size_t i = begin;
#ifdef QUORVIX_X86_MASKS
  // 16 bytes at a time (and the byte after them, for the pairs) while they
  // lie in the buffer; the bits past the line's end are dropped.
  const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
  const __m128i zero = _mm_setzero_si128();
  const __m128i single0 = _mm_set1_epi8(state.singles[0]);
  const __m128i single1 = _mm_set1_epi8(state.singles[1]);
  const __m128i first0 = _mm_set1_epi8(state.pairs[0][0]), second0 = _mm_set1_epi8(state.pairs[0][1]);
  const __m128i first1 = _mm_set1_epi8(state.pairs[1][0]), second1 = _mm_set1_epi8(state.pairs[1][1]);
  for (; i < end && i + 17 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, zero),
                     _mm_or_si128(_mm_cmpeq_epi8(v, single0), _mm_cmpeq_epi8(v, single1))),
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, first0), _mm_cmpeq_epi8(next, second0)),
                     _mm_and_si128(_mm_cmpeq_epi8(v, first1), _mm_cmpeq_epi8(next, second1))));
    const uint32_t keep = end - i >= 16 ? 0xFFFFu : (1u << (end - i)) - 1;
    if ((static_cast<uint32_t>(_mm_movemask_epi8(special)) & keep) != 0) return scan;
    const uint32_t blanks = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab))));
    if ((~blanks & keep) != 0) scan.nonBlank = true;
  }
#endif
  for (; i < end; ++i) {
    const char b = data[i];
    if (b == 0 || b == state.singles[0] || b == state.singles[1]) return scan;
    for (const std::array<char, 2>& pair : state.pairs)
      if (b == pair[0] && i + 1 < end && data[i + 1] == pair[1] && pair[1] != 0) return scan;
    if (b != ' ' && b != '\t') scan.nonBlank = true;
  }
  scan.plain = true;
  return scan;
}

}  // namespace

// ---------------------------------------------------------------------------
// The rules, one byte at a time. The counting loops below apply them to the
// bytes that need them and settle all other bytes in bulk.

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
  if (s.m_bEscapes && literal) {
    // Standard C escapes: the byte after a backslash is an ordinary byte
    // of the literal.
    if (s.m_bEscapeNext) {
      s.m_bEscapeNext = false;
      ++s.m_nCodeBytes;
      return;
    }
    if (b == '\\') {
      s.m_bEscapeNext = true;
      ++s.m_nCodeBytes;
      return;
    }
  }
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
  } else if (s.m_nCommentBytes > 0) {
    ++s.m_nCommentCount;
  }  // else a blank line: it counts in A only
  s.m_nCodeBytes = s.m_nCommentBytes = 0;
  s.m_chPrev = 0;
  s.m_bLineHasBytes = false;
  s.m_bEscapeNext = false;  // a backslash at a line's end escapes the line end
}

// ---------------------------------------------------------------------------
// The counting loops.
//
// The input is classified 64 bytes at a time into masks (chunk_masks.h).
// Most chunks of most files hold no control byte but line feeds and the CRs
// before them; CountChunk settles those with one step per literal or comment
// and the lines with mask arithmetic. Every other chunk (a NUL, 0x1A,
// a lone CR, another control byte, the last bytes of a block, a line cut
// short by a NUL) goes through WalkChunk, which applies the byte-by-byte
// rules above to each byte that has one.

struct CStepCounter::Kernels {
  // The line feeds of `lf` whose line (from the byte after the line feed
  // before, or from bit 0) holds no byte of `x`. Adding a bit at each line's
  // first byte to the bytes that are neither in x nor line feeds carries it
  // to the first byte of x or the line feed, whichever comes first.
  static uint64_t LinesWithout(uint64_t x, uint64_t lf) {
    const uint64_t other = ~x & ~lf;
    return ((other + ((lf << 1) | 1)) & ~other) & lf;
  }

  // Ends the current line, with `code` and `comment` counted bytes and a
  // comment open at its line feed or not, as EndOfLine does.
  static void CountLine(State& s, int64_t code, int64_t comment, bool commentOpen) {
    s.m_nEffectiveCount += code != 0;
    s.m_nCommentCount += code == 0 && (commentOpen || comment > 0);
  }

  // The regions of a chunk (CountChunk). A region's kind k (0-3) is the
  // open state kOpened<S>[k]; kind 4 is nothing open. `openers` holds the
  // bytes that start a region when read with nothing open ("//", "/*" or
  // "(*", a quote, and "{" in ObjectPascal), closes[k] the bytes that end a
  // region of kind k (a closing byte belongs to the region it ends; a "//"
  // comment ends at a line feed that no backslash carries on). An opener's
  // kind is read from two masks: kindBit0 holds the openers of kinds 1 and
  // 3, kindBit1 those of kinds 2 and 3.
  template <Syntax S>
  static constexpr Open kOpened[5] = {kLineComment, kBlockComment, kInString,
                                      S == Syntax::kCFamily ? kInChar : kBraceComment, kNothing};
  static constexpr unsigned kNoKind = 4;
  template <Syntax S>
  static constexpr auto kKindOf = [] {
    std::array<uint8_t, 6> kindOf{};
    for (unsigned k = 0; k < 5; ++k) kindOf[kOpened<S>[k]] = static_cast<uint8_t>(k);
    return kindOf;
  }();
  struct Regions {
    uint64_t closes[8];  // by kind; closes[kNoKind] is 0
    uint64_t openers;    // every byte that starts a region
    uint64_t kindBit0, kindBit1;
    uint64_t takesBack;  // "//", "/*", "(*": their second byte takes back the first
    uint64_t comments;   // the openers of comments, which count as nothing themselves
  };

  // The kinds (a bit for each) that are comments.
  template <Syntax S>
  static constexpr unsigned kCommentKinds = [] {
    unsigned kinds = 0;
    for (unsigned k = 0; k < 5; ++k)
      if (kOpened<S>[k] >= kLineComment && kOpened<S>[k] <= kBraceComment) kinds |= 1u << k;
    return kinds;
  }();

  // A slash or an asterisk matters only right after the byte that makes it a
  // comment marker ("//", "/*", "*/", "(*", "*)"); elsewhere it only counts.
  // `before` is the byte before the chunk on the same line (0 at a line's start).
  template <Syntax S>
  [[gnu::always_inline]] static inline void MakeRegions(const ByteClasses& c, unsigned char before,
                                                        Regions* r) {
    const uint64_t afterSlash = (c.slash << 1) | (before == '/');
    const uint64_t afterStar = (c.star << 1) | (before == '*');
    const uint64_t lineOpens = c.slash & afterSlash;
    uint64_t blockOpens, quotes, others;
    if constexpr (S == Syntax::kCFamily) {
      // A line feed carried on: a backslash right before it, or before its CR.
      const uint64_t afterBackslash = (c.backslash << 1) | (before == '\\');
      const uint64_t carried = c.lf & (afterBackslash | ((afterBackslash & c.cr) << 1));
      blockOpens = c.star & afterSlash;
      quotes = c.dquote;
      others = c.squote;
      r->closes[0] = c.lf & ~carried;
      r->closes[1] = c.slash & afterStar;
      r->closes[2] = c.dquote;
      r->closes[3] = c.squote;
      r->comments = lineOpens | blockOpens;
    } else {
      const uint64_t afterLparen = (c.lparen << 1) | (before == '(');
      blockOpens = c.star & afterLparen;
      quotes = c.squote;
      others = c.lbrace;
      r->closes[0] = c.lf;
      r->closes[1] = c.rparen & afterStar;
      r->closes[2] = c.squote;
      r->closes[3] = c.rbrace;
      r->comments = lineOpens | blockOpens | others;
    }
    r->closes[kNoKind] = 0;
    r->takesBack = lineOpens | blockOpens;
    r->openers = lineOpens | blockOpens | quotes | others;
    r->kindBit0 = blockOpens | others;
    r->kindBit1 = quotes | others;
  }

  // One region of the walk: the opener `bit` (one bit) starts it, the first
  // byte after it that ends its kind ends it. Returns the region's bytes
  // after the opener up to and with its end (all the bytes above the opener
  // when nothing ends it in this chunk), sets `ahead` to the bytes after the
  // region and `kind` to the kind left open at the chunk's end so far. With
  // `bit` 0 it returns 0 and changes nothing else: the walk may run a fixed
  // number of rounds without a branch.
  [[gnu::always_inline]] static inline uint64_t Region(const Regions& r, uint64_t bit,
                                                       uint64_t* ahead, unsigned* kind) {
    const unsigned k = unsigned{(r.kindBit0 & bit) != 0} | unsigned{(r.kindBit1 & bit) != 0} << 1;
    const uint64_t closes = r.closes[k] & -(bit << 1);
    const uint64_t end = (closes & -closes) << 1;  // 0 when the end is bit 63 or not here
    // By arithmetic, not a branch: whether this chunk starts a region at all
    // follows the text, and a branch on it is mispredicted often.
    const unsigned reached = closes == 0 ? k : kNoKind;
    const unsigned keep = -unsigned{bit == 0};
    *kind = (*kind & keep) | (reached & ~keep);
    *ahead = -end;
    return end - (bit << 1);
  }

  // Settles the lines of a chunk from its masks: the line feeds `lf`, the
  // bytes that add to their line's code or comment count, the markers that
  // take back a byte (`minus`; only with kTakesBack, else there are none)
  // and the bytes read in a comment. The current line's counts come in `s`
  // from the chunk before and go on in it to the next.
  template <bool kTakesBack>
  [[gnu::always_inline]] static inline void CountLines(State& s, uint64_t lf, uint64_t code,
                                                       uint64_t comment, uint64_t minus,
                                                       uint64_t inComment) {
    const auto codeIn = [&](uint64_t line) {
      const int64_t count = std::popcount(code & line);
      return kTakesBack ? count - std::popcount(minus & line) : count;
    };
    const auto commentIn = [&](uint64_t line) { return int64_t{std::popcount(comment & line)}; };

    // The current line takes the bytes before the first line feed.
    const uint64_t firstLine = (lf - 1) & ~lf;  // all 64 without a line feed
    int64_t lineCode = s.m_nCodeBytes + codeIn(firstLine);
    int64_t lineComment = s.m_nCommentBytes + commentIn(firstLine);
    if (lf != 0) {
      CountLine(s, lineCode, lineComment, (inComment & lf & -lf) != 0);
      s.m_nLineCount += static_cast<uint32_t>(std::popcount(lf));

      // The lines that end at the other line feeds.
      const uint64_t ends = lf & (lf - 1);
      const uint64_t withCode = ends & ~LinesWithout(code, lf);
      const uint64_t withComment = ends & ~LinesWithout(comment, lf);
      const uint64_t exact = kTakesBack ? ends & ~LinesWithout(minus, lf) : 0;
      const uint64_t bulk = ends & ~exact;
      s.m_nEffectiveCount += static_cast<uint32_t>(std::popcount(bulk & withCode));
      s.m_nCommentCount +=
          static_cast<uint32_t>(std::popcount(bulk & ~withCode & (inComment | withComment)));
      for (uint64_t rest = exact; rest != 0; rest &= rest - 1) {
        const unsigned end = static_cast<unsigned>(std::countr_zero(rest));
        const uint64_t below = lf & Range(0, end);
        const unsigned start = 64 - static_cast<unsigned>(std::countl_zero(below));
        const uint64_t line = Range(start, end);
        CountLine(s, codeIn(line), commentIn(line), (inComment >> end) & 1);
      }

      // The line that the last line feed starts.
      const unsigned last = 63 - static_cast<unsigned>(std::countl_zero(lf));
      const uint64_t lastLine = ~uint64_t{0} << last << 1;  // none when last is 63
      lineCode = codeIn(lastLine);
      lineComment = commentIn(lastLine);
    }
    s.m_nCodeBytes = lineCode;
    s.m_nCommentBytes = lineComment;
  }

  // Counts the 64 bytes at `chunk`, whose only control bytes are line feeds
  // and CRs before them, with nothing cut short by a NUL. `kind` is the kind
  // of region open before the chunk and, on return, after it; the state's
  // open state is left as it was, for the caller to set from `kind`.
  //
  // Comments and literals exclude one another, so the chunk falls into
  // regions: a quote or comment marker read with nothing open starts one,
  // and the first byte after it that ends that kind of region ends it; all
  // between is read inside it. The walk steps from region to region (not
  // from byte to byte, nor from marker to marker). Then every byte but the
  // line feeds and the markers that count as nothing ("{", the second byte
  // of "//", "/*" and "(*") adds to its line's code count, or its comment
  // count inside a comment (and, in the C family, an asterisk inside a
  // literal), and the lines are counted together: a line is effective when
  // its code count is not 0, else a comment line when a comment is open at
  // its end or it has comment bytes. Only the lines where a marker takes
  // back a byte that is not the code byte right before it need their counts;
  // for the others, which bytes occur is enough.
  template <Syntax S>
  [[gnu::always_inline]] static inline void CountChunk(State& s, unsigned& kind,
                                                       const ByteClasses& c, const char* chunk) {
    Regions r;
    MakeRegions<S>(c, s.m_chPrev, &r);
    // The region left open by the chunk before ends at its first end here.
    const uint64_t carried = -uint64_t{kind != kNoKind};
    const uint64_t firstEnd = r.closes[kind] & -r.closes[kind];
    uint64_t spans = ((firstEnd << 1) - 1) & carried;  // all 64 when it does not end here
    uint64_t commentSpans = spans & -uint64_t{(kCommentKinds<S> >> kind) & 1};
    uint64_t ahead = -(firstEnd << 1) | ~carried;
    kind = firstEnd != 0 ? kNoKind : kind;

    // Regions started here: the first without a branch (most chunks have
    // no more), then the rest.
    uint64_t started = 0;
    const auto step = [&] {
      const uint64_t next = r.openers & ahead;
      const uint64_t bit = next & -next;
      started |= bit;
      spans |= Region(r, bit, &ahead, &kind);
    };
    step();
    while ((r.openers & ahead) != 0) step();
    // A comment's region starts right after its opener: a bit added there
    // carries through the region, which leaves the literals' regions.
    const uint64_t commentStarts = (started & r.comments) << 1;
    const uint64_t literalSpans = spans & (spans + commentStarts) & ~commentSpans;
    commentSpans |= spans & ~literalSpans;
    const uint64_t inComment = commentSpans;

    const uint64_t lf = c.lf;
    const uint64_t plain = ~c.blank & ~CrsBeforeLineFeeds(c) & ~lf & ~(started & r.comments);
    uint64_t code = plain & ~inComment;
    uint64_t comment = plain & inComment;
    if constexpr (S == Syntax::kCFamily) {
      const uint64_t literalStars = c.star & literalSpans;
      code &= ~literalStars;
      comment |= literalStars;
    }
    uint64_t minus = started & r.takesBack;
    // A marker that takes back a byte nearly always follows the code byte it
    // takes back (the first slash of "//"): the two cancel out. What is left
    // ("*//", a marker at bit 0) is rare.
    const uint64_t paired = minus & (code << 1);
    code &= ~(paired >> 1);
    minus &= ~paired;
    if (minus == 0) [[likely]]
      CountLines<false>(s, lf, code, comment, 0, inComment);
    else
      CountLines<true>(s, lf, code, comment, minus, inComment);
    const unsigned char lastByte = static_cast<unsigned char>(chunk[63]);
    s.m_bLineHasBytes = lastByte != '\n';
    s.m_chPrev = lastByte == '\n' ? 0 : lastByte;
  }

  // Counts the `length` bytes at `chunk` (data[base], ...) by the
  // byte-by-byte rules wherever a byte has one of its own; the bytes between
  // only count. Returns false when 0x1A ended the file.
  template <Syntax S>
  static inline bool WalkChunk(State& s, const ChunkMasks& m, const char* chunk, unsigned length,
                               const char* data, size_t size, size_t base) {
    const uint64_t inside = Range(0, length);
    unsigned pos = 0;
    while (pos < length) {
      if (s.m_bSkipToLineEnd) {
        // After a NUL nothing counts until the line feed (or 0x1A) comes.
        uint64_t controls = m.control & inside & Range(pos, 64);
        pos = length;
        while (controls != 0) {
          const unsigned at = static_cast<unsigned>(std::countr_zero(controls));
          controls &= controls - 1;
          const unsigned char b = static_cast<unsigned char>(chunk[at]);
          if (b == kSub) {
            s.m_bEnded = true;
            return false;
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
      const uint64_t special = (m.markers[s.m_open] | m.control) & inside & Range(pos, 64);
      const unsigned at = special != 0 ? static_cast<unsigned>(std::countr_zero(special)) : length;
      if (at > pos) {  // a plain run: it only counts
        const int64_t counting = std::popcount(m.counting & Range(pos, at));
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
          return false;
        case 0:
          s.m_bLineHasBytes = true;
          s.m_bSkipToLineEnd = true;
          break;
        default:
          Byte<S>(s, b);
      }
    }
    return true;
  }

  template <Syntax S, Vectors V>
  [[gnu::always_inline]] static inline void Classify(const char* chunk, ByteClasses* classes) {
#ifdef QUORVIX_X86_MASKS
    if constexpr (V == Vectors::kAvx512)
      ClassifyAvx512<S>(chunk, classes);
    else if constexpr (V == Vectors::kAvx2)
      ClassifyAvx2<S>(chunk, classes);
    else if constexpr (V == Vectors::kSse2)
      ClassifySse2<S>(chunk, classes);
    else
#endif
      ClassifyBytes<S>(chunk, classes);
  }

  template <Syntax S, Vectors V>
  [[gnu::always_inline]] static inline void FeedChunks(State& state, const char* data,
                                                       size_t size) {
    if (state.m_bEnded || size == 0) return;
    State s = state;
    if (s.m_bPendingCR) {
      s.m_bPendingCR = false;
      if (*data != '\n') Byte<S>(s, '\r');  // a lone CR is an ordinary byte of its line
    }
    // The kind of region open, carried from chunk to chunk in a register as
    // CountChunk reads it; the byte-by-byte walk reads the open state.
    unsigned kind = kKindOf<S>[s.m_open];
    // The bytes of one chunk by the byte-by-byte rules; false when 0x1A
    // ended the file.
    const auto walk = [&](const ByteClasses& classes, const char* chunk, unsigned length,
                          size_t base) {
      s.m_open = kOpened<S>[kind];
      ChunkMasks masks;
      CombineMasks<S>(classes, s.m_chPrev, &masks, s.m_bEscapes);
      // The walk works on a copy, so that `s` never leaves the registers.
      State walked = s;
      const bool goesOn = WalkChunk<S>(walked, masks, chunk, length, data, size, base);
      s = walked;
      kind = kKindOf<S>[s.m_open];
      return goesOn;
    };
    size_t base = 0;
    bool goesOn = true;
    for (; base + 64 <= size; base += 64) {
      const char* chunk = data + base;
      // Ask for the bytes a few chunks ahead: on a large block held in memory
      // the processor's own read-ahead leaves the counting waiting. (Only a
      // hint: an address past the block is never read.)
      __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(chunk) + 1024));
      ByteClasses classes;
      Classify<S, V>(chunk, &classes);
      // Control bytes with a rule of their own other than a line feed: NUL,
      // 0x1A, a CR not followed by a LF in these 64 bytes, the rest of
      // 0x01-0x1F but the tab (ordinary bytes, looked at one by one for safety).
      const uint64_t rareControl = classes.control & ~classes.lf & ~CrsBeforeLineFeeds(classes);
      // With escapes on, a chunk with a backslash (or right after one) goes
      // by the byte rules, which know them.
      const bool escapes = s.m_bEscapes && (classes.backslash != 0 || s.m_bEscapeNext);
      if (rareControl == 0 && !s.m_bSkipToLineEnd && !escapes) [[likely]] {
        CountChunk<S>(s, kind, classes, chunk);
      } else if (!walk(classes, chunk, 64, base)) {
        goesOn = false;
        break;
      }
    }
    if (goesOn && base < size) {  // the tail: classify a copy, never read past the input
      const unsigned length = static_cast<unsigned>(size - base);
      alignas(64) char padded[64];
      std::memcpy(padded, data + base, length);
      std::memset(padded + length, 'x', 64 - length);
      ByteClasses classes;
      Classify<S, V>(padded, &classes);
      walk(classes, padded, length, base);
    }
    s.m_open = kOpened<S>[kind];
    state = s;
  }

  // The loops as the program runs them, each with FeedChunks and CountChunk
  // built into it. The byte-by-byte and SSE2 ones are built twice, once for
  // processors with a population-count instruction, and the better one
  // chosen when the program loads; the AVX2 one is only run on processors
  // that have AVX2, BMI1 and population counts.
  // Not under the thread sanitizer: the choice between clones runs while
  // the program loads, before the sanitizer's runtime is ready, and crashes.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVIX_THREAD_SANITIZER 1
#endif
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(QUORVIX_THREAD_SANITIZER) && \
    !defined(__SANITIZE_THREAD__)
#define QUORVIX_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVIX_POPCOUNT_CLONES
#endif
  QUORVIX_POPCOUNT_CLONES static void CFamilyBytewise(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kCFamily, Vectors::kNone>(s, data, size);
  }
  QUORVIX_POPCOUNT_CLONES static void PascalBytewise(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kObjectPascal, Vectors::kNone>(s, data, size);
  }
#ifdef QUORVIX_X86_MASKS
  QUORVIX_POPCOUNT_CLONES static void CFamilySse2(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kCFamily, Vectors::kSse2>(s, data, size);
  }
  QUORVIX_POPCOUNT_CLONES static void PascalSse2(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kObjectPascal, Vectors::kSse2>(s, data, size);
  }
#define QUORVIX_AVX2 __attribute__((target("avx2,bmi,popcnt")))
  QUORVIX_AVX2 static void CFamilyAvx2(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kCFamily, Vectors::kAvx2>(s, data, size);
  }
  QUORVIX_AVX2 static void PascalAvx2(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kObjectPascal, Vectors::kAvx2>(s, data, size);
  }
#define QUORVIX_AVX512 __attribute__((target("avx512f,avx512bw,avx2,bmi,bmi2,popcnt")))
  QUORVIX_AVX512 static void CFamilyAvx512(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kCFamily, Vectors::kAvx512>(s, data, size);
  }
  QUORVIX_AVX512 static void PascalAvx512(State& s, const char* data, size_t size) {
    FeedChunks<Syntax::kObjectPascal, Vectors::kAvx512>(s, data, size);
  }
#endif
};

CStepCounter::Vectors CStepCounter::FastestVectors() {
#ifdef QUORVIX_X86_MASKS
  static const Vectors fastest = [] {
    __builtin_cpu_init();  // may run before the constructors that would do it
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("popcnt");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2");
    return avx512 ? Vectors::kAvx512 : avx2 ? Vectors::kAvx2 : Vectors::kSse2;
  }();
  return fastest;
#else
  return Vectors::kNone;
#endif
}

bool CStepCounter::Supports(Vectors vectors) {
  return static_cast<int>(vectors) <= static_cast<int>(FastestVectors());
}

CStepCounter::FeedFunction CStepCounter::PickFeed(Syntax syntax, Vectors vectors) {
  const bool pascal = syntax == Syntax::kObjectPascal;
#ifdef QUORVIX_X86_MASKS
  if (vectors == Vectors::kAvx512) return pascal ? Kernels::PascalAvx512 : Kernels::CFamilyAvx512;
  if (vectors == Vectors::kAvx2) return pascal ? Kernels::PascalAvx2 : Kernels::CFamilyAvx2;
  if (vectors == Vectors::kSse2) return pascal ? Kernels::PascalSse2 : Kernels::CFamilySse2;
#endif
  (void)vectors;
  return pascal ? Kernels::PascalBytewise : Kernels::CFamilyBytewise;
}

CStepCounter::CStepCounter() = default;
CStepCounter::~CStepCounter() = default;

bool CStepCounter::UseVectors(Vectors vectors) {
  if (!Supports(vectors)) return false;
  m_vectors = vectors;
  if (!IsLanguageSyntax(m_syntax)) m_feed = PickFeed(m_syntax, vectors);
  if (m_engine) m_engine->UseVectors(vectors != Vectors::kNone);
  return true;
}

void CStepCounter::Begin(Syntax syntax) {
  if (syntax == Syntax::kCFamilyEscapes) {
    Begin(Syntax::kCFamily);
    m_syntax = syntax;
    m_state.m_bEscapes = true;
    return;
  }
  m_syntax = syntax;
  if (IsLanguageSyntax(syntax)) {
    if (!m_engine) {
      m_engine = std::make_unique<SyntaxEngine>();
      m_engine->UseVectors(m_vectors != Vectors::kNone);
    }
    m_engine->Begin(CompiledLanguageAt(LanguageIndexOf(syntax)));
    return;
  }
  m_feed = PickFeed(syntax, m_vectors);
  m_state = State();
}

void CStepCounter::Feed(const char* data, size_t size) {
  if (IsLanguageSyntax(m_syntax))
    m_engine->Feed(data, size);
  else
    m_feed(m_state, data, size);
}

StepCounts CStepCounter::Finish() {
  if (IsLanguageSyntax(m_syntax)) return m_engine->Finish();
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

// ---------------------------------------------------------------------------
// Line by line, with each line's class: the reading rules spelled out on
// whole lines, then the byte rules and the end-of-line rule above.

template <Syntax S>
StepCounts CStepCounter::ClassifyLinesOf(const char* data, size_t size, LineSink& sink,
                                         bool escapes) {
  State s;
  s.m_bEscapes = escapes;
  // 0x1A ends the file: nothing after it is read.
  if (const void* sub = std::memchr(data, kSub, size))
    size = static_cast<size_t>(static_cast<const char*>(sub) - data);
  // What can change a line's state, by the state it starts in. With
  // nothing open: a quote, "//" and "/*" (C family); a quote, "{", "(*" and
  // "//" (ObjectPascal). Inside a comment only what closes it. A "//"
  // comment carried on by a backslash and a literal open from the line
  // before are left to the byte-by-byte rules.
  std::array<StateBytes, 6> stateBytes{};
  if constexpr (S == Syntax::kCFamily) {
    stateBytes[kNothing] = {true, {'\'', '"'}, {{{'/', '/'}, {'/', '*'}}}};
    stateBytes[kBlockComment] = {true, {}, {{{'*', '/'}, {}}}};
  } else {
    stateBytes[kNothing] = {true, {'\'', '{'}, {{{'(', '*'}, {'/', '/'}}}};
    stateBytes[kBlockComment] = {true, {}, {{{'*', ')'}, {}}}};
    stateBytes[kBraceComment] = {true, {'}', 0}, {}};
  }
  size_t pos = 0;
  while (pos < size) {
    const char* lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    const size_t end = lf != nullptr ? static_cast<size_t>(lf - data) : size;
    size_t textEnd = end;
    if (lf != nullptr && textEnd > pos && data[textEnd - 1] == '\r') --textEnd;  // CR LF
    const uint32_t effective = s.m_nEffectiveCount, comment = s.m_nCommentCount;
    const LineScan scan = ScanPlainLine(stateBytes[s.m_open], data, pos, textEnd, size);
    if (scan.plain) {
      // No byte of the line opens or closes anything: each one that is not
      // blank adds to the open comment or to the code, as Byte would add it.
      s.m_nCodeBytes = !s.CommentOpen() && scan.nonBlank ? 1 : 0;
      s.m_nCommentBytes = s.CommentOpen() && scan.nonBlank ? 1 : 0;
      s.m_chPrev = 0;
      EndOfLine<S>(s);
    } else {
      if (const void* nul = std::memchr(data + pos, 0, textEnd - pos))
        textEnd = static_cast<size_t>(static_cast<const char*>(nul) - data);
      for (size_t i = pos; i < textEnd; ++i) Byte<S>(s, static_cast<unsigned char>(data[i]));
      EndOfLine<S>(s);
    }
    const LineClass lineClass = s.m_nEffectiveCount != effective ? LineClass::kEffective
                                : s.m_nCommentCount != comment   ? LineClass::kComment
                                                                 : LineClass::kBlank;
    sink.OnLine(std::string_view(data + pos, textEnd - pos), lineClass);
    pos = end + 1;  // past the LF; past the end when the last line had none
  }
  return StepCounts{static_cast<int32_t>(s.m_nLineCount), static_cast<int32_t>(s.m_nEffectiveCount),
                    static_cast<int32_t>(s.m_nCommentCount)};
}

StepCounts CStepCounter::ClassifyLines(Syntax syntax, const char* data, size_t size,
                                       LineSink& sink) {
  if (IsLanguageSyntax(syntax)) {
    // The engine's classes, then the lines they belong to: every byte is
    // text but the line feed and a CR before it.
    SyntaxEngine engine;
    engine.UseVectors(m_vectors != Vectors::kNone);
    std::vector<LineClass> classes;
    const StepCounts counts =
        engine.Classify(CompiledLanguageAt(LanguageIndexOf(syntax)), data, size, &classes);
    size_t pos = 0;
    for (const LineClass lineClass : classes) {
      const char* lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
      const size_t end = lf != nullptr ? static_cast<size_t>(lf - data) : size;
      size_t textEnd = end;
      if (lf != nullptr && textEnd > pos && data[textEnd - 1] == '\r') --textEnd;
      sink.OnLine(std::string_view(data + pos, textEnd - pos), lineClass);
      pos = end + 1;
    }
    return counts;
  }
  if (syntax == Syntax::kCFamilyEscapes)
    return ClassifyLinesOf<Syntax::kCFamily>(data, size, sink, true);
  return syntax == Syntax::kObjectPascal ? ClassifyLinesOf<Syntax::kObjectPascal>(data, size, sink)
                                         : ClassifyLinesOf<Syntax::kCFamily>(data, size, sink);
}

StepCounts CStepCounter::CountBytes(Syntax syntax, const char* data, size_t size) {
  Begin(syntax);
  Feed(data, size);
  return Finish();
}

}  // namespace quorvix
