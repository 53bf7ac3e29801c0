// The whole program with arbitrary bytes as its redirected standard input,
// beside a model of the session: the output that the flow prints, byte for
// byte apart from the results, and the exit status for how the input ended.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz_checks::FitsTheHangLimit(fuzz_checks::AsText(data, size))) return -1;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckProgram, data, size);
}
