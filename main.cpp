// rurovi: winding data for air-core coils.
#include "coils/menus.h"
#include "console/run_time_error.h"
#include "console/terminal.h"

int main() {
  int status = 0;
  StartConsole();
  try {
    RunCalculator();
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  StopConsole();
  return status;
}
