// Classifying 64 bytes at once.
//
// In every counting state most bytes only add to their line's code or
// comment count (blanks and tabs to neither). The counter therefore looks at
// its input 64 bytes at a time, as masks with one bit per byte: the quotes,
// comment markers and line feeds, the blanks, the control bytes. It steps
// only from region to region (from a quote or comment marker read with
// nothing open to the first byte that ends it) and settles the bytes and
// lines with bit arithmetic and population counts (step_counter.cpp).
//
// Four classifiers build the same masks: byte by byte (any processor, and
// the only one when QUORVIX_PORTABLE_MASKS is defined), with SSE2 (16 bytes
// per comparison; every x86-64 processor), with AVX2 (32 bytes) and with
// AVX-512BW (64 bytes, compared straight into masks); the last two are
// chosen at run time where the processor has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/measure/step_counter.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && defined(__GNUC__) && \
    !defined(QUORVIX_PORTABLE_MASKS)
#define QUORVIX_X86_MASKS 1
#include <immintrin.h>
#endif

namespace quorvix {

struct ChunkMasks {
  // Indexed by the counter's open state (CStepCounter::Open): the quotes and
  // comment markers that open or close something in that state, and in the
  // "//" state the line feeds that end it. No other control byte is in them.
  uint64_t markers[6];
  uint64_t control;  // bytes 0x00-0x1F except the tab
  // Bytes that add to their line's count: neither blank nor tab, nor a CR
  // that a LF follows in these 64 bytes. Line feeds are counting bytes.
  uint64_t counting;
};

// One bit per byte of each class a rule looks at.
struct ByteClasses {
  uint64_t control = 0, lf = 0, cr = 0, blank = 0, squote = 0, slash = 0, star = 0;
  uint64_t dquote = 0, backslash = 0;                       // C family
  uint64_t lbrace = 0, rbrace = 0, lparen = 0, rparen = 0;  // ObjectPascal
};

// The CRs of `c` that a line feed follows in the same 64 bytes: no bytes of
// their line.
inline uint64_t CrsBeforeLineFeeds(const ByteClasses& c) { return c.cr & (c.lf >> 1); }

// Builds *m, for the byte-by-byte walk, from the classes of 64 bytes;
// `before` is the byte before them on the same line (0 at a line's start).
//
// A slash or an asterisk matters only right after the byte that makes it a
// comment marker ("//", "/*", "*/", "(*", "*)"); elsewhere it only counts, so
// it is special only in that position.
// With `escapes` (C family only), a backslash inside a literal and the byte
// after it are looked at too.
template <Syntax S>
inline void CombineMasks(const ByteClasses& c, unsigned char before, ChunkMasks* m,
                         bool escapes = false) {
  m->control = c.control;
  m->counting = ~(c.blank | CrsBeforeLineFeeds(c));
  // Bit i set: the byte before byte i is a slash, an asterisk, a parenthesis.
  const uint64_t afterSlash = (c.slash << 1) | (before == '/');
  const uint64_t afterStar = (c.star << 1) | (before == '*');
  if constexpr (S == Syntax::kCFamily) {
    // open states: nothing, "//", "/*", (brace), "...", '...'
    m->markers[0] = c.squote | c.dquote | ((c.slash | c.star) & afterSlash);
    m->markers[1] = c.lf;
    m->markers[2] = c.slash & afterStar;
    m->markers[3] = 0;
    m->markers[4] = c.dquote | c.star;
    m->markers[5] = c.squote | c.star;
    if (escapes) {
      const uint64_t escape = c.backslash | (c.backslash << 1) | (before == '\\');
      m->markers[4] |= escape;
      m->markers[5] |= escape;
    }
  } else {
    const uint64_t afterLparen = (c.lparen << 1) | (before == '(');
    // open states: nothing, "//", "(*", "{", '...', (char)
    m->markers[0] = c.squote | c.lbrace | (c.slash & afterSlash) | (c.star & afterLparen);
    m->markers[1] = c.lf;
    m->markers[2] = c.rparen & afterStar;
    m->markers[3] = c.rbrace;
    m->markers[4] = c.squote;
    m->markers[5] = 0;
  }
}

// Classifies the 64 bytes at p one at a time.
template <Syntax S>
inline void ClassifyBytes(const char* p, ByteClasses* c) {
  for (int i = 0; i < 64; ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const uint64_t bit = uint64_t{1} << i;
    if (b < 0x20 && b != '\t') c->control |= bit;
    if (b == '\n') c->lf |= bit;
    if (b == '\r') c->cr |= bit;
    if (b == ' ' || b == '\t') c->blank |= bit;
    if (b == '\'') c->squote |= bit;
    if (b == '/') c->slash |= bit;
    if (b == '*') c->star |= bit;
    if (b == '"') c->dquote |= bit;
    if (b == '\\') c->backslash |= bit;
    if (b == '{') c->lbrace |= bit;
    if (b == '}') c->rbrace |= bit;
    if (b == '(') c->lparen |= bit;
    if (b == ')') c->rparen |= bit;
  }
}

#ifdef QUORVIX_X86_MASKS
// The bytes the vector classifiers compare with, each repeated over 64
// bytes. Read from memory as a comparison's operand: building them anew in
// registers for every chunk costs more (the registers do not survive the
// calls on the rare path).
inline constexpr char kSplatBytes[] = {'\t', ' ',  '\n', '\r', '\'', '/', '*',
                                       '"',  '\\', '{',  '}',  '(',  ')', 0x1F};
struct alignas(64) Splats {
  char bytes[std::size(kSplatBytes)][64] = {};
  constexpr Splats() {
    for (size_t i = 0; i < std::size(kSplatBytes); ++i)
      for (char& b : bytes[i]) b = kSplatBytes[i];
  }
  static constexpr size_t IndexOf(char b) {
    size_t i = 0;
    while (kSplatBytes[i] != b) ++i;
    return i;
  }
};
// Filled before the program runs (constinit), but not const: the compiler
// must read it rather than fold it back into constants built in registers.
inline constinit Splats gSplats;

// The 16 bytes of v whose top bit is set, as bits placed at `shift`.
inline uint64_t Sse2Mask(__m128i v, int shift) {
  return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << shift;
}

// The bytes of x equal to b, as a vector of 0xFF or 0 bytes.
inline __m128i Sse2Equal(__m128i x, char b) {
  return _mm_cmpeq_epi8(
      x, _mm_load_si128(reinterpret_cast<const __m128i*>(gSplats.bytes[Splats::IndexOf(b)])));
}

// The 16 bytes of x equal to b, as bits placed at `shift`.
inline uint64_t Sse2Bits(__m128i x, char b, int shift) { return Sse2Mask(Sse2Equal(x, b), shift); }

// Classifies the 64 bytes at p 16 at a time.
template <Syntax S>
inline void ClassifySse2(const char* p, ByteClasses* c) {
  const __m128i c1f =
      _mm_load_si128(reinterpret_cast<const __m128i*>(gSplats.bytes[Splats::IndexOf(0x1F)]));
  for (int at = 0; at < 64; at += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i tab = Sse2Equal(x, '\t');
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(x, c1f), x);  // <= 0x1F
    c->control |= Sse2Mask(_mm_andnot_si128(tab, low), at);
    c->blank |= Sse2Mask(_mm_or_si128(tab, Sse2Equal(x, ' ')), at);
    c->lf |= Sse2Bits(x, '\n', at);
    c->cr |= Sse2Bits(x, '\r', at);
    c->squote |= Sse2Bits(x, '\'', at);
    c->slash |= Sse2Bits(x, '/', at);
    c->star |= Sse2Bits(x, '*', at);
    if constexpr (S == Syntax::kCFamily) {
      c->dquote |= Sse2Bits(x, '"', at);
      c->backslash |= Sse2Bits(x, '\\', at);
    } else {
      c->lbrace |= Sse2Bits(x, '{', at);
      c->rbrace |= Sse2Bits(x, '}', at);
      c->lparen |= Sse2Bits(x, '(', at);
      c->rparen |= Sse2Bits(x, ')', at);
    }
  }
}

