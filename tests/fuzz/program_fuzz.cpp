// The whole program with arbitrary bytes as its redirected standard input,
// beside a model of the session: the output that the flow prints, byte for
// byte apart from the results, and the exit status for how the input ended.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A calculation takes five lines; a multilayer one whose winding stops
  // growing takes some seconds in this build. Fewer than 20 line ends keep a
  // run to three of them, well within the time after which a run is a hang.
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < size; ++i) lineEnds += data[i] == 13 || data[i] == 10;
  if (lineEnds >= 20) return -1;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckProgram, data, size);
}
