// Pieces of the JSON report, written straight into the output text (no
// document tree is ever built, so a report of any length streams).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvix::cli {

// Appends `bytes` as a JSON string (quotes included), escaping '"', '\\'
// and control characters per the JSON grammar. Bytes that are not part of a
// well-formed UTF-8 sequence are written as U+FFFD. Returns false when there
// was such a byte: the string then does not hold the bytes exactly.
bool AppendJsonString(std::string* out, std::string_view bytes);

// Appends the member `"name":"..."` for a file path. A path that is not
// UTF-8 is shown with U+FFFD in `name`, and its exact bytes follow in
// `"name_base64"`. Every JSON report names paths through this one function.
void AppendJsonPath(std::string* out, std::string_view name, std::string_view path);

// Appends `bytes` in standard base64 (RFC 4648, with '=' padding).
void AppendBase64(std::string* out, std::string_view bytes);

// Appends `text` as a JSON number when it is a plain decimal number
// ("12", "-3", "33.3"), else `null`.
void AppendJsonNumber(std::string* out, std::string_view text);

// RFC 3339 local time with its offset ("2026-12-01T09:30:00+09:00").
// From seconds since 1970 (`t`), or, when `t` is nullopt, from a time-stamp
// text "YYYY.MM.DD hh:mm:ss" read as local time. nullopt when neither gives
// a time (an empty text).
std::optional<std::string> Rfc3339Time(std::optional<int64_t> t, std::string_view timeStampText);

}  // namespace quorvix::cli
