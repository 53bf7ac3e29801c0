// The command line, read before the terminal is touched: the help, the
// version, and the refusal of anything else.
#pragma once

#include <optional>

// Answers --help (-h) and --version (-V) on the standard output and refuses
// any other argument on the standard error. Returns the exit status when the
// command line ends the run, nothing when the calculator is to run.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
