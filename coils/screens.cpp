#include "coils/screens.h"

#include "coils/statements.h"
#include "console/key_input.h"
#include "console/screen.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0x5980};

void ContinuePrompt() {
  Locate(20, 10, At(kSegment, 0x0007));
  PrintText("ENTER X CONTINUARE", true, At(kSegment, 0x0008));
  WaitKey(At(kSegment, 0x0009));
}
