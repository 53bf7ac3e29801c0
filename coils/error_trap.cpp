#include "coils/error_trap.h"

bool TrapTakes(const ErrorTrap& trap, const RunTimeError& error) {
  return trap.armed && !errorState.handling && !IsStreamFailure(error.number);
}

void TakeTrappedError(const RunTimeError& error) {
  errorState.currentError = error.number;
  errorState.handling = true;
  // The trap resumes at once at the first step of the main menu.
  errorState.currentError = 0;
  errorState.handling = false;
}
