// Numeric items of arbitrary entries: only the errors 6 and 13, a position
// inside the entry, the next character where the position is.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The editor never makes longer entries, nor ones with a byte 0.
  if (!fuzz_checks::IsPossibleEntry(fuzz_checks::AsText(data, size))) return -1;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckNumberEntry, data, size);
}
