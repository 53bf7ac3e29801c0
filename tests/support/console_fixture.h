// A console for in-process tests: the keys come from a pipe that holds the
// given bytes and then ends, as a redirected standard input; the output goes
// to a second pipe that the test can drain.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "console/code_place.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/prompted_input.h"
#include "console/run_time_error.h"
#include "console/screen.h"
#include "console/stream_io.h"

// The console's statements as a test calls them: a test's statement is no
// place in the program's code, so it names none, and an error that it raises
// carries the location 0000:0000.
inline constexpr CodePlace kTestPlace{};
inline void ClearScreen() { ClearScreen(kTestPlace); }
inline void Locate(int row, int column) { Locate(row, column, kTestPlace); }
inline void PrintText(std::string_view text, bool endLine) { PrintText(text, endLine, kTestPlace); }
inline void PrintNumber(float value, bool endLine) { PrintNumber(value, endLine, kTestPlace); }
inline void PromptedInput(std::string_view prompt, std::string& target) {
  PromptedInput(prompt, target, kTestPlace);
}
inline void PromptedInput(std::string_view prompt, float& target) {
  PromptedInput(prompt, target, kTestPlace);
}
inline unsigned char WaitKey() { return WaitKey(kTestPlace); }

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartWithKeys(""); }

  void TearDown() override {
    FlushQuietly();
    CloseStreams();
  }

  // Starts the console afresh with `keys` as the whole of its input.
  void StartWithKeys(std::string_view keys) {
    // Output a former console left queued is not this test's.
    FlushQuietly();
    CloseStreams();
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(write(input[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(input[1]);
    ASSERT_EQ(fcntl(output[0], F_SETFL, O_NONBLOCK), 0);
    inputFd_ = input[0];
    outputFd_ = output[1];
    drainFd_ = output[0];
    ResetConsole(inputFd_, outputFd_);
  }

  // Everything written to the output stream so far.
  std::string Output() {
    FlushOutput();
    std::string bytes;
    char chunk[4096];
    for (;;) {
      const ssize_t got = read(drainFd_, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

  // Row `row` (1 to 25) of the screen, all 80 cells.
  static std::string Row(int row) {
    return std::string(reinterpret_cast<const char*>(ScreenModel().cells[row - 1]), kScreenColumns);
  }

  // The same without its trailing blanks.
  static std::string RowText(int row) {
    std::string text = Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // `count` cells read along the rows from `row`, `column`, as characters are written.
  static std::string Cells(int row, int column, std::size_t count) {
    std::string text;
    std::size_t cell = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
    for (std::size_t i = 0; i < count; ++i, ++cell) {
      text += static_cast<char>(ScreenModel().cells[cell / kScreenColumns][cell % kScreenColumns]);
    }
    return text;
  }

  static std::string Blanks(std::size_t count) { return std::string(count, ' '); }

 private:
  static void FlushQuietly() {
    try {
      FlushOutput();
    } catch (const RunTimeError&) {
    }
  }

  void CloseStreams() {
    for (int* fd : {&inputFd_, &outputFd_, &drainFd_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  int inputFd_ = -1;
  int outputFd_ = -1;
  int drainFd_ = -1;
};
