// The error report and the ends after it and after an interrupt.
#include "console/error_report.h"

#include <string>

#include "console/code_page.h"
#include "console/console_events.h"
#include "console/exit_status.h"
#include "console/key_input.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "console/stream_io.h"
#include "platform/platform.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0x0E4A};

namespace {

constexpr const char* kModuleName = "RUROVI  ";

std::string ReportText(const RunTimeError& error) {
  std::string text = ErrorMessage(error.number);
  text += " nel ";
  text += "riga ";
  text += "Manca il numero di riga in ";
  text += "modulo ";
  text += kModuleName;
  text += " all'indirizzo ";
  text += FormatCodeLocation(error.location);
  return text;
}

// The report of a failed output goes to the standard error, in UTF-8.
void ReportToStandardError(const std::string& text) {
  std::string bytes = "\r\n";
  WriteGlyphs(text, Charset::Utf8, [&](std::string_view piece) { bytes += piece; });
  bytes += "\r\n";
  WriteAllBytes(2, bytes);
}

constexpr int kPauseBeforeTheKeyMs = 500;

}  // namespace

void ReportErrorAndEnd(const RunTimeError& error) {
  EndOnRecordedSignal();
  const std::string text = ReportText(error);
  if (!OutputAlive()) {
    ReportToStandardError(text);
    throw ProgramExit{ExitForError(error.number)};
  }
  AdvanceLineOnScreenAndStream();
  WriteOnScreenAndStream(text);
  AdvanceLineOnScreenAndStream();
  EndAfterError(ExitForError(error.number));
}

int ReportLostOutput(const RunTimeError& error) {
  ReportToStandardError(ReportText(error));
  return ExitForError(error.number);
}

void EndAfterError(int status) {
  if (StreamState().inputIsTerminal && StreamState().outputIsTerminal && OutputAlive()) {
    try {
      // What has been written shows at once; the question comes only after
      // the pause and the keys typed until then, so that every key typed
      // once it shows is taken.
      DrawScreen();
      PauseMilliseconds(kPauseBeforeTheKeyMs);
      DiscardTypedKeys();
      AdvanceLineOnScreenAndStream();
      WriteOnScreenAndStream("Premere un tasto per tornare al sistema");
      DrawScreen();
      WaitKey(CodePlace::At(kSegment, 0x0001));
      AdvanceLineOnScreenAndStream();
    } catch (const ProgramExit& end) {
      if (end.bySignal) throw;
      // The input ended during the wait: the end goes on as it would after a key.
    } catch (const RunTimeError&) {
      // The terminal failed: nothing more can be shown.
    }
  }
  throw ProgramExit{status};
}
