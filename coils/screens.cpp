#include "coils/screens.h"

#include "coils/statements.h"
#include "console/key_input.h"
#include "console/screen.h"

void ContinuePrompt() {
  Locate(20, 10, At(0x5980, 0x0007));
  PrintText("ENTER X CONTINUARE", true, At(0x5980, 0x0008));
  WaitKey(At(0x5980, 0x0009));
}
