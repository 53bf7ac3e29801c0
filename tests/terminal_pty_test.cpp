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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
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

// A counter of /proc/<pid>/io: "wchar:", the bytes a process has written so
// far, or "rchar:", those it has read.
unsigned long long IoCount(pid_t pid, const std::string& counter) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  unsigned long long value = 0;
  while (in >> name >> value) {
    if (name == counter) return value;
  }
  return 0;
}

unsigned long long BytesWritten(pid_t pid) { return IoCount(pid, "wchar:"); }
unsigned long long BytesRead(pid_t pid) { return IoCount(pid, "rchar:"); }

// The process has ended (it may wait to be reaped, or be reaped already by
// the shell whose job it is). Read with getline, which takes a failed read
// (a process reaped between the open and the read) as an empty line, where
// an istreambuf_iterator throws.
bool Ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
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

// Away from its terminal: a poll of one descriptor, the signals' wake, with
// the short limit after which the program looks at the terminal again.
bool WaitingAway(pid_t pid) {
  const Call call = CallOf(pid);
  return call.number == 7 && call.arguments[1] == 1 && static_cast<int>(call.arguments[2]) > 0;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// Reads what the program writes until `done` holds for all of it and the
// program waits for a key again.
// With `reached`, whether it held before the deadline.
std::string ReadUntil(int master, pid_t program, const std::function<bool(const std::string&)>& done,
                      bool* reached = nullptr) {
  std::string bytes;
  const bool held = WaitUntil([&] {
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(master, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(got));
    return done(bytes) && WaitingForAKey(program);
  });
  if (reached != nullptr) *reached = held;
  return bytes;
}

bool Holds(const std::string& bytes, const std::string& part) {
  return bytes.find(part) != std::string::npos;
}

// Writes a file for the job shell under its final name at once.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path + ".part") << text;
  std::rename((path + ".part").c_str(), path.c_str());
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The entry that BlockADraw types and erases.
constexpr std::size_t kBlockingEntry = 200;

// rurovi on a pseudo-terminal, started by each test.
class PtyTerminal : public testing::Test {
 protected:
  // These tests watch the program's system calls in /proc: under an
  // emulator they would see the emulator's.
  void SetUp() override {
    if (support::Emulated()) {
      GTEST_SKIP() << "rurovi runs under an emulator, whose system calls are not the program's";
    }
  }

  // Runs rurovi on a new pseudo-terminal of 80 x 25, as the session's only
  // process, or as a job of the job shell, which leads the session then.
  // `environment`: more variables for the program ("NAME=value").
  // `jobOption`: an option for the job shell. `adjust` may change the
  // pseudo-terminal's settings first.
  void Launch(bool asJob, const std::vector<std::string>& environment = {}, const char* jobOption = nullptr,
              const std::function<void(termios&)>& adjust = {}) {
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
    ASSERT_EQ(tcgetattr(slave_, &initial_), 0);
    char pattern[] = "/tmp/rurovi-held-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The job shell runs rurovi as its job: the shell, then the program.
    std::vector<std::string> command;
    if (asJob) {
      command = support::BuiltProgram(JOB_SHELL);
      if (jobOption != nullptr) command.emplace_back(jobOption);
    }
    for (const std::string& word : support::RuroviCommand()) command.push_back(word);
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
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      if (chdir(dir_.c_str()) != 0) _exit(126);
      support::Exec(command);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (!asJob) {
      program_ = pid_;
      return;
    }
    ASSERT_TRUE(WaitUntil([&] {
      std::ifstream in(dir_ + "/pid");
      pid_t pid = 0;
      return in >> pid && pid > 0 && (program_ = pid) > 0;
    }));
  }

  void TearDown() override {
    if (program_ > 0 && program_ != pid_) kill(program_, SIGKILL);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    pid_ = program_ = master_ = slave_ = -1;
    dir_.clear();
    screen_ = support::TerminalInterpreter(25, 80);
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
    return WaitUntil([&] { return Row(row) == text && WaitingForAKey(program_); });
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

  // Types entries and erases them, one draw each, until a draw blocks in its
  // write because nothing reads the terminal.
  bool BlockADraw() {
    if (!WaitUntil([&] { return WaitingForAKey(program_); })) return false;
    const std::string entry(kBlockingEntry, 'k');
    bool blocked = false;
    for (int round = 0; round < 4000 && !blocked; ++round) {
      // The entry, then Ctrl+U, which erases it.
      const std::string keys = round % 2 == 0 ? entry : "\x15";
      // Each round changes the screen, so it is drawn before the next keys come.
      const unsigned long long before = BytesWritten(program_);
      std::size_t sent = 0;
      const bool done = WaitUntil([&] {
        // The terminal takes keys more slowly once its screen side is full.
        const ssize_t put = write(master_, keys.data() + sent, keys.size() - sent);
        if (put > 0) sent += static_cast<std::size_t>(put);
        blocked = Writing(program_);
        return blocked ||
               (sent == keys.size() && BytesWritten(program_) > before && WaitingForAKey(program_));
      });
      if (!done) return false;
    }
    return blocked;
  }

  // Blocks a draw, sends the signal, and expects the end with 128 + its
  // number and the terminal's settings as they were at the start.
  void EndsBySignalDuringABlockedDraw(int signalNumber) {
    ASSERT_TRUE(BlockADraw()) << "no draw ever blocked";
    ASSERT_EQ(kill(program_, signalNumber), 0);
    EXPECT_EQ(WaitForExit(), std::optional<int>(128 + signalNumber));
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_TRUE(SameSettings(after, initial_));
  }

  // The exit status of the session's first process once it has ended.
  std::optional<int> WaitForExit() {
    int status = 0;
    pid_t ended = 0;
    if (!WaitUntil([&] { return (ended = waitpid(pid_, &status, WNOHANG)) == pid_; })) return std::nullopt;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  int master_ = -1;
  int slave_ = -1;  // kept open, so that the settings can be read at any time
  termios initial_{};
  pid_t pid_ = -1;      // the session's first process
  pid_t program_ = -1;  // rurovi
  std::string dir_;
  support::TerminalInterpreter screen_{25, 80};
};

// The same, started with the pseudo-terminal's usual settings.
class HeldTerminal : public PtyTerminal {
 protected:
  void SetUp() override {
    PtyTerminal::SetUp();
    if (!IsSkipped()) Launch(false);
  }
};

const std::string kMenuPrompt = "QUALE <1,2,3,0> ?";

// With the erase character disabled (stty erase undef) the Backspace key
// still sends 127, and 127 deletes.
TEST_F(PtyTerminal, BackspaceDeletesWithTheEraseCharacterDisabled) {
  Launch(false, {}, nullptr, [](termios& settings) { settings.c_cc[VERASE] = _POSIX_VDISABLE; });
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  Type(
      "ab\x7f"
      "c");
  ASSERT_TRUE(WaitUntil([&] { return Row(14).find('c') != std::string::npos && WaitingForAKey(program_); }));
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
    ASSERT_TRUE(
        WaitUntil([&] { return Row(14).find('y') != std::string::npos && WaitingForAKey(program_); }));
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
  ASSERT_TRUE(BlockADraw()) << "no draw ever blocked";
  // The draw under way is of an entry of 200 characters or of its erasing;
  // the resize comes in the middle of it.
  winsize size{};
  size.ws_row = 20;
  size.ws_col = 60;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  // Read everything until the program has drawn for the new size and waits
  // for a key again.
  const std::string setup = "\x1b[1;20r";
  bool drawn = false;
  const std::string bytes = ReadUntil(
      master_, program_, [&](const std::string& b) { return Holds(b, setup); }, &drawn);
  EXPECT_TRUE(drawn);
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
  const std::string entry(kBlockingEntry, 'k');
  const bool typed = row(14) == (prompt + entry).substr(0, 60);
  const bool erased = row(14) == "QUALE <1,2,3,0> ?";
  EXPECT_TRUE(typed || erased) << row(14);
  if (typed) {
    EXPECT_EQ(row(15), (prompt + entry).substr(80, 60));
  }
  EXPECT_EQ(terminal.CursorRow(), 14 + (typed ? 2 : 0));
}

// An end signal while a draw is blocked, the terminal reading nothing: the
// program ends with 128 + the signal's number, the terminal's settings given
// back, without anything of the terminal read; the bytes it cannot take are
// dropped.
TEST_F(HeldTerminal, AnEndSignalDuringABlockedDraw) { EndsBySignalDuringABlockedDraw(SIGTERM); }

class HeldJob : public HeldTerminal {
 protected:
  void SetUp() override {
    PtyTerminal::SetUp();
    if (!IsSkipped()) Launch(true);
  }
};

// The same as a job of a job-control shell, with SIGTERM, SIGHUP and SIGINT.
TEST_F(HeldJob, EndSignalsDuringABlockedDraw) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    EndsBySignalDuringABlockedDraw(signalNumber);
    TearDown();
    Launch(true);
  }
}

// A stop while a draw is blocked stops the program, its terminal's settings
// given back; once the terminal reads again, the continue draws the whole
// screen and keys are answered.
TEST_F(HeldJob, AStopDuringABlockedDraw) {
  ASSERT_TRUE(BlockADraw()) << "no draw ever blocked";
  ASSERT_EQ(kill(program_, SIGTSTP), 0);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ + "/stopped"); })) << "not stopped";
  termios stopped{};
  ASSERT_EQ(tcgetattr(slave_, &stopped), 0);
  EXPECT_TRUE(SameSettings(stopped, initial_));
  Drain();  // the reader resumes
  WriteFile(dir_ + "/resume", "fg\n");
  const std::string clear = "\x1b[H\x1b[2J";
  bool drawn = false;
  const std::string bytes = ReadUntil(
      master_, program_, [&](const std::string& b) { return Holds(b, clear); }, &drawn);
  ASSERT_TRUE(drawn);
  support::TerminalInterpreter terminal(25, 80);
  terminal.Feed(bytes.substr(bytes.rfind(clear)));
  std::string row14;
  for (int c = 1; c <= 17; ++c) row14 += static_cast<char>(terminal.Cell(14, c));
  EXPECT_EQ(row14, "QUALE <1,2,3,0> ?");
  ASSERT_EQ(write(master_, "0\r", 2), 2);
  EXPECT_TRUE(WaitUntil([&] {
    Drain();
    return waitpid(pid_, nullptr, WNOHANG) == pid_ && (pid_ = -1) < 0;
  }));
}

