#include "core/text/utf8.h"

#include <cstddef>
#include <cstdint>

namespace quorvix {

namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence that `lead` opens and the range its second
// byte must lie in (which rules out overlong forms, surrogates and values
// above U+10FFFF); 0 for a byte that cannot open a sequence.
struct LeadRule {
  size_t length;
  uint8_t second_min;
  uint8_t second_max;
};

LeadRule RuleFor(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const LeadRule rule = RuleFor(lead);
    if (rule.length == 0 || text.size() - i < rule.length) return false;
    const auto second = static_cast<uint8_t>(text[i + 1]);
    if (second < rule.second_min || second > rule.second_max) return false;
    for (size_t k = 2; k < rule.length; ++k) {
      if (!IsContinuation(static_cast<uint8_t>(text[i + k]))) return false;
    }
    i += rule.length;
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace quorvix
