#include "console/stream_output.h"

#include "console/code_page.h"
#include "console/console_state.h"
#include "console/stream_io.h"

namespace {

int streamColumn = 1;
bool lineEndedByTerminal = false;  // the terminal's echo of Enter has ended the line

bool WritesStream() { return !streams.outputIsTerminal; }

void QueueGlyph(unsigned char code) {
  if (code >= 32 && code < 127) {
    const char byte = static_cast<char>(code);
    QueueOutput(std::string_view(&byte, 1));
  } else {
    QueueOutput(GlyphUtf8(code));
  }
}

// Characters as QueueGlyph writes them, ASCII in one piece.
void QueueGlyphs(std::string_view text) {
  bool printable = true;
  for (const char c : text) printable = printable && c >= 32 && c < 127;
  if (printable) {
    QueueOutput(text);  // ASCII is its own UTF-8
  } else {
    for (const char c : text) QueueGlyph(static_cast<unsigned char>(c));
  }
}

}  // namespace

void StreamStartItem(int length) {
  if (WritesStream() && streamColumn > 1 && streamColumn + length - 1 > kScreenColumns) StreamLineAdvance();
}

void StreamWriteText(std::string_view text) {
  if (!WritesStream() || text.empty()) return;
  lineEndedByTerminal = false;
  QueueGlyphs(text);
  streamColumn += static_cast<int>(text.size());
}

void StreamLineAdvance() {
  if (!WritesStream()) return;
  if (lineEndedByTerminal) {
    lineEndedByTerminal = false;
    return;
  }
  QueueOutput("\r\n");
  streamColumn = 1;
}

void StreamEchoEntry(std::string_view entry) {
  if (!WritesStream()) return;
  if (streams.terminalEchoes) {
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