// A terminal in an ISO-8859-1 locale: typed bytes are that set's characters
// and glyphs are written as its bytes, '?' for one that it lacks (the
// picture of Ctrl+A); nothing of it is UTF-8.
class Latin1Terminal : public HeldTerminal {
 protected:
  void SetUp() override {
    PtyTerminal::SetUp();
    if (IsSkipped()) return;
    char pattern[] = "/tmp/rurovi-locale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    locales_ = pattern;
    const std::string command =
        "localedef --no-archive -i en_US -f ISO-8859-1 '" + locales_ + "/en_US.ISO-8859-1' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build an ISO-8859-1 locale";
    locpath_ = "LOCPATH=" + locales_;
    Launch(false, {locpath_, "LC_ALL=en_US.ISO-8859-1"});
  }
  void TearDown() override {
    HeldTerminal::TearDown();
    std::filesystem::remove_all(locales_);
  }
  std::string locales_;
  std::string locpath_;
};

TEST_F(Latin1Terminal, ReadsAndWritesTheSetsBytes) {
  const std::string menu =
      ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "QUALE"); });
  ASSERT_TRUE(Holds(menu, "QUALE <1,2,3,0> ?")) << support::Visible(menu);
  // é, à, Ctrl+A typed: the entry shows é, à and the picture ☺.
  ASSERT_EQ(write(master_, "\xe9\xe0\x01", 3), 3);
  const std::string typed =
      ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "\xe9\xe0?"); });
  EXPECT_TRUE(Holds(typed, "\xe9\xe0?")) << support::Visible(typed);
  for (const char c : menu + typed) {
    EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && c != '\xe9' && c != '\xe0')
        << "a byte of another set: " << support::Visible(menu + typed);
  }
}

