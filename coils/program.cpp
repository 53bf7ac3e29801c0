#include "coils/program.h"

#include "coils/menus.h"
#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/stream_io.h"
#include "console/terminal.h"

namespace {

int RunToTheEnd() {
  errorState = ErrorState{};
  try {
    RunCalculator();
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace

int RunProgram() {
  StartConsole();
  const int status = RunToTheEnd();
  StopConsole();
  return status;
}

int RunOnStreams(int inputFd, int outputFd) {
  ResetConsole(inputFd, outputFd);
  const int status = RunToTheEnd();
  FlushOutputQuietly();
  return status;
}
