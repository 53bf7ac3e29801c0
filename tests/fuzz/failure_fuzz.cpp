// The whole program with an output that fails after as many bytes as the
// input chooses (or at once: a full disk, a closed pipe) and an input that
// ends where it ends: the run ends with the failure's report and number,
// never with status 0 after lost output, never in a hang.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz_checks::FitsTheHangLimit(fuzz_checks::AsText(data, size))) return -1;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckFailingOutput, data, size);
}
