// The key decoder on arbitrary byte streams (every decode takes at most what
// is there, a complete decode takes something, a key is decided by its
// bytes), and on keys chosen by the input and sent as the terminals send
// them, which must decode to the same keys.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckKeyDecoder, data, size);
}
