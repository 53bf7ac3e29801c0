// The key reader as the line-editor target links it: the linker sends every
// call of ReadKey here (-Wl,--wrap), so that the reference editor is compared
// with the program's before each key and learns each key the program reads.
#include "fuzz/fuzz_checks.h"

KeyPress RealReadKey() __asm__("__real__Z7ReadKeyv");
KeyPress WrappedReadKey() __asm__("__wrap__Z7ReadKeyv");

namespace {
[[maybe_unused]] const bool wrapped = (fuzz_checks::keyReaderWrapped = true);
}  // namespace

KeyPress WrappedReadKey() {
  fuzz_checks::BeforeKeyRead();
  const KeyPress press = RealReadKey();
  fuzz_checks::AfterKeyRead(press);
  return press;
}
