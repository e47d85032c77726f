/*
 * Appends JSON pieces to a caller's string and makes RFC 3339 times. AppendJsonString copies
 * well-formed UTF-8 and tells by its result whether it had to replace a byte; AppendJsonPath
 * relies on that result to decide whether the exact bytes must follow in base64. AppendJsonNumber
 * copies text that already is a JSON number and never converts it. The appending functions neither
 * clear the output nor put a comma before their first piece, so separators are the caller's task.
 */
#include "cli/json_text.h"

#include <cstdio>
#include <ctime>

namespace quorvix::cli {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  uint32_t min = 0;
  // 0xC0 and 0xC1 are missing because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  uint32_t c = lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3Fu);
  }
  // `min` refuses overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and values past
  // U+10FFFF are no characters either.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool AppendJsonString(std::string* out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  bool exact = true;
  out->push_back('"');
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(bytes, i);
      if (length == 0) {
        out->append("\xEF\xBF\xBD");  // U+FFFD
        exact = false;
        // Only one byte is skipped, so a cut sequence gives a mark per byte: E3 81 41 becomes two
        // U+FFFD and "A".
        ++i;
      } else {
        out->append(bytes.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out->append("\\\"");
        break;
      case '\\':
        out->append("\\\\");
        break;
      case '\n':
        out->append("\\n");
        break;
      case '\r':
        out->append("\\r");
        break;
      case '\t':
        out->append("\\t");
        break;
      default:
        if (c < 0x20) {
          out->append("\\u00");
          out->push_back(kHex[c >> 4]);
          out->push_back(kHex[c & 15]);
        } else {
          out->push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out->push_back('"');
  return exact;
}

void AppendJsonPath(std::string* out, std::string_view name, std::string_view path) {
  out->push_back('"');
  out->append(name);
  out->append("\":");
  if (AppendJsonString(out, path)) return;
  out->append(",\"");
  out->append(name);
  out->append("_base64\":\"");
  AppendBase64(out, path);
  out->push_back('"');
}

void AppendBase64(std::string* out, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out->push_back(kDigits[(v >> shift) & 63]);
  }
  // One or two bytes are left, padded with zero bits: "M" gives "TQ==", "Ma" gives "TWE=".
  const size_t rest = bytes.size() - i;
  if (rest == 0) return;
  uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
  if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  out->push_back(kDigits[(v >> 18) & 63]);
  out->push_back(kDigits[(v >> 12) & 63]);
  out->push_back(rest == 2 ? kDigits[(v >> 6) & 63] : '=');
  out->push_back('=');
}

void AppendJsonNumber(std::string* out, std::string_view text) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  size_t digits = 0, dots = 0;
  bool ok = i < text.size() && text[i] != '.';
  // A dot must be the first one and have something after it, so "5." and "1.2.3" end as null; so
  // does "-", which has no digit.
  for (; ok && i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else if (text[i] == '.' && ++dots == 1 && i + 1 < text.size())
      continue;
    else
      ok = false;
  }
  // JSON allows no leading zeros ("007"); the counts never have them, but a
  // stored row's text is checked all the same.
  const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  if (ok && digits > 0 && text.size() > first + 1 && text[first] == '0' && text[first + 1] != '.')
    ok = false;
  if (ok && digits > 0)
    out->append(text);
  else
    out->append("null");
}

std::optional<std::string> Rfc3339Time(std::optional<int64_t> t, std::string_view text) {
  // An empty text wins over `t`: a row that shows no time gets none.
  if (text.empty()) return std::nullopt;
  std::tm local{};
  if (t) {
    const time_t seconds = static_cast<time_t>(*t);
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  } else {
    const std::string copy(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(copy.c_str(), "%d.%d.%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
      return std::nullopt;
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime find out whether summer time applies; it also fills in tm_gmtoff, read below.
    local.tm_isdst = -1;
    std::tm asked = local;
    if (mktime(&local) == static_cast<time_t>(-1) && asked.tm_year != 69) return std::nullopt;
  }
  const long offset = local.tm_gmtoff;
  // The sign is printed on its own, so the division works on a positive number: -12600 gives
  // "-03:30".
  const long magnitude = offset < 0 ? -offset : offset;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
  return std::string(buffer);
}

}  // namespace quorvix::cli
