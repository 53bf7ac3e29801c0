// The whole program with arbitrary bytes as its redirected standard input:
// every run ends through one of the program's own ends.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckProgram, data, size);
}
