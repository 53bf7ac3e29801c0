// Characters read and written in UTF-8, ISO-8859-1 and ISO-8859-15.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_checks::RunFuzzCheck(more_checks::CheckCharsets, data, size);
}
