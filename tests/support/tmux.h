// A small driver for tmux: a private server with one 80x25 session that runs
// a program in a wrapper recording the terminal settings before and after it
// and its exit status; keys are sent with send-keys and the screen is read
// back with capture-pane. Every wait polls against a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"

namespace support {

struct Cursor {
  int row = 0;     // 1 to 25
  int column = 0;  // 1 to 80
  bool visible = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& cursor);

// What the pane shows: its rows with trailing blanks removed, and the cursor.
struct Screen {
  std::vector<std::string> rows;
  Cursor cursor;
  // Row 1 to rows.size(); empty beyond.
  std::string Row(int row) const;
  bool Contains(const std::string& text) const;
};

std::ostream& operator<<(std::ostream& out, const Screen& screen);

// 25 rows holding the given texts at the given rows, every other row empty.
std::vector<std::string> RowsWith(std::initializer_list<std::pair<int, std::string>> rows, int height = 25);

class Tmux {
 public:
  using Duration = std::chrono::milliseconds;
  static inline const Duration kWait = Patience(Duration{20000});

  // Whether a tmux program can be run at all.
  static bool Available();

  Tmux();
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Starts the server and its session, 80x25, running `program` (rurovi by
  // default) in a fresh temporary directory. False, with Error() set, when
  // tmux could not start it.
  bool Start(const std::string& program = {}, int columns = 80, int rows = 25);
  const std::string& Error() const { return error_; }

  // send-keys: each argument a key name (Enter, Left, C-t, IC, ...) or a
  // text that tmux sends as its characters. All of them in one command.
  void SendKeys(const std::vector<std::string>& keys);
  // send-keys -l: the text as it is.
  void SendText(const std::string& text);
  // Pastes the text from a tmux buffer; line feeds arrive as carriage returns.
  void Paste(const std::string& text);

  Screen Capture();

  // Polls the screen until `done` holds or the deadline passes. Keeps the
  // last screen read in *last, and in *lastMiss the moment the last capture
  // that did not satisfy `done` began (or the start of the wait).
  bool WaitFor(const std::function<bool(const Screen&)>& done, Duration timeout = kWait,
               Screen* last = nullptr, std::chrono::steady_clock::time_point* lastMiss = nullptr);
  bool WaitForText(const std::string& text, Duration timeout = kWait, Screen* last = nullptr);
  bool WaitForRow(int row, const std::string& text, Duration timeout = kWait, Screen* last = nullptr);

  // The wrapped program's exit status once it has ended.
  std::optional<int> ExitStatus() const;
  std::optional<int> WaitForExit(Duration timeout = kWait) const;
  // Sends the key again and again, a little apart, until the program ends.
  std::optional<int> PressUntilExit(const std::string& key, Duration timeout = kWait);

  // `stty -g` of the pane's terminal right before and right after the program.
  std::string SettingsBefore() const;
  std::string SettingsAfter() const;

  void Resize(int columns, int rows);
  void Kill();

 private:
  std::string Command(const std::vector<std::string>& arguments, bool* ok = nullptr);
  std::string ReadFile(const std::string& name) const;

  std::string socket_;
  std::string socketPath_;  // the server leaves its socket file behind
  std::string dir_;
  std::string error_;
  bool running_ = false;
};

}  // namespace support
