// rurovi: winding data for air-core coils.
#include <optional>

#include "cli/command_line.h"
#include "coils/program.h"

int main(int argc, char** argv) {
  // The command line is answered before the terminal is touched.
  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  return RunProgram();
}
