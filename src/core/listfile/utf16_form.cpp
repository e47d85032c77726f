/*
 * Turns a byte string into UTF-16 units one character at a time, and turns the units back. No
 * state is kept between calls and no input is refused: bytes the decoder rejects pass through
 * singly as escape units. Both loops rely on the same escape range, because the way back knows an
 * escaped byte by its unit's value.
 */
#include "core/listfile/utf16_form.h"

#include <cstddef>
#include <cstdint>

namespace quorvix {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;  // + a byte 0x80..0xFF

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Decodes the well-formed UTF-8 character at the start of `bytes`. Returns
// its length (1 to 4) with *c set, or 0 when no well-formed character starts
// there. The second byte's range rules out overlong forms, surrogates and
// values above U+10FFFF.
size_t DecodeUtf8(std::string_view bytes, char32_t* c) {
  auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  // The first byte is read before any size check, so `bytes` must not be empty; the caller's loop
  // ensures that.
  const uint8_t lead = at(0);
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  size_t length;
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E3
  // 81 82 gives 3, then 0xC1, then 0x3042.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
    value = (value << 6) | (at(i) & 0x3F);
  }
  *c = value;
  return length;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::u16string BytesToUtf16Form(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c = 0;
    const size_t length = DecodeUtf8(bytes, &c);
    if (length == 0) {
      // Bytes below 0x80 always decode, so the unit lies in U+DC80..U+DCFF. Only one byte is
      // dropped, since a good character may start at the next: E3 81 41 becomes DCE3, DC81, 0041.
      units.push_back(static_cast<char16_t>(kEscapeBase + static_cast<uint8_t>(bytes[0])));
      bytes.remove_prefix(1);
      continue;
    }
    if (c < 0x10000) {
      units.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
      c -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    bytes.remove_prefix(length);
  }
  return units;
}

std::string Utf16FormToBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // Pairs must be tested before escapes, as a pair's second half can fall in the escape range:
    // D800 DC80 is U+10080, not the byte 0x80.
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                         (static_cast<char32_t>(units[i + 1]) - 0xDC00);
      AppendUtf8(c, &bytes);
      ++i;
    } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
      bytes.push_back(static_cast<char>(u - kEscapeBase));
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(kReplacement, &bytes);
    } else {
      AppendUtf8(u, &bytes);
    }
  }
  return bytes;
}

}  // namespace quorvix
