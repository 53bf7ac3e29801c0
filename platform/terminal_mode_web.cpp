// The terminal on the web page: the page's widget, always raw, its size the
// page's. Nothing is saved or restored; at the end the cursor is shown
// again and the page told that the program has ended, its last screen kept.
#include "console/screen.h"
#include "console/stream_state.h"
#include "platform/page_bridge_web.h"
#include "platform/platform.h"

namespace {

bool away = false;
int terminalRows = kScreenRows;
int terminalColumns = kScreenColumns;

}  // namespace

void SaveTerminalSettings() {}

bool TakeRawMode() { return true; }

void ResetTerminalMode() { away = false; }

// A read of the page's keys waits for one: it never gives nothing.
bool ReadsRawKeys() { return false; }

// The page's terminal is the program's alone.
void CheckForeground() {}

bool TerminalAway() { return away; }
void SetTerminalAway(bool value) { away = value; }

void QueryTerminalSize() {
  terminalRows = PageRows() > 0 ? PageRows() : kScreenRows;
  terminalColumns = PageColumns() > 0 ? PageColumns() : kScreenColumns;
}

int TerminalRows() { return terminalRows; }
int TerminalColumns() { return terminalColumns; }

// The widget's Backspace sends DEL.
unsigned char TerminalErase() { return 127; }

void DiscardTerminalInput() {
  if (StreamState().inputIsTerminal) PageDiscardKeys();
}

void GiveBackTerminal(GiveBack where) {
  char bytes[kGiveBackBytesRoom];
  const std::size_t count = GiveBackBytes(where, 0, terminalRows, terminalColumns, bytes);
  PageWrite(kStandardOutput, bytes, count);
}

void ReleaseTerminal(GiveBack where) {
  GiveBackTerminal(where);
  away = false;
  PageProgramEnded();
}