// The 64 bytes of (low, high) whose top bit is set, as bits.
__attribute__((target("avx2"))) inline uint64_t Avx2Join(__m256i low, __m256i high) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// The bytes of x equal to b, as a vector of 0xFF or 0 bytes.
__attribute__((target("avx2"))) inline __m256i Avx2Equal(__m256i x, char b) {
  return _mm256_cmpeq_epi8(
      x, _mm256_load_si256(reinterpret_cast<const __m256i*>(gSplats.bytes[Splats::IndexOf(b)])));
}

// The 64 bytes of (low, high) equal to b, as bits.
__attribute__((target("avx2"))) inline uint64_t Avx2Bits(__m256i low, __m256i high, char b) {
  return Avx2Join(Avx2Equal(low, b), Avx2Equal(high, b));
}

// Classifies the 64 bytes at p 32 at a time. Only for processors with AVX2.
template <Syntax S>
__attribute__((target("avx2"))) inline void ClassifyAvx2(const char* p, ByteClasses* c) {
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i c1f =
      _mm256_load_si256(reinterpret_cast<const __m256i*>(gSplats.bytes[Splats::IndexOf(0x1F)]));
  const __m256i tab0 = Avx2Equal(x0, '\t');
  const __m256i tab1 = Avx2Equal(x1, '\t');
  const __m256i low0 = _mm256_cmpeq_epi8(_mm256_min_epu8(x0, c1f), x0);  // <= 0x1F
  const __m256i low1 = _mm256_cmpeq_epi8(_mm256_min_epu8(x1, c1f), x1);
  c->control = Avx2Join(_mm256_andnot_si256(tab0, low0), _mm256_andnot_si256(tab1, low1));
  c->blank = Avx2Join(_mm256_or_si256(tab0, Avx2Equal(x0, ' ')),
                      _mm256_or_si256(tab1, Avx2Equal(x1, ' ')));
  c->lf = Avx2Bits(x0, x1, '\n');
  c->cr = Avx2Bits(x0, x1, '\r');
  c->squote = Avx2Bits(x0, x1, '\'');
  c->slash = Avx2Bits(x0, x1, '/');
  c->star = Avx2Bits(x0, x1, '*');
  if constexpr (S == Syntax::kCFamily) {
    c->dquote = Avx2Bits(x0, x1, '"');
    c->backslash = Avx2Bits(x0, x1, '\\');
  } else {
    c->lbrace = Avx2Bits(x0, x1, '{');
    c->rbrace = Avx2Bits(x0, x1, '}');
    c->lparen = Avx2Bits(x0, x1, '(');
    c->rparen = Avx2Bits(x0, x1, ')');
  }
}

