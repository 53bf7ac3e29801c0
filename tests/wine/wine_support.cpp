#include "wine/wine_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace wine {

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string Prefix() { return WINE_PREFIX; }

}  // namespace

std::string Missing() {
  for (const char* tool : {"wine", "wineserver", "wineboot"}) {
    if (!OnPath(tool)) return std::string(tool) + " is not installed";
  }
  if (access(RUROVI_WINDOWS_EXE, R_OK) != 0) {
    return std::string(RUROVI_WINDOWS_EXE) + " is not built (cmake --preset windows, then build it)";
  }
  if (access(ConsoleWrapper().c_str(), R_OK) != 0) return ConsoleWrapper() + " is not built";
  return {};
}

std::vector<std::string> Environment() { return {"WINEPREFIX=" + Prefix(), "WINEDEBUG=-all"}; }

std::vector<std::string> Command() { return {"wine", RUROVI_WINDOWS_EXE}; }

std::string ConsoleWrapper() {
  return std::filesystem::path(RUROVI_WINDOWS_EXE).replace_filename("console_wrapper.exe").string();
}

std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

std::string ShellEnvironment() { return "WINEPREFIX='" + Prefix() + "' WINEDEBUG=-all"; }

bool Prepare(std::string* why) {
  const std::string lockPath = Prefix() + ".lock";
  const int lock = open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    *why = "cannot lock " + lockPath;
    if (lock >= 0) close(lock);
    return false;
  }
  support::RunOptions options;
  options.environment = Environment();
  options.timeout = std::chrono::milliseconds(180000);
  bool ok = true;
  // Marked as made once wineboot has done: the registry files themselves
  // appear only when the server writes them out.
  const std::string made = Prefix() + "/rurovi-prefix-made";
  if (!std::filesystem::exists(made)) {
    const support::RunResult booted = support::Run({"wineboot", "-i"}, options);
    if (booted.exited() && booted.exitCode == 0 && std::filesystem::exists(Prefix() + "/drive_c/windows")) {
      support::Run({"touch", made}, options);
    } else {
      *why = "wineboot -i failed in " + Prefix() + ": " + booted.err;
      ok = false;
    }
  }
  if (ok) {
    // Stays up for a minute after the last program: every run meets a warm
    // server instead of starting one.
    options.timeout = std::chrono::milliseconds(30000);
    // It stays in the background: its streams go nowhere, or the run would
    // wait for them to close.
    support::Run({"sh", "-c", "wineserver -p60 </dev/null >/dev/null 2>&1"}, options);
  }
  flock(lock, LOCK_UN);
  close(lock);
  return ok;
}

}  // namespace wine
