// The reports of calc on the standard error, and the statuses they end with.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kUsageStatus = 2;
inline constexpr int kUnwritableStatus = 1;
inline constexpr int kUnreadableStatus = 66;  // EX_NOINPUT
// The run-time error "Memoria esaurita", as the calculator numbers it.
inline constexpr int kOutOfMemoryStatus = 7;

// A refused command line: the message and the usage; returns kUsageStatus.
int Refuse(const std::string& message);

// Results that could not be written, for errno; returns kUnwritableStatus.
int Unwritable();

// A text from outside in quotes, as it can be shown on a terminal.
std::string Quoted(std::string_view text);

// Memory that ran out, reported; returns kOutOfMemoryStatus.
int OutOfMemory();

// The message of a run-time error number in UTF-8.
std::string MessageOf(int number);