// In a UTF-8 locale a byte that is no UTF-8 is its ISO-8859-1 character: a
// lone 0xE9, which would start a character of two bytes, types é once the
// next byte cannot continue it; é is written back in UTF-8.
TEST_F(HeldTerminal, ALoneLatin1ByteTypesItsCharacter) {
  ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "QUALE"); });
  ASSERT_EQ(write(master_, "\xe9", 1), 1);
  ASSERT_TRUE(WaitUntil([&] { return Unread() == 0 && WaitingForAKey(program_); }));
  ASSERT_EQ(write(master_, "x", 1), 1);
  const std::string typed =
      ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "\xc3\xa9x"); });
  EXPECT_TRUE(Holds(typed, "\xc3\xa9x")) << support::Visible(typed);
}

// The two bytes of one character that come apart, however long apart, are
// that character: at the inductance prompt "1è" is no number, and the
// prompt asks again; with the è taken as two characters (or its first byte
// given up as a character of its own) the prompt would take 1.
TEST_F(HeldTerminal, ACharacterSplitAcrossReadsIsOneCharacter) {
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  Type("2\r");
  ASSERT_TRUE(WaitForRow(1, " Valore induttanza in micro Henry (> 20uH) ?"));
  Type("1\xc3");
  // Well past the escape delay, the program waiting for the rest without end.
  ASSERT_TRUE(WaitUntil([&] { return Unread() == 0 && WaitingForAKey(program_); }));
  const auto read = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() - read > 300ms; }));
  EXPECT_TRUE(WaitingForAKey(program_));
  Type("\xa8\r");
  ASSERT_TRUE(WaitUntil([&] { return Row(3) == "Ricominciare da capo" && WaitingForAKey(program_); }))
      << Row(1) << "|" << Row(2) << "|" << Row(3);
  EXPECT_EQ(Row(1), " Valore induttanza in micro Henry (> 20uH) ? 1?");
  EXPECT_EQ(Row(4), " Valore induttanza in micro Henry (> 20uH) ?");
}

