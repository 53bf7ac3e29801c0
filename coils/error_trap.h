// The error trap: once a calculation has read its inputs, a run-time error
// anywhere abandons what runs and resumes at the main menu, silently.
#pragma once

#include "console/run_time_error.h"

struct ErrorTrap {
  bool armed = false;
};

inline void ArmErrorTrap(ErrorTrap& trap) { trap.armed = true; }

// True when the trap takes `error`. The end of redirected input and the
// failures of a redirected device are never taken: the main menu would only
// meet them again, for ever.
bool TrapTakes(const ErrorTrap& trap, const RunTimeError& error);
