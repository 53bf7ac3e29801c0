/*
 * Runs the calculator and turns its end into an exit status, on the real console or on two given
 * descriptors.
 */
#include "coils/program.h"

#include "coils/menus.h"
#include "console/console_session.h"
#include "console/exit_status.h"
#include "console/run_time_error.h"

namespace {

// Brings both kinds of end, a thrown ProgramExit and a plain return, to one value.
ProgramExit RunToTheEnd() {
  try {
    RunCalculator();
  } catch (const ProgramExit& end) {
    return end;
  }
  return ProgramExit{kExitSuccess};  // the choice "0"
}

}  // namespace

int RunProgram() {
  StartConsole();
  const ProgramExit end = RunToTheEnd();
  return StopConsole(end.status, end.bySignal);
}

int RunOnStreams(int inputFd, int outputFd) {
  ResetConsole(inputFd, outputFd);
  return FinishOutput(RunToTheEnd().status);
}
