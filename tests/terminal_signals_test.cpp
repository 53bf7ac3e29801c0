// rurovi on terminals of several kinds and under signals sent from outside:
// the keys decode the same whatever TERM says, and every end gives the
// terminal back as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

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
  explicit Wrapper(const std::string& term, bool asJob = false) {
    char pattern[] = "/tmp/rurovi-wrapper-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream script(dir_ + "/rurovi.sh");
    script << "#!/bin/sh\ncd '" << dir_ << "' || exit 1\n";
    if (asJob) {
      script << "TERM='" << term << "' exec '" << JOB_SHELL << "' '" << support::RuroviBinary() << "'\n";
    } else {
      script << "echo $$ > pid\nTERM='" << term << "' exec '" << support::RuroviBinary() << "'\n";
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

bool WaitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + Tmux::kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::ifstream(path).good()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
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
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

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
  std::ofstream(wrapper.File("resume")).put('\n');
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 12"));
  tmux.SendKeys({"3"});
  ASSERT_TRUE(Shows(tmux, 14, kPrompt + " 123"));
  EXPECT_NE(SettingsOf(wrapper.Tty()), tmux.SettingsBefore());  // raw mode again
  tmux.SendKeys({"BSpace", "BSpace", "BSpace", "0", "Enter"});
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(0));
  EXPECT_EQ(tmux.SettingsAfter(), tmux.SettingsBefore());
}

}  // namespace
