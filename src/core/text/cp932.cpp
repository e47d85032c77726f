#include "core/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "core/text/utf8.h"

namespace quorvix {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

// One iconv conversion descriptor. It is stateful while it runs, so each
// thread owns its own (see the thread_local accessors below).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != kNoConverter) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of `in` into *out. Returns false, with *out empty, on an
  // invalid or incomplete sequence, or when the converter could not be opened.
  bool Convert(std::string_view in, std::string* out) {
    out->clear();
    if (cd_ == kNoConverter) return false;
    if (in.empty()) return true;  // iconv would read a null input as a reset request
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state

    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    std::string buffer(in.size() * 2 + 16, '\0');
    size_t used = 0;
    for (;;) {
      char* out_ptr = buffer.data() + used;
      size_t out_left = buffer.size() - used;
      const size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      used = buffer.size() - out_left;
      if (result != static_cast<size_t>(-1)) break;
      if (errno != E2BIG) return false;  // EILSEQ or EINVAL: not convertible
      buffer.resize(buffer.size() * 2);
    }
    buffer.resize(used);
    *out = std::move(buffer);
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string* out) {
  out->clear();
  if (IsAscii(utf8)) {  // the code page's single bytes below 0x80 are ASCII
    out->assign(utf8);
    return true;
  }
  if (!IsValidUtf8(utf8)) return false;
  std::string encoded;
  if (!ToCp932().Convert(utf8, &encoded)) return false;
  // The converter folds some characters onto others one way; only a
  // conversion that reads back unchanged kept every character.
  std::string back;
  if (!FromCp932().Convert(encoded, &back) || back != utf8) return false;
  *out = std::move(encoded);
  return true;
}

bool Cp932ToUtf8(std::string_view cp932, std::string* out) {
  out->clear();
  if (IsAscii(cp932)) {
    out->assign(cp932);
    return true;
  }
  return FromCp932().Convert(cp932, out);
}

}  // namespace quorvix
