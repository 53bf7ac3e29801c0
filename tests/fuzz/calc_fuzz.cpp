// `rurovi calc`: batches in csv and json and the command line, their results
// against the coil model.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(calc_checks::CheckCalc, data, size);
}
