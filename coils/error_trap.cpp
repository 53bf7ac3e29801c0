/*
 * Stream failures pass the trap even when it is armed.
 */
#include "coils/error_trap.h"

bool TrapTakes(const ErrorTrap& trap, const RunTimeError& error) {
  return trap.armed && !IsStreamFailure(error.number);
}
