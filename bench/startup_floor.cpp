// The floor of the start-up: what the program does when it is answered "0"
// at once, in one read and one write of the same bytes.
#include <unistd.h>

namespace {

constexpr char kSession[] =
    " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA\r\n"
    "                     Calcolo spire in aria - Vr.1.0\r\n"
    "\r\n"
    "<-1->  RUROVI A UNO STRATO \r\n"
    "<-2->  RUROVI MULTISTRATO\r\n"
    "<-3->  RUROVI CORTE A 1 O PIU` STRATI\r\n"
    "<-0->  PER FINIRE\r\n"
    "\r\n"
    "\r\n"
    "QUALE <1,2,3,0> ? 0\r\n";

}  // namespace

int main() {
  char answer[16];
  if (read(0, answer, sizeof answer) <= 0) return 1;
  return write(1, kSession, sizeof kSession - 1) == static_cast<ssize_t>(sizeof kSession - 1) ? 0 : 1;
}
