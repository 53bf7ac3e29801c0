// rurovi: winding data for air-core coils.
#include <optional>

#include "cli/command_line.h"
#include "coils/program.h"
#include "console/arithmetic.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  PrepareArithmetic();
  // A write that fails is reported, by the command line's answers too.
  PrepareStandardStreams();
  // The command line is answered before the terminal is touched.
  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  return RunProgram();
}