const std::string kQuestion = "\x1bP$q q\x1b\\\x1b[c";

// Writes `bytes` to the terminal and waits until the program has read them.
bool TypeAndWaitUntilRead(int master, pid_t program, const std::string& bytes) {
  const unsigned long long before = BytesRead(program);
  if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
  return WaitUntil([&] { return BytesRead(program) >= before + bytes.size() || Ended(program); });
}

// The cursor's shape is asked at the start, after the set-up and before the
// first clear, and without waiting for the answer; the shape the terminal
// tells is given back at the end, and a terminal that tells none (it answers
// the device attributes only, or calls the request invalid) gets ESC [ 0 q.
TEST_F(HeldTerminal, TheToldCursorShapeIsGivenBack) {
  struct Case {
    const char* answer;
    const char* restored;
  };
  const Case cases[] = {
      {"\x1bP1$r6 q\x1b\\\x1b[?64;1;2c", "\x1b[6 q"},  // a steady bar
      {"\x1bP0$r2 q\x1b\\\x1b[?62c", "\x1b[2 q"},      // the flag older terminals give
      {"\x1b[?1;2c", "\x1b[0 q"},                      // no answer to the shape
      {"\x1bP0$r\x1b\\\x1b[?62c", "\x1b[0 q"},         // the request called invalid
      // xterm's device attributes, 38 bytes long.
      {"\x1bP1$r4 q\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c", "\x1b[4 q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(support::Visible(c.answer));
    const std::string start =
        ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "QUALE"); });
    EXPECT_TRUE(Holds(start, "\x1b[?25l" + kQuestion + "\x1b[H\x1b[2J")) << support::Visible(start);
    ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, c.answer + std::string("0\r")));
    std::string end;
    EXPECT_TRUE(WaitUntil([&] {
      end += Drain();
      return waitpid(pid_, nullptr, WNOHANG) == pid_ && (pid_ = -1) < 0;
    }));
    end += Drain();
    const std::string giveBack = std::string(c.restored) + "\x1b[?25h";
    EXPECT_EQ(end.substr(end.size() - std::min(end.size(), giveBack.size())), giveBack)
        << support::Visible(end);
    EXPECT_FALSE(Holds(end, "$r") || Holds(end, ";2c") || Holds(end, "62c") || Holds(end, "29c"))
        << "an answer reached the entry: " << support::Visible(end);
    TearDown();
    Launch(false);
  }
}

