// The bytes written to a terminal, read back through an interpreter of the
// sequences the renderer uses: after every draw the interpreted screen, the
// cursor, its shape and the bells are those of the screen model; after the
// end the scrolling region is reset and the cursor visible.
#include "console/renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "console/code_page.h"
#include "console/console_session.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/utf8.h"
#include "support/console_fixture.h"
#include "support/terminal_interpreter.h"

namespace {

using support::TerminalInterpreter;

// The code point of a cell's byte as the terminal shows it.
char32_t GlyphOf(unsigned char code) {
  const std::string_view text = GlyphUtf8(code);
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size()).codePoint;
}

class RendererBytes : public ConsoleFixture {
 protected:
  void TearDown() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    ConsoleFixture::TearDown();
  }

  // A console on `keys` whose screen is drawn on a terminal of the given size.
  void OnTerminal(int rows, int columns, const std::string& keys = "") {
    StartWithKeys(keys);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave_, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &raw), 0);
    ASSERT_EQ(fcntl(master_, F_SETFL, O_NONBLOCK), 0);
    terminal_ = TerminalInterpreter(rows, columns);
    ResetStreams(StreamState().inputFd, slave_);
    SetStreamKinds(false, true, false);
    TakeTerminalOutput();
  }

  // Reads what the terminal got into the interpreter.
  void Drain() {
    char chunk[4096];
    for (;;) {
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got <= 0) break;
      terminal_.Feed(std::string_view(chunk, static_cast<std::size_t>(got)));
      written_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  void Draw() {
    bells_ += PendingScreenChanges().bells;
    DrawScreen();
    Drain();
    ExpectShowsModel(ScreenModel().cursorShown);
  }

  // A draw of the line editor's last state: a redirected input that has
  // ended is never waited for, so the editor has not drawn it.
  void DrawWithCursor() {
    ShowCursor(true, ScreenModel().insertCursor);
    Draw();
  }

  // The interpreted terminal against the model: every cell it has room for,
  // the cursor (clamped to the terminal), its shape, the bells.
  void ExpectShowsModel(bool cursorShown) {
    EXPECT_EQ(terminal_.Faults(), std::vector<std::string>{});
    const int rows = std::min(terminal_.Rows(), kScreenRows);
    const int columns = std::min(terminal_.Columns(), kScreenColumns);
    for (int row = 1; row <= rows; ++row) {
      std::string wrong;
      for (int column = 1; column <= columns; ++column) {
        const unsigned char code = ScreenModel().cells[row - 1][column - 1];
        if (terminal_.Cell(row, column) != GlyphOf(code)) {
          wrong += ' ';
          wrong += std::to_string(column);
        }
      }
      EXPECT_EQ(wrong, "") << "row " << row << " differs at columns";
    }
    EXPECT_EQ(terminal_.CursorVisible(), cursorShown);
    if (cursorShown) {
      const int row = std::min(ScreenModel().cursorRow, terminal_.Rows());
      const int column = std::min(std::min(ScreenModel().cursorColumn, kScreenColumns), terminal_.Columns());
      EXPECT_EQ(terminal_.CursorRow(), row);
      EXPECT_EQ(terminal_.CursorColumn(), column);
      EXPECT_EQ(terminal_.CursorShape(), ScreenModel().insertCursor ? 1 : 3)
          << "block in insert mode, else underline";
    }
    EXPECT_EQ(terminal_.Bells(), bells_);
  }

  // The end of the program: the terminal handed back.
  void ExpectGivenBack() {
    StopConsole(0, false);
    Drain();
    EXPECT_EQ(terminal_.Faults(), std::vector<std::string>{});
    EXPECT_EQ(terminal_.RegionTop(), 1);
    EXPECT_EQ(terminal_.RegionBottom(), terminal_.Rows());
    EXPECT_TRUE(terminal_.CursorVisible());
    EXPECT_EQ(terminal_.CursorShape(), 0);
  }

  TerminalInterpreter terminal_{kScreenRows, kScreenColumns};
  std::string written_;  // every byte the terminal got
  int bells_ = 0;
  int master_ = -1;
  int slave_ = -1;
};

// Lines that tell their rows apart, so that a row drawn in the wrong place shows.
void PrintLines(int from, int count) {
  for (int line = from; line < from + count; ++line) PrintText("line " + std::to_string(line), true);
}

