// console_wrapper REPORT PROGRAM: runs PROGRAM in this process's console and
// writes to the file REPORT the console's modes, code pages and cursor
// before and after it, and its exit status; exits with that status. The
// Windows counterpart of the stty records around the program in the tmux
// tests.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ConsoleState() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleMode(input, &inputMode);
  GetConsoleMode(output, &outputMode);
  GetConsoleCursorInfo(output, &cursor);
  char text[200];
  std::snprintf(text, sizeof text, "input mode %lx, output mode %lx, code pages %u/%u, cursor %lu %s",
                inputMode, outputMode, GetConsoleCP(), GetConsoleOutputCP(), cursor.dwSize,
                cursor.bVisible ? "shown" : "hidden");
  return text;
}

// Ctrl+C and Ctrl+Break are the program's: the wrapper outlives them.
BOOL WINAPI KeepRunning(DWORD) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  SetConsoleCtrlHandler(KeepRunning, TRUE);
  const std::string before = ConsoleState();
  std::string command = std::string("\"") + argv[2] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD status = 255;
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  const std::string after = ConsoleState();
  if (FILE* report = std::fopen(argv[1], "w")) {
    std::fprintf(report, "before: %s\nafter: %s\nstatus: %lu\n", before.c_str(), after.c_str(), status);
    std::fclose(report);
  }
  return static_cast<int>(status);
}
