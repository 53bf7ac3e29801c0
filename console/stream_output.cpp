#include "console/stream_output.h"

#include "console/code_page.h"
#include "console/console_state.h"
#include "console/stream_io.h"

namespace {

int streamColumn = 1;
bool lineEndedByTerminal = false;  // the terminal's echo of Enter has ended the line

// A redirected output is written in UTF-8 whatever the locale: scripts read it.
void QueueGlyphs(std::string_view text) {
  WriteGlyphs(text, Charset::Utf8, [](std::string_view piece) { QueueOutput(piece); });
}

}  // namespace

void StreamStartItem(int length) {
  if (streamColumn > 1 && streamColumn + length - 1 > kScreenColumns) StreamLineAdvance();
}

void StreamWriteText(std::string_view text) {
  if (text.empty()) return;
  lineEndedByTerminal = false;
  QueueGlyphs(text);
  streamColumn += static_cast<int>(text.size());
}

void StreamLineAdvance() {
  if (lineEndedByTerminal) {
    lineEndedByTerminal = false;
    return;
  }
  QueueOutput("\r\n");
  streamColumn = 1;
}

void StreamEchoEntry(std::string_view entry) {
  if (StreamState().terminalEchoes) {
    // The terminal has shown the entry and the end of its line already.
    streamColumn = 1;
    lineEndedByTerminal = true;
    return;
  }
  StreamWriteText(entry);
}

void ResetStreamOutput() {
  streamColumn = 1;
  lineEndedByTerminal = false;
}
