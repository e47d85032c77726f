/*
 * Replaces control characters in a text with visible escapes, in one pass over its bytes;
 * HasControls and EscapeControls share the test for two-byte C1 controls.
 */
#include "cli/terminal_text.h"

namespace quorvix::cli {
namespace {

bool IsC1At(std::string_view text, size_t i) {
  // In UTF-8, U+0080 to U+009F are the byte C2 and one of 80 to 9F; the length is checked before
  // the second byte is read.
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

bool HasControls(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F || IsC1At(text, i)) return true;
  }
  return false;
}

std::string EscapeControls(std::string_view text) {
  if (!HasControls(text)) return std::string(text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsC1At(text, i)) {
      const auto low = static_cast<unsigned char>(text[++i]);
      out.append("\\u00");
      out.push_back(kHex[low >> 4]);
      out.push_back(kHex[low & 15]);
    } else if (c == 0x1B) {
      out.append("\\e");
    } else if (c == '\r') {
      out.append("\\r");
    } else if (c == '\n') {
      out.append("\\n");
    } else if (c == '\t') {
      out.append("\\t");
    } else if (c < 0x20 || c == 0x7F) {
      out.append("\\x");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace quorvix::cli
