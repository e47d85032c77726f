// The constants of the list file's layout, shared by its writer and reader.
// The layout itself is described in doc/list-file-format.md.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvix::list_file {

// Entry count: a 16-bit count below this value, or this value followed by a
// 32-bit count.
inline constexpr uint16_t kBigCountMark = 0xFFFF;

// Tags.
inline constexpr uint16_t kNewClassTag = 0xFFFF;                // a class description follows
inline constexpr uint16_t kBigTagMark = 0x7FFF;                 // a 32-bit tag follows
inline constexpr uint16_t kClassFlag16 = 0x8000;                // in a 16-bit tag
inline constexpr uint32_t kClassFlag32 = 0x80000000;            // in a 32-bit tag
inline constexpr uint16_t kElementClassTag = kClassFlag16 | 1;  // 0x8001: class index 1

// The class description of the first entry.
inline constexpr std::string_view kClassName = "CQuorElement";
inline constexpr uint16_t kSchema = 0;
inline constexpr uint16_t kClassNameLimit = 64;  // a name length from here on is refused

// String lengths: one byte below kLongLength8; otherwise that byte and a
// 16-bit value, which is the length below kUtf16Mark16, marks the UTF-16
// form at kUtf16Mark16, and announces a 32-bit length at kLongLength16.
inline constexpr uint8_t kLongLength8 = 0xFF;
inline constexpr uint16_t kUtf16Mark16 = 0xFFFE;
inline constexpr uint16_t kLongLength16 = 0xFFFF;
// The writer keeps 32-bit lengths below this value.
inline constexpr uint32_t kLengthLimit32 = 0xFFFFFFFF;
// No string the program writes is longer than this many bytes (a path is at
// most 4096): a longer one is damage, and the reader stops before reading it.
inline constexpr uint64_t kStringByteLimit = 64 * 1024;

// Bytes of an entry's fixed-width fields: size, A, B, C, two ratios.
inline constexpr int kNumberBytes = 4;

}  // namespace quorvix::list_file
