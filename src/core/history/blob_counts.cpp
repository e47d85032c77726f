/*
 * Keeps the counts of git blobs in memory and moves them to and from a binary cache file. Save
 * writes a header, fixed-size entries and a closing checksum through PutU, and Load reads the same
 * offsets back through GetU, so a change to the layout must be made in both and in kFormat. The
 * object's settings key goes into the file and must match when it is loaded. CountingSettingsKey
 * computes such a key, and BlobCountsCacheFile puts one in a file name, so different settings use
 * different files.
 */
#include "core/history/blob_counts.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/frame/ext_list.h"
#include "core/lang/language.h"
#include "core/listfile/atomic_file.h"

namespace quorvix {
namespace {

constexpr std::string_view kMagic = "QVXBLOBC";
constexpr uint32_t kFormat = 1;
constexpr size_t kHeaderSize = 8 + 4 + 8 + 8;
// 40 bytes, the 4 being the measured flag with its padding. A file of two entries is 28 + 2 * 40 +
// 4 = 112 bytes long.
constexpr size_t kEntrySize = 20 + 2 + 2 + 4 + 12;

// Lowest byte first on every machine: 0x0102 in 2 bytes is pushed as 02, then 01.
void PutU(std::string* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetU(const char* at, int bytes) {
  uint64_t value = 0;
  // The cast to unsigned char stops a byte of 0x80 or more from sign-extending over the higher
  // bits. `bytes` may be at most 8.
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  return value;
}

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call; the file never gets near that, but
  // the loop keeps it true.
  for (size_t at = 0; at < bytes.size();) {
    const uInt n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  return static_cast<uint32_t>(crc);
}

// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
class Fnv {
 public:
  // Each call goes on from the hash so far, so the order of calls is part of the value.
  void Add(std::string_view text) {
    for (unsigned char c : text) m_h = (m_h ^ c) * 0x100000001b3ULL;
    // A separator no text holds, so "ab","c" and "a","bc" differ.
    m_h = (m_h ^ 0xFFu) * 0x100000001b3ULL;
  }
  void Add(const ExtList& list) { Add(PackExtList(list)); }
  uint64_t value() const { return m_h; }

 private:
  uint64_t m_h = 0xcbf29ce484222325ULL;
};

}  // namespace

// The pointer leads into the map: it survives later insertions, but a Put for the same blob and
// syntax changes what it points at.
const BlobCount* BlobCounts::Find(const BlobId& blob, Syntax asked) const {
  const auto it = m_entries.find(Key{blob, static_cast<uint16_t>(asked)});
  return it == m_entries.end() ? nullptr : &it->second;
}

void BlobCounts::Put(const BlobId& blob, Syntax asked, const BlobCount& count) {
  m_entries[Key{blob, static_cast<uint16_t>(asked)}] = count;
  m_changed = true;
}

// Entries are added only after the last check has passed, so a refused file leaves the map as it
// was.
bool BlobCounts::Load(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "no cache file";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test comes first: it keeps the header reads inside the buffer and the subtractions
  // below from wrapping.
  if (in.bad() || bytes.size() < kHeaderSize + 4 ||
      std::string_view(bytes).substr(0, kMagic.size()) != kMagic ||
      GetU(bytes.data() + 8, 4) != kFormat) {
    *why = "not a cache file of this format";
    return false;
  }
  const uint64_t count = GetU(bytes.data() + 20, 8);
  // Dividing bounds `count` before it is multiplied, so a huge count in a damaged header cannot
  // overflow into a size that seems to match.
  if (count > (bytes.size() - kHeaderSize - 4) / kEntrySize ||
      bytes.size() != kHeaderSize + count * kEntrySize + 4 ||
      Crc(std::string_view(bytes).substr(0, bytes.size() - 4)) !=
          GetU(bytes.data() + bytes.size() - 4, 4)) {
    *why = "the cache file is damaged";
    return false;
  }
  // Compared after the checksum, so this reason is given only for a file that is otherwise whole.
  if (GetU(bytes.data() + 12, 8) != m_key) {
    *why = "the cache file was made under other settings";
    return false;
  }
  m_entries.reserve(m_entries.size() + count);
  for (uint64_t i = 0; i < count; ++i) {
    const char* e = bytes.data() + kHeaderSize + i * kEntrySize;
    Key key;
    std::memcpy(key.blob.data(), e, 20);
    key.asked = static_cast<uint16_t>(GetU(e + 20, 2));
    BlobCount value;
    value.syntax = static_cast<Syntax>(GetU(e + 22, 2));
    value.measured = e[24] != 0;
    // Going through 32 bits brings a negative count back as it was saved: 0xFFFFFFFF becomes -1.
    value.counts.nAll = static_cast<int32_t>(GetU(e + 28, 4));
    value.counts.nEffective = static_cast<int32_t>(GetU(e + 32, 4));
    value.counts.nComment = static_cast<int32_t>(GetU(e + 36, 4));
    m_entries.emplace(key, value);  // an entry counted in this run wins
  }
  return true;
}

bool BlobCounts::Save(const std::string& path, std::string* error) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    // The folders on the way, as `mkdir -p` makes them.
    const std::string folder = path.substr(0, slash);
    // Each prefix that ends before a slash or at the end is made in turn: "/a/b" gives "/a", then
    // "/a/b". EEXIST is the usual case and no failure.
    for (size_t at = 1; at <= folder.size(); ++at) {
      if (at != folder.size() && folder[at] != '/') continue;
      if (mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + folder.substr(0, at) + ": " + std::strerror(errno);
        return false;
      }
    }
  }
  std::string bytes(kMagic);
  bytes.reserve(kHeaderSize + m_entries.size() * kEntrySize + 4);
  PutU(&bytes, kFormat, 4);
  PutU(&bytes, m_key, 8);
  PutU(&bytes, m_entries.size(), 8);
  // The map has no fixed order, so equal contents may give files that differ in bytes; Load does
  // not depend on the order.
  for (const auto& [key, value] : m_entries) {
    bytes.append(reinterpret_cast<const char*>(key.blob.data()), key.blob.size());
    PutU(&bytes, key.asked, 2);
    PutU(&bytes, static_cast<uint16_t>(value.syntax), 2);
    PutU(&bytes, value.measured ? 1 : 0, 4);
    PutU(&bytes, static_cast<uint32_t>(value.counts.nAll), 4);
    PutU(&bytes, static_cast<uint32_t>(value.counts.nEffective), 4);
    PutU(&bytes, static_cast<uint32_t>(value.counts.nComment), 4);
  }
  // The checksum is computed before PutU appends it, so it covers everything but itself.
  PutU(&bytes, Crc(bytes), 4);
  AtomicFileSink sink;
  if (!sink.Open(path) || !sink.Append(bytes) || !sink.Commit()) {
    *error = "cannot write " + path + ": " + std::strerror(sink.error() != 0 ? sink.error() : EIO);
    return false;
  }
  // Cleared only after the commit, so after a failed save changed() still reports the unsaved
  // entries.
  m_changed = false;
  return true;
}