// Answers that come in the middle of typing, each split across two reads,
// never reach the entry: the keys around them are typed as they are.
TEST_F(HeldTerminal, AnswersAmidTypingAreNoKeys) {
  const std::string start =
      ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "QUALE"); });
  for (const std::string part : {"1", "\x1bP1$r", "4 q\x1b\\", "2", "\x1b[?6", "2;22c", "3"}) {
    ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, part)) << support::Visible(part);
  }
  const std::string clear = "\x1b[H\x1b[2J";
  const std::string bytes =
      start + ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "3"); });
  ASSERT_TRUE(Holds(bytes, clear)) << support::Visible(bytes);
  support::TerminalInterpreter terminal(25, 80);
  terminal.Feed(bytes.substr(bytes.find(clear)));
  std::string row14;
  for (int c = 1; c <= 80; ++c) row14 += static_cast<char>(terminal.Cell(14, c));
  row14.erase(row14.find_last_not_of(' ') + 1);
  EXPECT_EQ(row14, "QUALE <1,2,3,0> ? 123");
  EXPECT_EQ(terminal.Faults(), std::vector<std::string>{});
  // An answer right after the Esc key: Esc erases the entry, and only the 4
  // after it is typed.
  ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, "\x1b\x1b[?1;2c"));
  ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, "4"));
  const std::string more = ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "4"); });
  terminal.Feed(more);
  row14.clear();
  for (int c = 1; c <= 80; ++c) row14 += static_cast<char>(terminal.Cell(14, c));
  row14.erase(row14.find_last_not_of(' ') + 1);
  EXPECT_EQ(row14, "QUALE <1,2,3,0> ? 4");
  // The shape told amid the typing is the one given back.
  ASSERT_EQ(write(master_,
                  "\x15"
                  "0\r",
                  3),
            3);
  std::string end;
  EXPECT_TRUE(WaitUntil([&] {
    end += Drain();
    return waitpid(pid_, nullptr, WNOHANG) == pid_ && (pid_ = -1) < 0;
  }));
  end += Drain();
  EXPECT_TRUE(Holds(end, "\x1b[4 q\x1b[?25h")) << support::Visible(end);
}

class HeldJobWithShell : public HeldTerminal {
 protected:
  void SetUp() override {
    PtyTerminal::SetUp();
    if (!IsSkipped()) Launch(true, {}, "--left");
  }
};

// "0" typed before the terminal has answered: the end waits a little for the
// answers, so that they do not reach the shell as typed text.
TEST_F(HeldJobWithShell, LateAnswersDoNotReachTheShell) {
  ReadUntil(master_, program_, [](const std::string& b) { return Holds(b, "QUALE"); });
  // The answers come once the program has read the "0" and its Enter, and
  // reads no more keys.
  ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, "0\r"));
  const std::string answers = "\x1bP1$r2 q\x1b\\\x1b[?1;2c";
  ASSERT_EQ(write(master_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  EXPECT_TRUE(WaitUntil([&] {
    Drain();
    return Ended(program_);
  }));
  WriteFile(dir_ + "/read-left", "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ + "/left"); }));
  std::ifstream in(dir_ + "/left");
  const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(support::Visible(left), "");
  EXPECT_EQ(WaitForExit(), std::optional<int>(0));
}

// Half an answer, and the keys typed after it: the answer is given up a
// short while after it came (well within 300 ms), and the keys that come
// after that are typed, those that would continue the answer too.
TEST_F(HeldTerminal, KeysAfterAHalfAnswerAreTyped) {
  for (const std::string half : {"\x1b[?", "\x1bP1$r", "\x1bP1$r2 q"}) {
    SCOPED_TRACE(support::Visible(half));
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
    ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, half));
    const auto read = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() - read > 300ms; }));
    Type("12");
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt + " 12"));
    Type("\r0\r");
    EXPECT_EQ(WaitForExit(), std::optional<int>(0));
    TearDown();
    Launch(false);
  }
}

