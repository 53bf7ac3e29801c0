// rurovi on a pseudo-terminal that the test holds: while the test reads
// nothing, the program's draws block once the terminal's buffer is full, so a
// resize can be delivered while a draw is under way; what the program writes
// is read back through the sequence interpreter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/terminal_interpreter.h"

namespace {

using namespace std::chrono_literals;

// The system call a process is in and its first three arguments; the call
// is -1 while it runs.
struct Call {
  long number = -1;
  unsigned long arguments[3] = {};
};

Call CallOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  in >> first;
  Call call;
  if (first.empty() || first == "running") return call;
  call.number = std::strtol(first.c_str(), nullptr, 10);
  for (unsigned long& argument : call.arguments) {
    std::string text;
    in >> text;
    argument = std::strtoul(text.c_str(), nullptr, 16);
  }
  return call;
}

// The bytes a process has written so far.
unsigned long long BytesWritten(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  unsigned long long value = 0;
  while (in >> name >> value) {
    if (name == "wchar:") return value;
  }
  return 0;
}

// Blocked in a write: a draw that the terminal does not take.
bool Writing(pid_t pid) { return CallOf(pid).number == 1; }

// Waiting for a key with no time limit: poll with -1, ppoll with no time, or
// a read of the terminal.
bool WaitingForAKey(pid_t pid) {
  const Call call = CallOf(pid);
  if (call.number == 0) return call.arguments[0] == 0;
  if (call.number == 7) return (call.arguments[2] & 0xffffffffUL) == 0xffffffffUL;
  if (call.number == 271) return call.arguments[2] == 0;
  return false;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// rurovi on a pseudo-terminal, started by each test.
class PtyTerminal : public testing::Test {
 protected:
  // Starts rurovi on a new 80x25 pseudo-terminal whose settings `adjust`
  // may change first.
  void Start(const std::function<void(termios&)>& adjust = {}) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    if (adjust) {
      termios settings{};
      ASSERT_EQ(tcgetattr(slave_, &settings), 0);
      adjust(settings);
      ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
    }
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      close(master_);
      close(slave_);
      setenv("TERM", "xterm-256color", 1);
      const std::string binary = support::RuroviBinary();
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The test keeps its end of the keyboard side open, to see what the
    // program has not read yet.
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Bytes typed that the program has not read yet.
  int Unread() const {
    int count = 0;
    return ioctl(slave_, FIONREAD, &count) == 0 ? count : -1;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Row `row` of the screen as the program's bytes so far leave it, without
  // trailing blanks; characters outside ASCII as '?'.
  std::string Row(int row) {
    screen_.Feed(Drain());
    std::string text;
    for (int column = 1; column <= 80; ++column) {
      const char32_t c = screen_.Cell(row, column);
      text += c < 128 ? static_cast<char>(c) : '?';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Waits until the program waits for a key with row `row` showing `text`.
  bool WaitForRow(int row, const std::string& text) {
    return WaitUntil([&] { return Row(row) == text && WaitingForAKey(pid_); });
  }

  // Everything the program has written so far.
  std::string Drain() {
    std::string bytes;
    char chunk[4096];
    for (;;) {
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  support::TerminalInterpreter screen_{25, 80};
};

// The same, started with the pseudo-terminal's usual settings.
class HeldTerminal : public PtyTerminal {
 protected:
  void SetUp() override { Start(); }
};

const std::string kMenuPrompt = "QUALE <1,2,3,0> ?";

// With the erase character disabled (stty erase undef) the Backspace key
// still sends 127, and 127 deletes.
TEST_F(PtyTerminal, BackspaceDeletesWithTheEraseCharacterDisabled) {
  Start([](termios& settings) { settings.c_cc[VERASE] = _POSIX_VDISABLE; });
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  Type(
      "ab\x7f"
      "c");
  ASSERT_TRUE(WaitUntil([&] { return Row(14).find('c') != std::string::npos && WaitingForAKey(pid_); }));
  EXPECT_EQ(Row(14), kMenuPrompt + " ac");
}

// A key's sequence that reaches the program in two reads, as over a slow
// line, is one key when the second part comes well within the escape delay
// (50 ms): Up beeps and types nothing, where Esc and then "[A" would erase
// the entry and type "[A". The second part follows 10 ms after the program
// has read the first; an attempt whose two parts the machine's load kept
// more than 40 ms apart proves nothing and is made again.
TEST_F(HeldTerminal, ASequenceInTwoReadsIsOneKey) {
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  bool shown = false;
  for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
    Type("x");
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt + " x"));
    const auto first = std::chrono::steady_clock::now();
    Type("\x1b[");
    ASSERT_TRUE(WaitUntil([&] { return Unread() == 0; }));
    std::this_thread::sleep_for(10ms);
    Type("A");
    const auto gap = std::chrono::steady_clock::now() - first;
    Type("y");
    ASSERT_TRUE(WaitUntil([&] { return Row(14).find('y') != std::string::npos && WaitingForAKey(pid_); }));
    if (gap < 40ms) {
      shown = true;
      EXPECT_EQ(Row(14), kMenuPrompt + " xy");
    }
    Type("\x15");  // Ctrl+U: the entry erased for the next attempt
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  }
  EXPECT_TRUE(shown) << "the two parts never came within 40 ms of each other";
}

// A resize that comes while a draw is blocked is handled as soon as the draw
// is done: the whole screen is drawn again for the new size.
TEST_F(HeldTerminal, AResizeDuringADrawIsDrawn) {
  // The menu, then entries typed and erased, one draw each, until a draw blocks.
  ASSERT_TRUE(WaitUntil([&] { return WaitingForAKey(pid_); }));
  const std::string entry(200, 'k');
  bool blocked = false;
  for (int round = 0; round < 4000 && !blocked; ++round) {
    // The entry, then Ctrl+U, which erases it.
    const std::string keys = round % 2 == 0 ? entry : "\x15";
    // Each round changes the screen, so it is drawn before the next keys come.
    const unsigned long long before = BytesWritten(pid_);
    std::size_t sent = 0;
    ASSERT_TRUE(WaitUntil([&] {
      // The terminal takes keys more slowly once its screen side is full.
      const ssize_t put = write(master_, keys.data() + sent, keys.size() - sent);
      if (put > 0) sent += static_cast<std::size_t>(put);
      blocked = Writing(pid_);
      return blocked || (sent == keys.size() && BytesWritten(pid_) > before && WaitingForAKey(pid_));
    }));
  }
  ASSERT_TRUE(blocked) << "no draw ever blocked";
  // The draw under way is of an entry of 200 characters or of its erasing;
  // the resize comes in the middle of it.
  winsize size{};
  size.ws_row = 20;
  size.ws_col = 60;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  // Read everything until the program has drawn for the new size and waits
  // for a key again.
  const std::string setup = "\x1b[1;20r";
  std::string bytes;
  EXPECT_TRUE(WaitUntil([&] {
    const std::string more = Drain();
    bytes += more;
    return bytes.find(setup) != std::string::npos && more.empty() && WaitingForAKey(pid_);
  }));
  // From the last setup for 20 rows on, the terminal shows the screen cut to
  // 60 columns and 20 rows.
  const std::size_t from = bytes.rfind(setup);
  ASSERT_NE(from, std::string::npos) << "no redraw for the new size";
  support::TerminalInterpreter terminal(20, 60);
  terminal.Feed(bytes.substr(from));
  EXPECT_EQ(terminal.Faults(), std::vector<std::string>{});
  auto row = [&](int r) {
    std::string text;
    for (int c = 1; c <= 60; ++c) text += static_cast<char>(terminal.Cell(r, c));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  EXPECT_EQ(row(1), " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA");
  EXPECT_EQ(row(5), "         <-1->  RUROVI A UNO STRATO");
  const std::string prompt = "QUALE <1,2,3,0> ? ";
  const bool typed = row(14) == (prompt + entry).substr(0, 60);
  const bool erased = row(14) == "QUALE <1,2,3,0> ?";
  EXPECT_TRUE(typed || erased) << row(14);
  if (typed) {
    EXPECT_EQ(row(15), (prompt + entry).substr(80, 60));
  }
  EXPECT_EQ(terminal.CursorRow(), 14 + (typed ? 2 : 0));
}

}  // namespace
