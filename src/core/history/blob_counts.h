// The counts of file contents by their git blob id: each blob is counted
// once per run, whatever number of commits or paths hold it, and with a
// cache file once for as long as the counting settings stay the same.
//
// An entry is keyed by the blob id and the syntax the file's name asked for
// (the same bytes are counted differently as a.c and as a.pas). For a name
// that only its #! line can place (Syntax::kByFirstLine) the entry holds the
// syntax the line chose, or that none was measured.
//
// The cache file (blob-counts-<settings>.bin under the user's cache folder)
// holds one settings key: a hash of everything that decides how a syntax
// counts bytes (the program's version, the mode, the lists, the other
// languages). A file made under other settings, cut short, or with a
// checksum that does not match is ignored whole, never trusted in part; it
// is replaced whole (temporary file and rename) when the run has more to
// keep. Layout, little-endian:
//   "QVXBLOBC"  8 bytes magic
//   u32 format version (1), u64 settings key, u64 entry count
//   entries: 20-byte blob id, u16 asked syntax, u16 counted syntax,
//            u8 measured (0/1), 3 zero bytes, i32 A, i32 B, i32 C
//   u32 CRC-32 of every byte before it
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/lang/syntax_chooser.h"
#include "core/measure/step_counter.h"

namespace quorvix {

using BlobId = std::array<unsigned char, 20>;  // a git object id's bytes

struct BlobIdHash {
  size_t operator()(const BlobId& id) const {
    uint64_t h;
    std::memcpy(&h, id.data(), sizeof h);  // an object id is already a hash
    return static_cast<size_t>(h);
  }
};

// What a blob counts as under one asked syntax.
struct BlobCount {
  bool measured = true;              // false: its #! line names no measured language
  Syntax syntax = Syntax::kCFamily;  // the syntax that counted it
  StepCounts counts;
  bool operator==(const BlobCount&) const = default;
};

class BlobCounts {
 public:
  explicit BlobCounts(uint64_t settingsKey = 0) : m_key(settingsKey) {}

  // The count kept for `blob` asked as `asked`, or null.
  const BlobCount* Find(const BlobId& blob, Syntax asked) const;
  void Put(const BlobId& blob, Syntax asked, const BlobCount& count);
  size_t size() const { return m_entries.size(); }
  // Whether entries were put since the last Load or Save.
  bool changed() const { return m_changed; }

  // Adds the entries of the cache file at `path` when it is whole and made
  // under this object's settings key. Returns false, adding nothing, when
  // the file is absent, damaged or of other settings (*why says which).
  bool Load(const std::string& path, std::string* why);
  // Writes every entry to `path`, whole or not at all, making its folder
  // when needed. False with a reason in *error.
  bool Save(const std::string& path, std::string* error);

 private:
  struct Key {
    BlobId blob;
    uint16_t asked;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return BlobIdHash()(k.blob) ^ k.asked; }
  };

  uint64_t m_key;
  std::unordered_map<Key, BlobCount, KeyHash> m_entries;
  bool m_changed = false;
};

// The settings key for counting with `selection` by the counting rules of
// program version `rulesVersion`: equal keys, equal counts for every blob.
uint64_t CountingSettingsKey(const TargetSelection& selection, std::string_view rulesVersion);

// The cache file for `settingsKey`: $XDG_CACHE_HOME/quorvix (else
// ~/.cache/quorvix) / blob-counts-<16 hex digits>.bin. Empty when neither
// XDG_CACHE_HOME nor HOME is set to an absolute folder.
std::string BlobCountsCacheFile(uint64_t settingsKey);

}  // namespace quorvix