TEST_F(RendererBytes, EveryDrawShowsTheModel) {
  OnTerminal(kScreenRows, kScreenColumns);
  Draw();
  PrintText(" CALCOLO NUMERO SPIRE", true);
  Locate(5, 10);
  PrintText("<-1->  RUROVI A UNO STRATO ", true);
  Draw();
  // Scrolls of the text window between draws, one at a time and many at once.
  PrintLines(1, 30);
  Draw();
  PrintLines(31, 1);
  Draw();
  PrintLines(32, 7);
  Draw();
  // The code page's glyphs, a full row, and text on row 25.
  WriteOnScreenAndStream("\x85 \x01\x7f\xc9\xcd\xbb");
  Draw();
  Locate(3, 1);
  PrintText(std::string(80, '#'), false);
  Draw();
  SetFunctionKeyRow(true);
  Draw();
  // The cursor: underline, block, hidden, and at the bottom right corner.
  Locate(10, 40);
  ShowCursor(true, false);
  Draw();
  ShowCursor(true, true);
  Draw();
  SetCursor(24, 81);
  Draw();
  ShowCursor(false, false);
  Draw();
  // Bells: each beep its own.
  Beep();
  Draw();
  Beep();
  Beep();
  Beep();
  Draw();
  // A clear, then text again.
  ClearScreen();
  PrintLines(1, 3);
  Draw();
  SetFunctionKeyRow(false);
  Draw();
  ExpectGivenBack();
}

// On a terminal smaller than the screen only its part of the screen is
// drawn, and the cursor is kept inside it.
TEST_F(RendererBytes, ASmallTerminalShowsItsPart) {
  OnTerminal(20, 60);
  PrintText(std::string(75, 'w'), true);
  PrintLines(1, 30);
  Draw();
  Locate(24, 70);
  ShowCursor(true, false);
  Draw();
  Locate(12, 70);
  Draw();
  Locate(12, 5);
  Draw();
  ExpectGivenBack();
}

// Five beeping keys that arrive together ring five bells.
TEST_F(RendererBytes, EachBeepingKeyRings) {
  OnTerminal(kScreenRows, kScreenColumns, "\a\a\a\a\a");
  std::string entry;
  EXPECT_EQ(EditLine(entry), LineEnd::EndOfInput);
  EXPECT_EQ(PendingScreenChanges().bells, 5);
  DrawWithCursor();
  EXPECT_EQ(terminal_.Bells(), 5);
}

// The entry follows the text window when it scrolls: after a Tab across the
// end of row 24 the next character lands on row 24, not on row 25.
TEST_F(RendererBytes, TheEntryFollowsAScroll) {
  OnTerminal(kScreenRows, kScreenColumns, "ab\tx");
  Locate(24, 75);
  std::string entry;
  EXPECT_EQ(EditLine(entry), LineEnd::EndOfInput);
  EXPECT_EQ(entry, "ab      x");
  EXPECT_EQ(Cells(23, 75, 10), "ab      x ");
  EXPECT_EQ(RowText(25), "");
  EXPECT_EQ(ScreenModel().cursorRow, 24);
  EXPECT_EQ(ScreenModel().cursorColumn, 4);
  DrawWithCursor();
}

// The cursor's shape follows the insert mode even when a key that switches
// insert mode off types nothing: Right at the end of a full entry beeps, and
// the editor then waits with the underline of overwrite mode. The keys come
// through a pipe that stays open until the editor has drawn its wait.
TEST_F(RendererBytes, TheCursorShapeFollowsARefusedRight) {
  OnTerminal(kScreenRows, kScreenColumns);
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const std::string typed = std::string(255, 'a') + "\x12\x1c";  // Ctrl+R (insert on), Ctrl+\ (Right)
  ASSERT_EQ(write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const Streams shown = StreamState();
  ResetStreams(keys[0], shown.outputFd);
  SetStreamKinds(shown.inputIsTerminal, shown.outputIsTerminal, shown.terminalEchoes);
  // Ends the input once the editor has drawn the screen it waits on.
  std::thread ender([&] {
    pollfd drawn{master_, POLLIN, 0};
    poll(&drawn, 1, 30000);
    close(keys[1]);
  });
  std::string entry;
  const LineEnd end = EditLine(entry);
  ender.join();
  close(keys[0]);
  EXPECT_EQ(end, LineEnd::EndOfInput);
  EXPECT_EQ(entry.size(), 255u);
  Drain();
  EXPECT_EQ(terminal_.Bells(), 1);
  EXPECT_TRUE(terminal_.CursorVisible());
  EXPECT_EQ(terminal_.CursorShape(), 3) << "the underline of overwrite mode";
}

// A cursor move of one or two cells along a row is written as the cells it
// passes over, which cost fewer bytes; and the last frame does not hide the
// cursor that the end shows again at once.
TEST_F(RendererBytes, NoNeedlessSequences) {
  OnTerminal(kScreenRows, kScreenColumns);
  PrintText(" A", false);
  Locate(3, 1);
  WriteOnScreenAndStream("Q? ");
  ShowCursor(true, false);
  Draw();
  EXPECT_EQ(written_.find("\x1b[2G"), std::string::npos) << "a move to column 2 for one blank";
  EXPECT_EQ(written_.find("\x1b[4G"), std::string::npos) << "a move past the prompt's last blank";
  written_.clear();
  ShowCursor(false, false);
  ExpectGivenBack();
  EXPECT_EQ(written_.find("\x1b[?25l"), std::string::npos) << "the cursor hidden just before it is shown";
}

}  // namespace
