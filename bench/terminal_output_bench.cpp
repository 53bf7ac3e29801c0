// Bytes written to a terminal, and the time to bring the terminal up to date:
// the main menu drawn (the bytes of the program's real first draw, start-up
// sequences and the cursor at the prompt included), one character typed at a
// prompt, through the key reader and the line editor, and a scroll of the
// text window; each against the least that the change needs: its printable
// characters plus one cursor placement for each run of cells, counted as the
// cheapest placement there is, one byte (a carriage return or a line feed),
// and the sequences that the change cannot do without. The time of each is
// that of the work alone: the model changed, the frame made and written.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "coils/menus.h"
#include "console/console_session.h"
#include "console/line_editor.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "console/stream_io.h"

extern char** environ;

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

off_t Written(int fd) { return lseek(fd, 0, SEEK_CUR); }

// A console drawing on a terminal whose output lands in `fd`.
void TerminalConsole(int inputFd, int outputFd) {
  ResetConsole(inputFd, outputFd);
  SetStreamKinds(false, true, false);
}

void DrawMenu() {
  DrawMainMenu();
  WriteOnScreenAndStream("QUALE <1,2,3,0> ? ");
}

// The least for a screen change: in each row, the cells from the first to the
// last that changed, and one placement.
double LeastBytes(const ConsoleState& before, const ConsoleState& after) {
  double bytes = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    int first = -1, last = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      if (before.cells[row][column] != after.cells[row][column]) {
        if (first < 0) first = column;
        last = column;
      }
    }
    if (first >= 0) bytes += last - first + 1 + 1;
  }
  return bytes;
}

// The bytes that the program writes on an 80 x 25 terminal up to the end of
// its first frame, the main menu with the cursor shown at the prompt; -1 when
// no terminal could be had.
double FirstDrawBytes() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  winsize size{};
  size.ws_row = kScreenRows;
  size.ws_col = kScreenColumns;
  ioctl(master, TIOCSWINSZ, &size);
  // The terminal becomes the program's controlling terminal, as in a shell:
  // a new session opens it.
  const std::string slave = ptsname(master);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, master);
  posix_spawn_file_actions_addopen(&actions, 0, slave.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* argv[] = {const_cast<char*>(RUROVI_BINARY), nullptr};
  std::string term = "TERM=xterm";
  char* env[] = {term.data(), nullptr};
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, RUROVI_BINARY, &actions, &attributes, argv, env) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (!spawned) return -1;
  // The first frame ends where the cursor is shown at the prompt.
  std::string written;
  const std::string shown = "\x1b[?25h";
  char buffer[4096];
  while (written.find(shown) == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    written.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t end = written.find(shown);
  if (write(master, "0\r", 2) != 2) kill(pid, SIGTERM);
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return end == std::string::npos ? -1 : static_cast<double>(end + shown.size());
}

void SetCounters(benchmark::State& state, double written, double least) {
  state.counters["bytes"] = written;
  state.counters["least"] = least;
  state.counters["ratio"] = least > 0 ? written / least : 0;
}

// The main menu drawn again after a clear, as for every return to it, with
// the cursor shown at the prompt; the bytes are those of the first draw.
void MainMenuDraw(benchmark::State& state) {
  const int fd = memfd_create("terminal", 0);
  TerminalConsole(0, fd);
  DrawScreen();  // the terminal as the program finds it, already cleared
  const ConsoleState blank = ScreenModel();
  DrawMenu();
  ShowCursor(true, false);
  DrawScreen();
  // The screen's change, a clear (ESC [ 2 J), the scrolling region
  // (ESC [ 1 ; 2 4 r), the cursor's shape (ESC [ 3 SP q) and its showing
  // (ESC [ ? 2 5 h); the cursor already stands after the prompt.
  const double least = LeastBytes(blank, ScreenModel()) + 4 + 8 + 5 + 6;
  for (auto _ : state) {
    const double start = Now();
    DrawMenu();
    DrawScreen();
    state.SetIterationTime(Now() - start);
    lseek(fd, 0, SEEK_SET);
  }
  SetCounters(state, FirstDrawBytes(), least);
  close(fd);
}
BENCHMARK(MainMenuDraw)->UseManualTime();

// One key read from a terminal input, decoded and typed into an empty entry
// by the line editor; then the frame that the program draws before it waits
// for the next key. (Here the input ends after the key, which the key reader
// takes for input waiting, so the frame is drawn once the editor returns, with
// the cursor shown as it is while the editor waits.)
void CharacterTyped(benchmark::State& state) {
  const int fd = memfd_create("terminal", 0);
  double written = 0, least = 0;
  for (auto _ : state) {
    int keys[2];
    if (pipe(keys) != 0 || write(keys[1], "3", 1) != 1) {
      state.SkipWithError("no pipe");
      break;
    }
    close(keys[1]);
    TerminalConsole(keys[0], fd);
    SetStreamKinds(true, true, false);
    DrawMenu();
    ShowCursor(true, false);
    DrawScreen();
    const ConsoleState before = ScreenModel();
    std::string entry;
    const off_t start = Written(fd);
    const double startTime = Now();
    EditLine(entry);
    ShowCursor(true, false);
    DrawScreen();
    state.SetIterationTime(Now() - startTime);
    written = static_cast<double>(Written(fd) - start);
    least = LeastBytes(before, ScreenModel()) - 1;  // the terminal's cursor already stands there
    close(keys[0]);
    lseek(fd, 0, SEEK_SET);
  }
  SetCounters(state, written, least);
  close(fd);
}
BENCHMARK(CharacterTyped)->UseManualTime();

void WindowScroll(benchmark::State& state) {
  const int fd = memfd_create("terminal", 0);
  double written = 0;
  for (auto _ : state) {
    TerminalConsole(0, fd);
    for (int row = 1; row <= kWindowRows; ++row) {
      Locate(row, 1, CodePlace{});
      PrintText("riga " + std::to_string(row), false, CodePlace{});
    }
    DrawScreen();
    const off_t start = Written(fd);
    const double startTime = Now();
    AdvanceLineOnScreenAndStream();
    PrintText("ultima", false, CodePlace{});
    DrawScreen();
    state.SetIterationTime(Now() - startTime);
    written = static_cast<double>(Written(fd) - start);
    lseek(fd, 0, SEEK_SET);
  }
  // A scroll by the region: a placement on row 24 and a line feed; then the new text.
  SetCounters(state, written, 1 + 1 + 6);
  close(fd);
}
BENCHMARK(WindowScroll)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
