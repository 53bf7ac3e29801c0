// The reports of calc on the standard error, and the statuses they end with.
#pragma once

#include <string>
#include <string_view>

#include "console/exit_status.h"

// A refused command line: the message and the usage; returns kExitUsage.
int Refuse(const std::string& message);

// Results that could not be written, for errno; returns kExitUnwritable.
int Unwritable();

// Memory that ran out, reported; returns the status of the error "Memoria esaurita".
int OutOfMemory();

// The message of a run-time error number in UTF-8.
std::string MessageOf(int number);