// Strings that the terminal sends with its answers, or in place of them,
// are taken whole: nothing of them reaches the entry, not a string inside
// another, nor one longer than any answer, nor their bells.
TEST_F(HeldTerminal, TheTerminalsStringsAreTakenWhole) {
  const std::string strings[] = {
      "\x1bP1$r2 q\x1b[2J\x1b]0;pwn\a\x1b\\",
      "\x1b]0;" + std::string(300, 'w') + "\x1b\\",
      "\x1bP" + std::string(100, 'd') + "\a",
  };
  for (const std::string& answer : strings) {
    SCOPED_TRACE(support::Visible(answer.substr(0, 40)));
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
    ASSERT_TRUE(TypeAndWaitUntilRead(master_, program_, answer + "1"));
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt + " 1"));
    EXPECT_EQ(screen_.Bells(), 0);
    Type("\x15");
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  }
  Type("0\r");
  EXPECT_EQ(WaitForExit(), std::optional<int>(0));
}

// The end waits for late answers only while they are due: long after the
// question, on a terminal that never answers, the end waits for nothing
// (no timed wait for input once "0" has been read).
TEST_F(HeldTerminal, AnEndLongAfterTheQuestionWaitsForNoAnswer) {
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  const auto shown = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() - shown > 600ms; }));
  Type("0\r");
  bool timedWait = false;
  ASSERT_TRUE(WaitUntil([&] {
    const Call call = CallOf(program_);
    timedWait = timedWait || (call.number == 7 && static_cast<int>(call.arguments[2]) > 0);
    return Ended(program_);
  }));
  EXPECT_FALSE(timedWait) << "the end waited for answers long past their time";
  EXPECT_EQ(WaitForExit(), std::optional<int>(0));
}

// After the interrupt, the question of the key wait shows once the pause is
// over: the first key typed once it shows ends the program (130), and a key
// typed before it shows does not.
TEST_F(HeldTerminal, NoKeyTypedOnceTheKeyWaitShowsIsLost) {
  const std::string question = "Premere un tasto per tornare al sistema";
  for (const bool typedBefore : {false, true}) {
    SCOPED_TRACE(typedBefore ? "a key typed before the question" : "a key typed at once");
    ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
    Type("12\x03");
    if (typedBefore) Type("q");
    ASSERT_TRUE(WaitUntil([&] { return Row(15) == question; })) << Row(14) << "|" << Row(15);
    EXPECT_EQ(Row(14), kMenuPrompt + " 12*Interruzione*");
    if (typedBefore) {
      ASSERT_TRUE(WaitUntil([&] { return WaitingForAKey(program_) || Ended(program_); }));
      EXPECT_FALSE(Ended(program_)) << "a key typed before the question ended the wait";
    }
    Type("y");
    EXPECT_EQ(WaitForExit(), std::optional<int>(130));
    TearDown();
    Launch(false);
  }
}

