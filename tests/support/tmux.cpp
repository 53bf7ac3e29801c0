/*
 * Runs a program in a detached tmux session, sends it input and reads back its screen, cursor,
 * terminal settings and exit status. Start writes a shell script into a new temporary directory
 * and lets tmux run it; the script leaves settings and status there as files for the reading
 * methods. Once an object exists, its tmux calls go through Command, which names a socket of its
 * own, so that objects do not share a server. Waiting is done by polling. Kill deletes the
 * directory, so files must be read before it.
 */
#include "support/tmux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.h"

namespace support {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSession = "rurovi";
constexpr std::chrono::milliseconds kPollInterval{20};

std::string ShellQuote(const std::string& text) { return ShellCommand({text}); }

// Lets a captured row compare equal to a text without the padding at its end.
std::string RightTrimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

RunOptions TmuxOptions() {
  RunOptions options;
  options.timeout = std::chrono::milliseconds(15000);
  // A test run from inside tmux must still get a server of its own.
  options.unsetEnvironment = {"TMUX", "TMUX_PANE"};
  return options;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Cursor& cursor) {
  return out << "(row " << cursor.row << ", column " << cursor.column
             << (cursor.visible ? ", shown)" : ", hidden)");
}

// A row outside the capture gives an empty text, the same as a blank row.
std::string Screen::Row(int row) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return rows[static_cast<std::size_t>(row - 1)];
}

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool Screen::Contains(const std::string& text) const {
  for (const auto& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::ostream& operator<<(std::ostream& out, const Screen& screen) {
  out << "\n";
  for (std::size_t i = 0; i < screen.rows.size(); ++i) {
    out << (i + 1 < 10 ? " " : "") << i + 1 << "|" << screen.rows[i] << "\n";
  }
  return out << "cursor " << screen.cursor << "\n";
}

// Rows not named stay empty. A row outside 1 to `height` makes at() throw, row 0 included, since
// -1 becomes a huge index.
std::vector<std::string> RowsWith(std::initializer_list<std::pair<int, std::string>> rows, int height) {
  std::vector<std::string> result(static_cast<std::size_t>(height));
  for (const auto& [row, text] : rows) result.at(static_cast<std::size_t>(row - 1)) = text;
  return result;
}

bool Tmux::Available() {
  RunOptions options = TmuxOptions();
  options.timeout = std::chrono::milliseconds(10000);
  const RunResult result = Run({"tmux", "-V"}, options);
  return result.exited() && result.exitCode == 0;
}

Tmux::Tmux() {
  // The process id keeps test processes apart, the counter the objects within one process.
  static std::atomic<int> counter{0};
  socket_ = "rurovi-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

Tmux::~Tmux() { Kill(); }

// With `ok` the caller deals with a failure; without it the failure is reported to the running
// test. Either way error_ is set and whatever was printed is returned.
std::string Tmux::Command(const std::vector<std::string>& arguments, bool* ok) {
  // The empty configuration file keeps the user's own tmux settings out of the tests.
  std::vector<std::string> argv = {"tmux", "-f", "/dev/null", "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const RunResult result = Run(argv, TmuxOptions());
  const bool fine = result.exited() && result.exitCode == 0;
  if (ok != nullptr) {
    *ok = fine;
  } else if (!fine) {
    ADD_FAILURE() << "tmux " << arguments.front() << " failed: " << result;
  }
  if (!fine) error_ = "tmux " + arguments.front() + ": " + result.err;
  return result.out;
}

bool Tmux::Start(const std::string& program, int columns, int rows) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rurovi-tmux-XXXXXX";
  // Fills in the X's in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "mkdtemp failed";
    return false;
  }
  dir_ = pattern;
  // A given program is quoted as one word, so it cannot carry arguments.
  const std::string command = program.empty() ? ShellCommand(RuroviCommand()) : ShellQuote(program);
  {
    // The status is written last, under its final name at once, so that
    // its presence means both settings files are complete.
    std::ofstream script(dir_ + "/run.sh");
    // The script changes directory first because its file names are relative. The settings are
    // saved on both sides of the program for comparison. The final sleep keeps the pane alive, so
    // that the last screen can still be captured after the program has ended.
    script << "cd " << ShellQuote(dir_) << " || exit 1\n"
           << "stty -g > before\n"
           << command << "\n"
           << "status=$?\n"
           << "stty -g > after\n"
           << "echo $status > status.part && mv status.part status\n"
           << "exec sleep 600\n";
  }
  bool ok = false;
  // A ";" as an argument of its own separates tmux commands, so the session and its options are
  // set in one call. No terminal is attached, so the size is given here. The status line is turned
  // off so that it takes no row.
  Command({"new-session",
           "-d",
           "-s",
           kSession,
           "-x",
           std::to_string(columns),
           "-y",
           std::to_string(rows),
           "-c",
           dir_,
           "sh " + ShellQuote(dir_ + "/run.sh"),
           ";",
           "set",
           "-g",
           "escape-time",
           "0",
           ";",
           "set",
           "-g",
           "status",
           "off"},
          &ok);
  // Settled before the socket query, whose failure does not undo a successful start; the path
  // serves only the cleanup in Kill.
  running_ = ok;
  if (ok) {
    socketPath_ = Command({"display", "-p", "#{socket_path}"}, &ok);
    while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
    ok = true;
  }
  return running_;
}

// Words that tmux knows as key names, such as Enter, are sent as those keys.
void Tmux::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSession};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Command(arguments);
}

