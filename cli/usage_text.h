// The usage lines and the help of the command line, the kinds, inputs and
// fields of calc listed from their tables.
#pragma once

#include <string>

std::string UsageText();
std::string HelpText();
std::string CalcHelpText();
