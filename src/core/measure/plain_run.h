// Finding the end of a run of plain bytes in bulk.
//
// In any counting state most bytes only add to the code or the comment count
// of their line (blanks and tabs to neither) and become the previous byte. The
// counter hands such runs to FindSpecial, which looks at 16 bytes at a time
// and stops at the first byte that needs a rule of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvix {

// Up to eight byte values that end a plain run; unused places repeat a value.
struct SpecialBytes {
  std::array<unsigned char, 8> values;
  std::array<bool, 256> table;  // the same set, for the byte-at-a-time tail
};

constexpr SpecialBytes MakeSpecialBytes(std::array<unsigned char, 8> values) {
  SpecialBytes s{values, {}};
  for (unsigned char v : values) s.table[v] = true;
  return s;
}

// Returns the first byte in [p, end) that is in `specials`, or end; adds to
// *nonBlank the number of bytes before it that are neither blank nor tab.
inline const char* FindSpecial(const char* p, const char* end, const SpecialBytes& specials,
                               int64_t* nonBlank) {
#if defined(__SSE2__)
  __m128i set[8];
  for (int i = 0; i < 8; ++i) set[i] = _mm_set1_epi8(static_cast<char>(specials.values[i]));
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  while (end - p >= 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, set[0]), _mm_cmpeq_epi8(x, set[1])),
                     _mm_or_si128(_mm_cmpeq_epi8(x, set[2]), _mm_cmpeq_epi8(x, set[3]))),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, set[4]), _mm_cmpeq_epi8(x, set[5])),
                     _mm_or_si128(_mm_cmpeq_epi8(x, set[6]), _mm_cmpeq_epi8(x, set[7]))));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(hit));
    unsigned blanks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, blank), _mm_cmpeq_epi8(x, tab))));
    if (hits == 0) {
      *nonBlank += 16 - __builtin_popcount(blanks);
      p += 16;
      continue;
    }
    unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
    *nonBlank += at - static_cast<unsigned>(__builtin_popcount(blanks & ((1u << at) - 1)));
    return p + at;
  }
#endif
  int64_t count = 0;
  for (; p < end; ++p) {
    unsigned char b = static_cast<unsigned char>(*p);
    if (specials.table[b]) break;
    count += (b != ' ' && b != '\t');
  }
  *nonBlank += count;
  return p;
}

}  // namespace quorvix