// With -l the text is typed literally, so "Enter" is five letters; the "--" lets it begin with a
// dash.
void Tmux::SendText(const std::string& text) { Command({"send-keys", "-t", kSession, "-l", "--", text}); }

void Tmux::Paste(const std::string& text) {
  Command({"set-buffer", "-b", "rurovi-paste", "--", text, ";", "paste-buffer", "-d", "-b", "rurovi-paste",
           "-t", kSession});
}

Screen Tmux::Capture() {
  // Both commands go in one call, which keeps the cursor close in time to the screen. The cursor's
  // line comes last and is taken off below.
  const std::string out = Command({"capture-pane", "-p", "-t", kSession, ";", "display", "-p", "-t", kSession,
                                   "#{cursor_x} #{cursor_y} #{cursor_flag}"});
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(RightTrimmed(line));
  Screen screen;
  if (lines.empty()) return screen;
  std::istringstream cursor(lines.back());
  int x = -1, y = -1, flag = 0;
  cursor >> x >> y >> flag;
  // tmux counts from 0, Cursor from 1: "0 4 1" becomes row 5, column 1, shown.
  screen.cursor = Cursor{y + 1, x + 1, flag != 0};
  lines.pop_back();
  screen.rows = std::move(lines);
  return screen;
}

// Tests the screen at least once, even with a zero timeout. `lastMiss` receives the start of the
// last capture that did not satisfy `done`, or the time of entry when the first one did. With
// captures begun at 0, 30 and 60 ms and success on the third, it is 30 ms.
bool Tmux::WaitFor(const std::function<bool(const Screen&)>& done, Duration timeout, Screen* last,
                   Clock::time_point* lastMiss) {
  const auto deadline = Clock::now() + timeout;
  auto missStart = Clock::now();
  for (;;) {
    const auto captureStart = Clock::now();
    Screen screen = Capture();
    const bool satisfied = done(screen);
    // Stored on a miss too, so that after a timeout the caller can show the last screen.
    if (last != nullptr) *last = screen;
    if (satisfied) {
      if (lastMiss != nullptr) *lastMiss = missStart;
      return true;
    }
    missStart = captureStart;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool Tmux::WaitForText(const std::string& text, Duration timeout, Screen* last) {
  return WaitFor([&](const Screen& screen) { return screen.Contains(text); }, timeout, last);
}

// Compares the whole row, which Capture has trimmed, so a `text` ending in a space never matches.
bool Tmux::WaitForRow(int row, const std::string& text, Duration timeout, Screen* last) {
  return WaitFor([&](const Screen& screen) { return screen.Row(row) == text; }, timeout, last);
}

// A file that is absent reads as an empty text.
std::string Tmux::ReadFile(const std::string& name) const {
  std::ifstream file(dir_ + "/" + name);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::optional<int> Tmux::ExitStatus() const {
  // Without the check for an empty dir_, as it is before Start and after Kill, the path would
  // become "/status".
  if (dir_.empty() || !std::filesystem::exists(dir_ + "/status")) return std::nullopt;
  const std::string text = ReadFile("status");
  if (text.empty()) return std::nullopt;
  return std::atoi(text.c_str());
}

std::optional<int> Tmux::WaitForExit(Duration timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (auto status = ExitStatus()) return status;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Presses the key again after each 250 ms without an exit, so the program may receive it several
// times. The deadline is checked only after such a wait, so the call can outlast `timeout`.
std::optional<int> Tmux::PressUntilExit(const std::string& key, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    SendKeys({key});
    if (auto status = WaitForExit(std::chrono::milliseconds(250))) return status;
    if (Clock::now() >= deadline) return std::nullopt;
  }
}

std::string Tmux::SettingsBefore() const { return ReadFile("before"); }
std::string Tmux::SettingsAfter() const { return ReadFile("after"); }

void Tmux::Resize(int columns, int rows) {
  Command({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// May be called again, as the destructor does: each part resets its own marker once done.
void Tmux::Kill() {
  if (running_) {
    bool ignored = false;
    // Passing a flag keeps a server that is already gone from failing the test.
    Command({"kill-server"}, &ignored);
    running_ = false;
  }
  if (!socketPath_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(socketPath_, ignored);
    socketPath_.clear();
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    // The form with an error code reports failure without throwing, which matters because the
    // destructor comes through here.
    std::filesystem::remove_all(dir_, ignored);
    dir_.clear();
  }
}

}  // namespace support