// A terminal that hangs up ends the program with 129, as its SIGHUP does,
// whatever the program does then: at the main menu, with an entry typed, at
// the continue prompt, or in a long calculation; as the session's leader,
// which the hangup sends SIGHUP, and as a job whose shell outlives it, which
// only reads the end of its input.
TEST_F(PtyTerminal, AHangupEndsWith129) {
  enum class State { Menu, Typing, Continue, Calculation };
  for (const bool asJob : {false, true}) {
    for (const State state : {State::Menu, State::Typing, State::Continue, State::Calculation}) {
      SCOPED_TRACE(std::string(asJob ? "job, " : "leader, ") + "state " +
                   std::to_string(static_cast<int>(state)));
      Launch(asJob);
      ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
      if (state == State::Typing) {
        Type("12");
        ASSERT_TRUE(WaitForRow(14, kMenuPrompt + " 12"));
      } else if (state == State::Continue) {
        Type("2\r100\r2\r3\r0.5\r");
        ASSERT_TRUE(WaitForRow(20, "         ENTER X CONTINUARE"));
      } else if (state == State::Calculation) {
        // The layer loop that runs longest; the hangup comes while it runs
        // or, on a fast machine, at the menu it goes back to.
        Type("2\r1E20\r1\r0.1\r1\r");
        ASSERT_TRUE(WaitUntil([&] { return Unread() == 0; }));
      }
      close(master_);
      master_ = -1;
      EXPECT_EQ(WaitForExit(), std::optional<int>(129));
      TearDown();
    }
  }
}

// An end signal while the terminal reads nothing and its queue is full: the
// bytes that give the terminal back are not lost behind the queued frames;
// once the terminal reads again it gets them, and the cursor shows again in
// its shape with the scrolling region reset.
TEST_F(HeldTerminal, TheResetReachesATerminalThatReadsNothing) {
  ASSERT_TRUE(BlockADraw()) << "no draw ever blocked";
  ASSERT_EQ(kill(program_, SIGTERM), 0);
  EXPECT_EQ(WaitForExit(), std::optional<int>(128 + SIGTERM));
  const std::string left = Drain();
  EXPECT_TRUE(Holds(left, "\x1b[r")) << support::Visible(
      left.substr(left.size() - std::min<std::size_t>(80, left.size())));
  const std::string end = "\x1b[0 q\x1b[?25h";
  ASSERT_GE(left.size(), end.size());
  EXPECT_EQ(left.substr(left.size() - end.size()), end);
}

// Another program takes the terminal without stopping rurovi (a job with
// SIGTTOU ignored): at the next key rurovi finds the terminal lost, gives it
// its settings back, reads nothing and is not stopped; once the terminal is
// its own again it takes raw mode and draws again, and its end leaves the
// terminal as it was found.
TEST_F(PtyTerminal, AForegroundLostWithoutAStopIsGivenBack) {
  Launch(true);
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  WriteFile(dir_ + "/take", "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ + "/taken"); }));
  Type("x");
  termios now{};
  ASSERT_TRUE(WaitUntil([&] { return tcgetattr(slave_, &now) == 0 && SameSettings(now, initial_); }))
      << "the settings are not given back";
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/stopped")) << "stopped in the background";
  EXPECT_EQ(Unread(), 1) << "the key of the terminal's new owner was read";
  WriteFile(dir_ + "/give", "\n");
  ASSERT_TRUE(WaitUntil([&] { return tcgetattr(slave_, &now) == 0 && !SameSettings(now, initial_); }))
      << "raw mode is not taken again";
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt + " x"));
  Type(
      "\x15"
      "0\r");
  ASSERT_TRUE(WaitUntil([&] {
    Drain();
    return Ended(program_);
  }));
  EXPECT_EQ(WaitForExit(), std::optional<int>(0));
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_TRUE(SameSettings(now, initial_));
}

// Started in the background while the shell edits its line in a mode of
// its own: the settings that the end gives back are those the terminal has
// when the shell brings the program to the foreground, not the shell's.
TEST_F(PtyTerminal, TheSettingsAreThoseFoundInTheForeground) {
  termios cooked{};
  Launch(true, {}, "--background", [&](termios& settings) {
    cooked = settings;
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  });
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ + "/background"); }));
  ASSERT_TRUE(WaitUntil([&] { return WaitingAway(program_); }));
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &cooked), 0);
  WriteFile(dir_ + "/fg", "\n");
  ASSERT_TRUE(WaitForRow(14, kMenuPrompt));
  Type("0\r");
  ASSERT_TRUE(WaitUntil([&] {
    Drain();
    return Ended(program_);
  }));
  EXPECT_EQ(WaitForExit(), std::optional<int>(0));
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameSettings(after, cooked));
}

}  // namespace
