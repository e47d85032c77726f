// Holds the fast line counter to the plain reference counter on arbitrary
// bytes cut into arbitrary blocks.
//
// Input layout:
//   byte 0    bit 0: the syntax (0 C family, 1 ObjectPascal);
//             bits 1-2: k, how many block-size bytes follow (0-3);
//             bits 3-4: the classifier (0 byte by byte, 1 SSE2, 2 AVX2, each
//             where supported, else the fastest there is; 3 the fastest (as
//             AVX-512BW where supported) for the whole text and a different
//             one for each block);
//   bytes 1-k block sizes, used in turn over and over: a byte b feeds the
//             next 1 + b bytes (with k = 0 the text is fed in one block);
//   the rest  the file's bytes.
// Each block is copied into a heap buffer of exactly its size, so the
// sanitizer catches a counter reading past the end of any block, not only
// past the end of the input. An empty block is fed between blocks too, as
// the counter must take one anywhere. The counts of the blocks, and of the
// whole text counted at once, must equal the reference's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "core/measure/step_counter.h"
#include "support/reference_counter.h"

namespace {

using namespace quorvix;
using Vectors = CStepCounter::Vectors;

void Report(const char* what, Syntax syntax, const StepCounts& got, const StepCounts& want) {
  std::fprintf(stderr, "%s (syntax %d): got A=%d B=%d C=%d, reference A=%d B=%d C=%d\n", what,
               static_cast<int>(syntax), got.nAll, got.nEffective, got.nComment, want.nAll,
               want.nEffective, want.nComment);
  std::abort();
}

std::vector<Vectors> SupportedVectors() {
  std::vector<Vectors> supported;
  for (Vectors vectors : {Vectors::kNone, Vectors::kSse2, Vectors::kAvx2, Vectors::kAvx512}) {
    if (CStepCounter::Supports(vectors)) supported.push_back(vectors);
  }
  return supported;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<Vectors> supported = SupportedVectors();
  const Syntax syntax = (data[0] & 1) != 0 ? Syntax::kObjectPascal : Syntax::kCFamily;
  const size_t nSizes = std::min<size_t>((data[0] >> 1) & 3, size - 1);
  const unsigned classifier = (data[0] >> 3) & 3;
  const uint8_t* sizes = data + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1 + nSizes), size - 1 - nSizes);

  const StepCounts want = testing::ReferenceCount(syntax, text);

  CStepCounter counter;
  if (classifier < 3 && !counter.UseVectors(static_cast<Vectors>(classifier)))
    counter.UseVectors(supported.back());
  const StepCounts whole = counter.CountBytes(syntax, text.data(), text.size());
  if (whole != want) Report("fed whole", syntax, whole, want);

  counter.Begin(syntax);
  size_t at = 0;
  for (size_t block = 0; at < text.size(); ++block) {
    if (classifier == 3) counter.UseVectors(supported[block % supported.size()]);
    const size_t n =
        nSizes == 0 ? text.size() : std::min<size_t>(1 + sizes[block % nSizes], text.size() - at);
    const std::unique_ptr<char[]> copy(new char[n]);
    std::copy_n(text.data() + at, n, copy.get());
    counter.Feed(copy.get(), n);
    counter.Feed(copy.get() + n, 0);
    at += n;
  }
  const StepCounts blocks = counter.Finish();
  if (blocks != want) Report("fed in blocks", syntax, blocks, want);
  return 0;
}
