// rurovi on terminals of several kinds and under signals sent from outside:
// the keys decode the same whatever TERM says, and every end gives the
// terminal back as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/process.h"
#include "support/tmux.h"

namespace {

using namespace std::chrono_literals;
using support::Screen;
using support::Tmux;

const std::string kPrompt = "QUALE <1,2,3,0> ?";

// A wrapper that runs rurovi with TERM set and records its process id; or,
// as a job of the job-control shell, which also records the terminal's name.
class Wrapper {
 public:
  // `launcher` runs rurovi (a program given its path; for a job, the job
  // shell's options), `redirect` is added to the command line.
  explicit Wrapper(const std::string& term, bool asJob = false, const std::string& launcher = "",
                   const std::string& redirect = "") {
    char pattern[] = "/tmp/rurovi-wrapper-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream script(dir_ + "/rurovi.sh");
    script << "#!/bin/sh\ncd '" << dir_ << "' || exit 1\n";
    if (asJob) {
      script << "TERM='" << term << "' exec " << support::ShellCommand(support::BuiltProgram(JOB_SHELL))
             << " " << launcher << " " << support::ShellCommand(support::RuroviCommand()) << "\n";
    } else {
      script << "echo $$ > pid\nTERM='" << term << "' exec " << launcher << " "
             << support::ShellCommand(support::RuroviCommand()) << " " << redirect << "\n";
    }
    script.close();
    chmod((dir_ + "/rurovi.sh").c_str(), 0755);
  }
  ~Wrapper() { std::filesystem::remove_all(dir_); }
  std::string Path() const { return dir_ + "/rurovi.sh"; }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  pid_t Pid() const {
    std::ifstream in(File("pid"));
    pid_t pid = 0;
    in >> pid;
    return pid;
  }
  std::string Tty() const {
    std::ifstream in(File("tty"));
    std::string name;
    in >> name;
    return name;
  }

 private:
  std::string dir_;
};

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + Tmux::kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

bool WaitForFile(const std::string& path) {
  return WaitUntil([&] { return std::ifstream(path).good(); });
}

// Writes a file for the job shell under its final name at once.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path + ".part") << text;
  std::rename((path + ".part").c_str(), path.c_str());
}

// The state letter of a process: R running, S sleeping, T stopped, ...
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// `stty -g` of a terminal, read from outside the program.
std::string SettingsOf(const std::string& tty) {
  const std::string command = "stty -g < '" + tty + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string settings;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) settings += buffer;
  pclose(pipe);
  return settings;
}

bool Shows(Tmux& tmux, int row, const std::string& text) {
  Screen last;
  const bool shown = tmux.WaitForRow(row, text, Tmux::kWait, &last);
  EXPECT_TRUE(shown) << last;
  return shown;
}

// Starts the wrapped program and waits for the main menu's prompt.
bool StartsAtTheMenu(const Wrapper& wrapper, Tmux& tmux) {
  const bool started = tmux.Start(wrapper.Path());
  EXPECT_TRUE(started) << tmux.Error();
  return started && Shows(tmux, 14, kPrompt);
}

