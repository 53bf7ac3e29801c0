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

// The program that runs rurovi.exe in its console and records the console's
// state around it (built beside rurovi.exe by the windows preset).
std::string ConsoleWrapper();

// A path of this machine as a Windows program under wine names it.
std::string WindowsPath(const std::string& path);

// The environment entries as a shell's `env` takes them.
std::string ShellEnvironment();

}  // namespace wine
