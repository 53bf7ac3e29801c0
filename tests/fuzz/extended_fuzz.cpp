// The software extended format against the x87 unit on any bytes: every
// operation's result, bit for bit.
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (x87_extended::PrepareUnit(), true);
  (void)prepared;
  return fuzz_checks::RunFuzzCheck(fuzz_checks::CheckExtendedAgreement, data, size);
}
