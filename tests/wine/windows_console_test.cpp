// The Windows program in wine's console, in tmux: the screen drawn through
// the console's virtual-terminal processing, the keys read as the console's
// key events, the interrupt, and the console's modes, code pages and cursor
// as they were found once the program has ended.
//
// Wine's console passes the program's sequences on to its terminal but
// counts their bytes as columns, and breaks a line where it believes the
// terminal's last column is: the pane is made far wider than the program's
// 80 columns, which it draws at the top left, so that no line is broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/tmux.h"
#include "wine/wine_support.h"

namespace {

using support::Screen;
using support::Tmux;

constexpr int kPaneColumns = 1000;

// xterm's Home: tmux sends its own form of the key, which wine does not know.
const std::string kXtermHome = "\x1b[H";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WindowsConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string missing = wine::Missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::string why;
    ASSERT_TRUE(wine::Prepare(&why)) << why;
    dir_ = testing::TempDir() + "rurovi-wine-console-" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    report_ = dir_ + "/console-report";
    std::filesystem::remove(report_);
    const std::string script = dir_ + "/run-under-wine";
    {
      std::ofstream out(script);
      // Wine leaves the terminal's interrupt character on, so that Ctrl+C
      // sends SIGINT to the terminal's foreground process group: wine runs
      // as a job of its own, as a shell runs it, and the signal reaches
      // only wine, which hands it to the program as a control event.
      out << "#!/bin/sh\nexec '" << JOB_SHELL << "' /bin/sh -c \"exec env " << wine::ShellEnvironment()
          << " wine '" << wine::ConsoleWrapper() << "' '" << wine::WindowsPath(report_) << "' '"
          << RUROVI_WINDOWS_EXE << "'\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ASSERT_TRUE(tmux_.Start(script, kPaneColumns, 25)) << tmux_.Error();
  }

  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool Row(int row, const std::string& text) {
    Screen last;
    const bool seen = tmux_.WaitForRow(row, text, Tmux::kWait, &last);
    if (!seen) ADD_FAILURE() << "row " << row << " never showed \"" << text << "\"; the screen:\n" << last;
    return seen;
  }

  Tmux tmux_;
  std::string dir_;
  std::string report_;
};

TEST_F(WindowsConsole, MenuCalculationFunctionKeyRowInterruptAndTheConsoleGivenBack) {
  // The main menu, with the cursor after its prompt.
  ASSERT_TRUE(Row(1, " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA"));
  EXPECT_TRUE(Row(2, "                     Calcolo spire in aria - Vr.1.0"));
  EXPECT_TRUE(Row(9, "         <-3->  RUROVI CORTE A 1 O PIU` STRATI"));
  ASSERT_TRUE(Row(14, "QUALE <1,2,3,0> ?"));
  EXPECT_TRUE(tmux_.WaitFor([](const Screen& s) {
    return s.cursor == support::Cursor{14, 19, true};
  })) << tmux_.Capture();

  // A short coil, each value edited: 00, Home, Ins, 1 gives 100; 2, 7,
  // Backspace, Tab gives 2 and blanks; 9, 1, Left, Left, Del gives 1.
  tmux_.SendKeys({"3", "Enter"});
  ASSERT_TRUE(Row(1, " Valore induttanza in micro Henry (> 20uH) ?"));
  tmux_.SendKeys({"0", "0"});
  tmux_.SendText(kXtermHome);
  tmux_.SendKeys({"IC", "1", "Enter"});
  ASSERT_TRUE(Row(1, " Valore induttanza in micro Henry (> 20uH) ? 100"));
  tmux_.SendKeys({"2", "7", "BSpace", "Tab", "Enter"});
  ASSERT_TRUE(Row(2, " Valore diametro supporto in cm (max 3 l) ? 2"));
  tmux_.SendKeys({"9", "1", "Left", "Left", "DC", "Enter"});
  ASSERT_TRUE(Row(3, " Lunghezza desiderata (max  2  cm)? 1"));
  tmux_.SendKeys({"0", ".", "5", "Enter"});
  EXPECT_TRUE(Row(6, " Numero di spire totali  69"));
  EXPECT_TRUE(Row(7, " Lunghezza consigliata  10  mm"));
  EXPECT_TRUE(Row(8, " Numero  3  strati da  20  spire + le restanti."));
  ASSERT_TRUE(Row(20, "         ENTER X CONTINUARE"));

  // The function-key row: Ctrl+T shows it on row 25 and hides it again.
  tmux_.SendKeys({"x"});
  ASSERT_TRUE(Row(14, "QUALE <1,2,3,0> ?"));
  tmux_.SendKeys({"C-t"});
  EXPECT_TRUE(Row(25, "1       2       3       4       5       6       7       8       9       10"));
  // Switched off again, it is gone from the next screen, which a clear
  // would draw it on. (Wine's console now and then leaves a cell of a row
  // that is only blanked on its terminal; a cleared screen is drawn whole.)
  tmux_.SendKeys({"C-t"});
  tmux_.SendKeys({"3", "Enter"});
  ASSERT_TRUE(Row(1, " Valore induttanza in micro Henry (> 20uH) ?"));
  EXPECT_TRUE(Row(25, ""));
  // Wine's console takes a Ctrl+C from its terminal as a control event,
  // which would overtake the keys typed just before it: it is typed once
  // they are shown.
  tmux_.SendKeys({"1", "2"});
  ASSERT_TRUE(Row(1, " Valore induttanza in micro Henry (> 20uH) ? 12"));
  tmux_.SendKeys({"C-c"});
  EXPECT_TRUE(Row(1, " Valore induttanza in micro Henry (> 20uH) ? 12*Interruzione*"));
  ASSERT_TRUE(Row(2, "Premere un tasto per tornare al sistema"));
  const std::optional<int> status = tmux_.PressUntilExit("y");
  ASSERT_TRUE(status.has_value()) << tmux_.Capture();
  EXPECT_EQ(*status, 130);

  // The console as it was found: its modes, code pages and cursor.
  const std::string report = ReadAll(report_);
  const std::size_t before = report.find("before: ");
  const std::size_t after = report.find("\nafter: ");
  const std::size_t end = report.find("\nstatus: ");
  ASSERT_TRUE(before != std::string::npos && after != std::string::npos && end != std::string::npos)
      << report;
  EXPECT_EQ(report.substr(after + 8, end - after - 8), report.substr(before + 8, after - before - 8))
      << report;
  EXPECT_NE(report.find("status: 130"), std::string::npos) << report;
}

// The choice 0 ends the program with status 0 and gives the console back.
TEST_F(WindowsConsole, ChoiceZeroGivesTheConsoleBack) {
  ASSERT_TRUE(Row(14, "QUALE <1,2,3,0> ?"));
  tmux_.SendKeys({"0", "Enter"});
  const std::optional<int> status = tmux_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << tmux_.Capture();
  EXPECT_EQ(*status, 0);
  const std::string report = ReadAll(report_);
  const std::size_t after = report.find("\nafter: ");
  const std::size_t end = report.find("\nstatus: ");
  ASSERT_TRUE(after != std::string::npos && end != std::string::npos) << report;
  EXPECT_EQ(report.substr(after + 8, end - after - 8), report.substr(8, after - 8)) << report;
}

}  // namespace
