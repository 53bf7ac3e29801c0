// Bytes written to a terminal: a full main-menu draw, one character typed at
// the end of an entry, and a scroll of the text window, each against the
// least that the change needs: its printable characters plus one cursor
// placement for each run of cells, counted as the cheapest placement there
// is, one byte (a carriage return or a line feed).
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "coils/menus.h"
#include "console/console_session.h"
#include "console/console_state.h"
#include "console/renderer.h"
#include "console/screen.h"

namespace {

int OpenSink() { return memfd_create("terminal", 0); }

off_t Written(int fd) { return lseek(fd, 0, SEEK_CUR); }

// A console drawing on a terminal whose output lands in `fd`.
void TerminalConsole(int fd) {
  ResetConsole(0, fd);
  streams.outputIsTerminal = true;
}

void DrawMenu() {
  DrawMainMenu();
  WriteCharacters("QUALE <1,2,3,0> ? ");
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

void MainMenuDraw(benchmark::State& state) {
  const int fd = OpenSink();
  double written = 0, least = 0;
  for (auto _ : state) {
    TerminalConsole(fd);
    DrawScreen();  // the terminal as the program finds it, already cleared
    const ConsoleState blank = console;
    const off_t start = Written(fd);
    DrawMenu();
    DrawScreen();
    written = static_cast<double>(Written(fd) - start);
    least = LeastBytes(blank, console) + 4;  // and one clear of the screen, ESC [ 2 J
  }
  state.counters["bytes"] = written;
  state.counters["least"] = least;
  state.counters["ratio"] = written / least;
  close(fd);
}
BENCHMARK(MainMenuDraw);

void CharacterTyped(benchmark::State& state) {
  const int fd = OpenSink();
  double written = 0, least = 0;
  for (auto _ : state) {
    TerminalConsole(fd);
    DrawMenu();
    WriteCharacters("12");
    ShowCursor(true, false);
    DrawScreen();
    const ConsoleState before = console;
    const off_t start = Written(fd);
    WriteCharacter('3');
    DrawScreen();
    written = static_cast<double>(Written(fd) - start);
    least = LeastBytes(before, console) - 1;  // the terminal's cursor already stands there
  }
  state.counters["bytes"] = written;
  state.counters["least"] = least;
  state.counters["ratio"] = written / least;
  close(fd);
}
BENCHMARK(CharacterTyped);

void WindowScroll(benchmark::State& state) {
  const int fd = OpenSink();
  double written = 0, least = 0;
  for (auto _ : state) {
    TerminalConsole(fd);
    for (int row = 1; row <= kWindowRows; ++row) {
      Locate(row, 1);
      PrintText("riga " + std::to_string(row), false);
    }
    DrawScreen();
    const off_t start = Written(fd);
    LineAdvance();
    PrintText("ultima", false);
    DrawScreen();
    written = static_cast<double>(Written(fd) - start);
    // A scroll by the region: a placement on row 24 and a line feed; then the new text.
    least = 1 + 1 + 6;
  }
  state.counters["bytes"] = written;
  state.counters["least"] = least;
  state.counters["ratio"] = written / least;
  close(fd);
}
BENCHMARK(WindowScroll);

}  // namespace

BENCHMARK_MAIN();
