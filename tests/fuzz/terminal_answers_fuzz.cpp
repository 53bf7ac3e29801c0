// The terminal's answers to the program's question, whole, cut short, long,
// amid garbage and keys.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(more_checks::CheckTerminalAnswers, data, size);
}
