#include "coils/screens.h"

#include "console/key_input.h"
#include "console/screen.h"

void ContinuePrompt() {
  Locate(20, 10);
  PrintText("ENTER X CONTINUARE", true);
  WaitKey();
}
