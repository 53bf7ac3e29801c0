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
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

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

class HeldTerminal : public testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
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
    close(slave_);
    slave_ = -1;
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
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
};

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
    std::size_t sent = 0;
    ASSERT_TRUE(WaitUntil([&] {
      // The terminal takes keys more slowly once its screen side is full.
      const ssize_t put = write(master_, keys.data() + sent, keys.size() - sent);
      if (put > 0) sent += static_cast<std::size_t>(put);
      blocked = Writing(pid_);
      return blocked || (sent == keys.size() && WaitingForAKey(pid_));
    }));
  }
  ASSERT_TRUE(blocked) << "no draw ever blocked";
  // The draw under way is of an entry of 200 characters or of its erasing;
  // the resize comes in the middle of it.
  winsize size{};
  size.ws_row = 20;
  size.ws_col = 60;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  // Read everything until the program waits for a key again.
  std::string bytes;
  ASSERT_TRUE(WaitUntil([&] {
    bytes += Drain();
    return WaitingForAKey(pid_) && Drain().empty();
  }));
  bytes += Drain();
  // From the last setup for 20 rows on, the terminal shows the screen cut to
  // 60 columns and 20 rows.
  const std::string setup = "\x1b[1;20r";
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