// Whatever affects the counts has to be added here; otherwise a cache file made before the change
// would still be accepted. Changing a label or the order of the calls gives new keys and leaves
// the old files unused.
uint64_t CountingSettingsKey(const TargetSelection& selection, std::string_view rulesVersion) {
  Fnv h;
  h.Add("quorvix blob counts");
  h.Add(rulesVersion);
  h.Add(std::to_string(selection.lang));
  h.Add(selection.cFamily);
  h.Add(selection.objectPascal);
  h.Add(selection.vbScript);
  const LanguageSettings& languages = selection.languages;
  h.Add(languages.enabled ? "others on" : "others off");
  h.Add(languages.cEscapes ? "c escapes" : "no c escapes");
  for (const std::string& id : languages.off) h.Add("off " + id);
  for (const auto& [id, list] : languages.extensions) {
    h.Add("extensions " + id);
    h.Add(list);
  }
  // A syntax is an index into the language table: the table's order is
  // part of what a stored syntax means.
  for (const Language& language : Languages()) h.Add(language.id);
  return h.value();
}

std::string BlobCountsCacheFile(uint64_t settingsKey) {
  std::string folder;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A relative or empty XDG_CACHE_HOME is passed over in favour of HOME.
  if (xdg != nullptr && xdg[0] == '/')
    folder = xdg;
  else if (home != nullptr && home[0] == '/')
    folder = std::string(home) + "/.cache";
  else
    return {};
  // The name takes 41 characters and its terminator; the key is padded with zeros to 16 digits.
  char name[64];
  std::snprintf(name, sizeof name, "/quorvix/blob-counts-%016llx.bin",
                static_cast<unsigned long long>(settingsKey));
  return folder + name;
}

}  // namespace quorvix