// "0" at the main menu ends the program with 0 and the terminal as it was.
void EndsAtTheMenu(Tmux& tmux) {
  tmux.SendKeys({"0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// Waits until the program has the terminal in raw mode again after a stop.
bool TakesRawModeAgain(const Wrapper& wrapper, const Tmux& tmux) {
  const bool raw = WaitUntil([&] { return SettingsOf(wrapper.Tty()) != tmux.SettingsBefore(); });
  EXPECT_TRUE(raw) << "raw mode is not taken again";
  return raw;
}

// Stops the job by SIGTSTP and checks that the terminal is given back.
bool StopsAndGivesBack(const Wrapper& wrapper, Tmux& tmux) {
  if (kill(wrapper.Pid(), SIGTSTP) != 0) return false;
  const bool stopped = WaitForFile(wrapper.File("stopped"));
  EXPECT_TRUE(stopped) << "the program did not stop";
  if (!stopped) return false;
  EXPECT_EQ(SettingsOf(wrapper.Tty()), tmux.SettingsBefore());
  const Screen screen = tmux.Capture();
  EXPECT_TRUE(screen.cursor.visible) << screen;
  return true;
}

// A stop, and the shell's fg: the terminal given back, then raw mode again.
bool StopsAndGoesOn(const Wrapper& wrapper, Tmux& tmux) {
  if (!StopsAndGivesBack(wrapper, tmux)) return false;
  WriteFile(wrapper.File("resume"), "fg\n");
  return TakesRawModeAgain(wrapper, tmux);
}

// The multilayer inputs whose layer loop runs longest, all but the last Enter.
bool TypeLongCalculation(Tmux& tmux) {
  tmux.SendKeys({"2", "Enter"});
  if (!Shows(tmux, 1, " Valore induttanza in micro Henry (> 20uH) ?")) return false;
  tmux.SendKeys({"1E20", "Enter", "1", "Enter", "0.1", "Enter", "1"});
  Screen last;
  const bool typed = tmux.WaitForText(" Diametro del filo smaltato in mm ? 1", Tmux::kWait, &last);
  EXPECT_TRUE(typed) << last;
  return typed;
}

// The keys of an xterm-like terminal decode the same under every TERM that
// tmux and its users set: the editing keys change the entry as they should.
class TerminalKind : public testing::TestWithParam<const char*> {};

TEST_P(TerminalKind, EditingKeysWork) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper(GetParam());
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  // abc, xabc (insert), xab (Del after End, Left), xyb (word left, Right,
  // overwrite), xb (Backspace); F1 does nothing.
  tmux.SendKeys({"abc", "Home", "IC", "x", "End", "Left", "DC", "C-Left", "Right", "y", "BSpace", "F1"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " xb"));
  EXPECT_EQ(tmux.Capture().cursor.column, 19 + 1);
  // Esc alone: a key sent right after it would read as Alt with that key.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  tmux.SendKeys({"0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalKind,
                         testing::Values("xterm-256color", "screen-256color", "tmux-256color"));

// With TERM dumb the terminal gets the plain stream: no escape sequences,
// so the menu's rows follow one another from where the terminal's cursor was.
TEST(DumbTerminal, GetsThePlainStream) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("dumb");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  Screen last;
  ASSERT_TRUE(tmux.WaitForText(kPrompt, Tmux::kWait, &last)) << last;
  // Locate writes nothing: the menu entries are not indented to column 10.
  EXPECT_TRUE(last.Contains("<-1->  RUROVI A UNO STRATO")) << last;
  EXPECT_FALSE(last.Contains("         <-1->")) << last;
  tmux.SendKeys({"0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// SIGTERM, SIGHUP, SIGINT and SIGQUIT from outside end the program with
// 128 + the signal's number, the terminal's settings and cursor given back.
class EndSignal : public testing::TestWithParam<int> {};

TEST_P(EndSignal, GivesTheTerminalBack) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  tmux.SendKeys({"2", "Enter", "12", "IC"});  // a prompt typed at, in insert mode
  ASSERT_TRUE(Shows(tmux, 1, " Valore induttanza in micro Henry (> 20uH) ? 12"));
  ASSERT_GT(wrapper.Pid(), 0);
  ASSERT_EQ(kill(wrapper.Pid(), GetParam()), 0);
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(128 + GetParam()));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
  const Screen after = tmux.Capture();
  EXPECT_TRUE(after.cursor.visible) << after;
  EXPECT_EQ(after.Row(1), " Valore induttanza in micro Henry (> 20uH) ? 12") << after;
  // The shell's prompt starts on a fresh line below the program's last row.
  EXPECT_EQ(after.cursor.row, 2) << after;
  EXPECT_EQ(after.cursor.column, 1) << after;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

// An end signal during the key wait after an error report ends the program
// as the signal says, not as the report would have.
TEST(EndSignalAfterReport, EndsWithTheSignalsStatus) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  tmux.SendKeys({"2", "Enter", "1", "Enter", "3E38", "Enter"});
  Screen last;
  ASSERT_TRUE(tmux.WaitForText("Premere un tasto per tornare al sistema", Tmux::kWait, &last)) << last;
  ASSERT_EQ(kill(wrapper.Pid(), SIGTERM), 0);
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(128 + SIGTERM));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// SIGTSTP gives the terminal back; SIGCONT takes raw mode again and draws the
// whole screen anew; the prompt goes on with what was typed.
TEST(StopSignal, ContinueRedrawsAndGoesOn) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  tmux.SendKeys({"12"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  ASSERT_EQ(kill(wrapper.Pid(), SIGTSTP), 0);
  std::this_thread::sleep_for(200ms);
  tmux.SendKeys({"C-l"});  // the pane is cleared while the program is away
  ASSERT_EQ(kill(wrapper.Pid(), SIGCONT), 0);
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  ASSERT_TRUE(Shows(tmux, 1, " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA"));
  tmux.SendKeys({"BSpace", "BSpace", "0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// As a job of a job-control shell the stop is real: while the program is
// stopped the terminal has its own settings and a visible cursor back, and
// the screen stays; when it goes on, raw mode and the prompt come back.
TEST(StopSignal, StopsWithTheTerminalGivenBack) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", true);
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  tmux.SendKeys({"12"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  ASSERT_GT(wrapper.Pid(), 0);
  ASSERT_EQ(kill(wrapper.Pid(), SIGTSTP), 0);
  ASSERT_TRUE(WaitForFile(wrapper.File("stopped")));
  EXPECT_EQ(SettingsOf(wrapper.Tty()), tmux.SettingsBefore());
  const Screen stopped = tmux.Capture();
  EXPECT_TRUE(stopped.cursor.visible) << stopped;
  EXPECT_EQ(stopped.Row(14), kPrompt + " 12") << stopped;
  WriteFile(wrapper.File("resume"), "fg\n");
  ASSERT_TRUE(TakesRawModeAgain(wrapper, tmux));
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  tmux.SendKeys({"3"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 123"));
  tmux.SendKeys({"BSpace", "BSpace", "BSpace", "0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// A stop that comes while a calculation runs is handled once it is done:
// the terminal is given back, and after the continue raw mode and the screen
// come back and keys are answered. (This calculation meets its overflow
// after half a second and the trap goes back to the main menu.)
TEST(StopSignal, DuringALongCalculation) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", true);
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  ASSERT_TRUE(TypeLongCalculation(tmux));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(StopsAndGoesOn(wrapper, tmux));
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  ASSERT_TRUE(Shows(tmux, 1, " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA"));
  EndsAtTheMenu(tmux);
}

// Stops that come right after keys, while they are read, decoded and drawn:
// every one gives the terminal back, and every continue takes it again with
// the entry as typed.
TEST(StopSignal, RightAfterKeys) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", true);
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  std::string typed;
  for (int round = 0; round < 4; ++round) {
    const std::string keys = round % 2 == 0 ? "ab" : "1";
    typed += keys;
    tmux.SendKeys({keys});
    ASSERT_TRUE(StopsAndGoesOn(wrapper, tmux));
    ASSERT_TRUE(Shows(tmux, 14, kPrompt + " " + typed));
  }
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  EndsAtTheMenu(tmux);
}

// bg and then fg: in the background the program leaves the terminal alone
// and is not stopped again; in the foreground it takes raw mode again.
TEST(StopSignal, BackgroundThenForeground) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", true);
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  tmux.SendKeys({"12"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  ASSERT_TRUE(StopsAndGivesBack(wrapper, tmux));
  WriteFile(wrapper.File("resume"), "bg\n");
  ASSERT_TRUE(WaitForFile(wrapper.File("background")));
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(wrapper.Pid()) == 'S'; }))
      << "state " << ProcessState(wrapper.Pid());
  EXPECT_EQ(SettingsOf(wrapper.Tty()), tmux.SettingsBefore());
  WriteFile(wrapper.File("fg"), "\n");
  ASSERT_TRUE(TakesRawModeAgain(wrapper, tmux));
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  tmux.SendKeys({"3"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 123"));
  tmux.SendKeys({"BSpace", "BSpace", "BSpace"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  EndsAtTheMenu(tmux);
}

// A resize while a calculation runs is handled before the next screen is
// drawn: the main menu that the trap goes back to is drawn for the new size.
TEST(ResizeSignal, DuringALongCalculation) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color");
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  ASSERT_TRUE(TypeLongCalculation(tmux));
  tmux.SendKeys({"Enter"});
  tmux.Resize(40, 25);
  Screen last;
  ASSERT_TRUE(tmux.WaitForRow(14, kPrompt, Tmux::kWait, &last)) << last;
  // Every row cut at column 40, nothing wrapped onto the next row.
  const std::vector<std::string> expected =
      support::RowsWith({{1, " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE"},
                         {2, "                     Calcolo spire in ar"},
                         {5, "         <-1->  RUROVI A UNO STRATO"},
                         {7, "         <-2->  RUROVI MULTISTRATO"},
                         {9, "         <-3->  RUROVI CORTE A 1 O PIU`"},
                         {11, "         <-0->  PER FINIRE"},
                         {14, kPrompt}});
  EXPECT_EQ(last.rows, expected) << last;
  EndsAtTheMenu(tmux);
}

// Resizes that come at every moment, while keys are read, decoded and drawn
// and while the program waits: the screen ends right for the last size and
// the program goes on answering keys.
TEST(ResizeSignal, WhileKeysAreDrawn) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color");
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  const pid_t pid = wrapper.Pid();
  ASSERT_GT(pid, 0);
  std::atomic<bool> stop{false};
  std::thread signals([&] {
    while (!stop) {
      kill(pid, SIGWINCH);
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int round = 0; round < 10; ++round) {
    tmux.SendKeys({"abcdefghij", "Home", "End", "BSpace"});
    if (round == 5) tmux.Resize(60, 20);
  }
  stop = true;
  signals.join();
  // The entry as typed; the terminal's 60 columns cut the screen's 80.
  std::string entry;
  for (int round = 0; round < 10; ++round) entry += "abcdefghi";
  const std::string line = kPrompt + " " + entry;
  Screen last;
  EXPECT_TRUE(tmux.WaitFor(
      [&](const Screen& screen) {
        return screen.Row(14) == line.substr(0, 60) && screen.Row(15) == line.substr(80, 60) &&
               screen.rows.size() == 20;
      },
      Tmux::kWait, &last))
      << last;
  EXPECT_EQ(last.Row(1), " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA") << last;
  tmux.Resize(80, 25);
  ASSERT_TRUE(Shows(tmux, 14, line.substr(0, 80)));
  tmux.SendKeys({"Escape"});  // alone: a key right after it would read as Alt with it
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  EndsAtTheMenu(tmux);
}

// A keyboard terminal whose screen is not drawn keeps its own line mode: it
// shows the typing and its erasing as they happen, and the program writes
// nothing more of the entry (TERM dumb).
TEST(LineModeTerminal, ShowsTypingOnADumbTerminal) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("dumb");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  Screen last;
  ASSERT_TRUE(tmux.WaitForText(kPrompt, Tmux::kWait, &last)) << last;
  tmux.SendKeys({"98"});
  ASSERT_TRUE(tmux.WaitForText(kPrompt + " 98", Tmux::kWait, &last)) << last;
  tmux.SendKeys({"BSpace"});
  ASSERT_TRUE(tmux.WaitFor([&](const Screen& screen) { return !screen.Contains(kPrompt + " 98"); },
                           Tmux::kWait, &last))
      << last;
  EXPECT_TRUE(last.Contains(kPrompt + " 9")) << last;
  tmux.SendKeys({"Enter"});
  // The menu follows on the next row, the entry shown once.
  ASSERT_TRUE(tmux.WaitFor(
      [&](const Screen& screen) {
        int prompts = 0;
        for (const std::string& row : screen.rows) prompts += row.rfind(kPrompt, 0) == 0 ? 1 : 0;
        return prompts == 2;
      },
      Tmux::kWait, &last))
      << last;
  int entryRow = 0;
  for (int row = 1; row <= static_cast<int>(last.rows.size()); ++row) {
    if (last.Row(row) == kPrompt + " 9") entryRow = row;
  }
  ASSERT_GT(entryRow, 0) << last;
  EXPECT_EQ(last.Row(entryRow + 1), " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA") << last;
  EndsAtTheMenu(tmux);
}

// With the output redirected and the keyboard a terminal, the terminal shows
// the typing, and the output gets each entry once.
TEST(LineModeTerminal, ShowsTypingWithTheOutputRedirected) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", false, "", "> out");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(WaitForFile(wrapper.File("out")));
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream in(wrapper.File("out"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(kPrompt) != std::string::npos;
  }));
  tmux.SendKeys({"12"});
  Screen last;
  ASSERT_TRUE(tmux.WaitForText("12", Tmux::kWait, &last)) << last;
  tmux.SendKeys({"Enter", "0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
  std::ifstream in(wrapper.File("out"));
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string first = kPrompt + " 12\r\n";
  EXPECT_NE(out.find(first), std::string::npos) << support::Visible(out);
  EXPECT_EQ(out.find(first), out.rfind(first)) << support::Visible(out);
  EXPECT_EQ(out.substr(out.size() - (kPrompt.size() + 4)), kPrompt + " 0\r\n") << support::Visible(out);
}

// A terminal left non-blocking by whoever ran the program is waited for, not
// taken for a device that is not ready.
TEST(NonBlockingTerminal, IsWaitedFor) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", false, support::ShellCommand(support::BuiltProgram(NONBLOCKING)));
  Tmux tmux;
  ASSERT_TRUE(StartsAtTheMenu(wrapper, tmux));
  tmux.SendKeys({"12"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  tmux.SendKeys({"BSpace", "BSpace", "0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

// Started in the background, as "rurovi &" starts it: the program leaves
// the terminal alone, neither its settings nor its screen, and is not
// stopped for trying; once the shell brings it to the foreground it takes
// raw mode and draws the menu.
TEST(StopSignal, StartedInTheBackground) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  Wrapper wrapper("xterm-256color", true, "--background");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  ASSERT_TRUE(WaitForFile(wrapper.File("background")));
  ASSERT_TRUE(WaitUntil([&] { return wrapper.Pid() > 0 && ProcessState(wrapper.Pid()) == 'S'; }))
      << "state " << ProcessState(wrapper.Pid());
  EXPECT_EQ(SettingsOf(wrapper.Tty()), tmux.SettingsBefore());
  const Screen away = tmux.Capture();
  EXPECT_FALSE(away.Contains(kPrompt)) << away;
  // The shell gives the running job the terminal and sends no SIGCONT: the
  // program takes the terminal by itself, and the keys typed at once are
  // all taken.
  WriteFile(wrapper.File("fg"), "\n");
  tmux.SendKeys({"12"});
  ASSERT_TRUE(TakesRawModeAgain(wrapper, tmux));
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  tmux.SendKeys({"BSpace", "BSpace"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  EndsAtTheMenu(tmux);
}

// An end signal for a program in the background, as "kill %1" sends it,
// started there or put there by a stop and bg: the program ends at once with
// 128 + the signal's number and touches neither the terminal's settings nor
// its screen, which are not the program's while it is away.
class EndSignalInTheBackground : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(EndSignalInTheBackground, EndsWithoutTouchingTheTerminal) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const auto [signalNumber, startedThere] = GetParam();
  Wrapper wrapper("xterm-256color", true, startedThere ? "--background" : "");
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  if (!startedThere) {
    ASSERT_TRUE(Shows(tmux, 14, kPrompt));
    ASSERT_TRUE(StopsAndGivesBack(wrapper, tmux));
    WriteFile(wrapper.File("resume"), "bg\n");
  }
  ASSERT_TRUE(WaitForFile(wrapper.File("background")));
  ASSERT_TRUE(WaitUntil([&] { return wrapper.Pid() > 0 && ProcessState(wrapper.Pid()) == 'S'; }))
      << "state " << ProcessState(wrapper.Pid());
  const Screen before = tmux.Capture();
  ASSERT_EQ(kill(wrapper.Pid(), signalNumber), 0);
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(128 + signalNumber));
  EXPECT_FALSE(std::ifstream(wrapper.File("stopped")).good()) << "stopped in the background";
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
  EXPECT_EQ(tmux.Capture().rows, before.rows);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalInTheBackground,
                         testing::Combine(testing::Values(SIGTERM, SIGHUP, SIGINT), testing::Bool()));

// Standard streams closed before the start, from a terminal: a missing input
// is reported as an input that cannot be read and ends the program at once
// with the terminal's settings as they were; a missing standard error changes
// nothing. No descriptor of the program's own takes a closed one's number.
class ClosedStream : public testing::TestWithParam<const char*> {};

TEST_P(ClosedStream, FromATerminal) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string redirect = GetParam();
  Wrapper wrapper("xterm-256color", false, "", redirect);
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(wrapper.Path())) << tmux.Error();
  const bool inputClosed = redirect.find("<&-") != std::string::npos;
  const bool outputClosed =
      redirect.find(">&-") != std::string::npos && redirect.find("2>&-") == std::string::npos;
  if (inputClosed || outputClosed) {
    EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(57));
    Screen last;
    EXPECT_TRUE(tmux.WaitForText("Errore di I/O su periferica nel riga", Tmux::kWait, &last)) << last;
    EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
    return;
  }
  ASSERT_TRUE(Shows(tmux, 14, kPrompt));
  EndsAtTheMenu(tmux);
}

INSTANTIATE_TEST_SUITE_P(Redirects, ClosedStream,
                         testing::Values("<&-", "2>&-", "<&- 2>&-", ">&-", "<&- >&-"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name;
                           for (const char* c = param.param; *c != '\0'; ++c) {
                             if (*c == '<') name += "In";
                             if (*c == '>' && (c == param.param || c[-1] != '2')) name += "Out";
                             if (*c == '2') name += "Err";
                           }
                           return name + "Closed";
                         });

}  // namespace
