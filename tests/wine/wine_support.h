// The Windows program under wine, for the tests that compare it with the
// Linux build: where wine and the program are, and a private wine prefix in
// the build folder, made once and kept warm by a persistent wineserver.
#pragma once

#include <string>
#include <vector>

namespace wine {

// Why the Windows tests cannot run here (wine or rurovi.exe missing, or the
// prefix could not be made); empty when they can.
std::string Missing();

// Makes the prefix when it is not there yet (wineboot -i, once, under a lock
// shared by the tests that run side by side) and starts a wineserver that
// stays up between the runs. False, with *why set, when it fails.
bool Prepare(std::string* why);

// The environment entries that every run under wine gets: the private
// prefix, and no debugging output.
std::vector<std::string> Environment();

// The command that runs rurovi.exe: wine and the program.
std::vector<std::string> Command();

// The same as one line for a shell, environment included.
std::string ShellCommand();

}  // namespace wine
