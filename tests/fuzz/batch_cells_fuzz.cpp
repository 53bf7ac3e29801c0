// The cells of the lines of a batch file, quoted and plain, and their trimming.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(more_checks::CheckBatchCells, data, size);
}