// The 64 bytes at x equal to b, as bits. Only for processors with AVX-512BW.
__attribute__((target("avx512f,avx512bw"))) inline uint64_t Avx512Bits(__m512i x, char b) {
  return _mm512_cmpeq_epi8_mask(x, _mm512_load_si512(gSplats.bytes[Splats::IndexOf(b)]));
}

// Classifies the 64 bytes at p with one comparison per class, straight into
// masks. Only for processors with AVX-512BW.
template <Syntax S>
__attribute__((target("avx512f,avx512bw"))) inline void ClassifyAvx512(const char* p,
                                                                       ByteClasses* c) {
  const __m512i x = _mm512_loadu_si512(p);
  const uint64_t tab = Avx512Bits(x, '\t');
  c->control =
      _mm512_cmple_epu8_mask(x, _mm512_load_si512(gSplats.bytes[Splats::IndexOf(0x1F)])) & ~tab;
  c->blank = tab | Avx512Bits(x, ' ');
  c->lf = Avx512Bits(x, '\n');
  c->cr = Avx512Bits(x, '\r');
  c->squote = Avx512Bits(x, '\'');
  c->slash = Avx512Bits(x, '/');
  c->star = Avx512Bits(x, '*');
  if constexpr (S == Syntax::kCFamily) {
    c->dquote = Avx512Bits(x, '"');
    c->backslash = Avx512Bits(x, '\\');
  } else {
    c->lbrace = Avx512Bits(x, '{');
    c->rbrace = Avx512Bits(x, '}');
    c->lparen = Avx512Bits(x, '(');
    c->rparen = Avx512Bits(x, ')');
  }
}
#endif

}  // namespace quorvix
