// Classifying 64 bytes at once.
//
// In every counting state most bytes only add to their line's code or
// comment count (blanks and tabs to neither) and become the previous byte.
// The counter therefore looks at its input 64 bytes at a time: for each open
// state it gets one bit per byte that needs a rule of its own, and one bit
// per byte that counts (is neither blank nor tab), and steps from one set bit
// to the next, counting the bytes between with a population count.
#pragma once

#include <cstdint>

#include "core/measure/step_counter.h"

#if defined(__SSE2__) && !defined(QUORVIX_PORTABLE_MASKS)
#include <emmintrin.h>
#endif

namespace quorvix {

struct ChunkMasks {
  // Indexed by the counter's open state (CStepCounter::Open): the bytes whose
  // rule does more than count. Control bytes other than the tab (line feed,
  // carriage return, NUL, 0x1A among them) are in every set.
  uint64_t special[6];
  uint64_t control;   // bytes 0x00-0x1F except the tab
  uint64_t counting;  // bytes that are neither blank nor tab
};

#if defined(__SSE2__) && !defined(QUORVIX_PORTABLE_MASKS)
inline __m128i Equal(__m128i x, char b) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(b)); }

// 16 bytes' bits of a byte-wise comparison result, placed at `shift`.
inline uint64_t Bits(__m128i v, int shift) {
  return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << shift;
}
#endif

// Fills *m for the 64 bytes at p; `before` is the byte before them on the
// same line (0 at a line's start). REQUIRES: 64 readable bytes at p.
//
// A slash or an asterisk matters only right after the byte that makes it a
// comment marker ("//", "/*", "*/", "(*", "*)"); elsewhere it only counts, so
// it is special only in that position.
template <Syntax S>
inline void ComputeChunkMasks(const char* p, unsigned char before, ChunkMasks* m) {
  // One mask per byte class; the sets of the open states are unions of them.
  uint64_t control = 0, blank = 0, squote = 0, slash = 0, star = 0;
  uint64_t dquote = 0;                                      // C family
  uint64_t lbrace = 0, rbrace = 0, lparen = 0, rparen = 0;  // ObjectPascal
#if defined(__SSE2__) && !defined(QUORVIX_PORTABLE_MASKS)
  const __m128i c1f = _mm_set1_epi8(0x1F);
  for (int i = 0; i < 4; ++i) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i isTab = Equal(x, '\t');
    const int at = 16 * i;
    control |= Bits(_mm_andnot_si128(isTab, _mm_cmpeq_epi8(_mm_min_epu8(x, c1f), x)), at);
    blank |= Bits(_mm_or_si128(isTab, Equal(x, ' ')), at);
    squote |= Bits(Equal(x, '\''), at);
    slash |= Bits(Equal(x, '/'), at);
    star |= Bits(Equal(x, '*'), at);
    if constexpr (S == Syntax::kCFamily) {
      dquote |= Bits(Equal(x, '"'), at);
    } else {
      lbrace |= Bits(Equal(x, '{'), at);
      rbrace |= Bits(Equal(x, '}'), at);
      lparen |= Bits(Equal(x, '('), at);
      rparen |= Bits(Equal(x, ')'), at);
    }
  }
#else
  for (int i = 0; i < 64; ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const uint64_t bit = uint64_t{1} << i;
    if (b < 0x20 && b != '\t') control |= bit;
    if (b == ' ' || b == '\t') blank |= bit;
    if (b == '\'') squote |= bit;
    if (b == '/') slash |= bit;
    if (b == '*') star |= bit;
    if (b == '"') dquote |= bit;
    if (b == '{') lbrace |= bit;
    if (b == '}') rbrace |= bit;
    if (b == '(') lparen |= bit;
    if (b == ')') rparen |= bit;
  }
#endif
  m->control = control;
  m->counting = ~blank;
  // Bit i set: the byte before byte i is a slash, an asterisk, a parenthesis.
  const uint64_t afterSlash = (slash << 1) | (before == '/');
  const uint64_t afterStar = (star << 1) | (before == '*');
  if constexpr (S == Syntax::kCFamily) {
    // open states: nothing, "//", "/*", (brace), "...", '...'
    m->special[0] = control | squote | dquote | ((slash | star) & afterSlash);
    m->special[1] = control;
    m->special[2] = control | (slash & afterStar);
    m->special[3] = control;
    m->special[4] = control | dquote | star;
    m->special[5] = control | squote | star;
  } else {
    const uint64_t afterLparen = (lparen << 1) | (before == '(');
    // open states: nothing, "//", "(*", "{", '...', (char)
    m->special[0] = control | squote | lbrace | (slash & afterSlash) | (star & afterLparen);
    m->special[1] = control;
    m->special[2] = control | (rparen & afterStar);
    m->special[3] = control | rbrace;
    m->special[4] = control | squote;
    m->special[5] = control;
  }
}

}  // namespace quorvix
