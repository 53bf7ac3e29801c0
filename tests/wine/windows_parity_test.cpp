// The Windows program against the Linux one on redirected streams: scripted
// sessions, made by a seeded generator, each piped through both, must give
// the same bytes and the same exit status.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "wine/wine_support.h"

namespace {

constexpr int kSessions = 2400;
constexpr unsigned kSeed = 20261225;
constexpr int kThreads = 4;

// A generator of the answers that a script gives the calculator: mostly
// answers that lead through the menus and calculations, mixed with wrong
// entries, editing bytes and line ends of every kind; some sessions are cut
// short or interrupted with byte 3 anywhere.
class ScriptMaker {
 public:
  explicit ScriptMaker(unsigned seed) : random_(seed) {}

  std::string Session() {
    std::string script;
    // An overflow before the first calculation has read its inputs: the
    // error report, and its number as the status.
    if (Chance(4)) {
      Line(script, "2");
      Line(script, Number());
      Line(script, "3E38");
    }
    const int calculations = Pick(0, 4);
    for (int i = 0; i < calculations; ++i) Calculation(script);
    const int ending = Pick(0, 9);
    if (ending <= 4) {
      Line(script, "0");  // the choice that ends the program
    } else if (ending <= 6) {
      script.resize(static_cast<std::size_t>(Pick(0, static_cast<int>(script.size()))));  // cut anywhere
    } else if (ending == 7) {
      const auto at = static_cast<std::size_t>(Pick(0, static_cast<int>(script.size())));
      script.insert(at, 1, '\x03');
    } else if (ending == 8) {
      Line(script, Junk());
    }
    // else: the input ends at the main menu's prompt.
    return script;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  template <std::size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    return choices[static_cast<std::size_t>(Pick(0, static_cast<int>(N) - 1))];
  }

  void Line(std::string& script, const std::string& entry) {
    script += Edited(entry);
    static const char* const kEnds[] = {"\r", "\n", "\r\n", "\r\n", "\n"};
    script += OneOf(kEnds);
  }

  // An entry with editing bytes typed into it now and then; the entry that
  // results may differ from the one planned, which is as good a test.
  std::string Edited(const std::string& entry) {
    if (!Chance(25)) return entry;
    static const char* const kEdits[] = {
        "\x08",     // Backspace
        "\x1b",     // Esc: erase the entry
        "\t",       // Tab
        "\x02",     // word left
        "\x06",     // word right
        "\x0b",     // Home
        "\x0e",     // End
        "\x05",     // delete to the end
        "\x12",     // insert mode
        "\x1d",     // Left
        "\x1c",     // Right
        "\x14",     // the function-key row
        "\x07",     // a beep
        "\x0a",     // Ctrl+J
        "\x7f",     // typed as a character
        "\x85",     // a code-page character
        "\xe9\x82"  // two more
    };
    std::string edited = entry;
    const int edits = Pick(1, 4);
    for (int i = 0; i < edits; ++i) {
      const auto at = static_cast<std::size_t>(Pick(0, static_cast<int>(edited.size())));
      edited.insert(at, OneOf(kEdits));
    }
    if (Chance(5)) edited.insert(0, std::string(static_cast<std::size_t>(Pick(250, 300)), '7'));
    return edited;
  }

  std::string Junk() {
    static const char* const kJunk[] = {"",    "x",  "5",   "12", "\"2\"", " 2 ",    "2,1", "a b",
                                        "1.5", "-1", "&H2", "00", "\"",    "\"0\"x", "9",   "0 0"};
    return OneOf(kJunk);
  }

  std::string Number() {
    static const char* const kNumbers[] = {"100",   "2",    "0.5",  "1000", "1",    "3",    "10",  "1E3",
                                           ".26",   "0",    "-1",   "3E38", "1E40", "&H10", "&O7", "1 000",
                                           "1D2",   "12%",  "1.5&", "1,5",  "abc",  "",     "2.5", "0.1",
                                           "1E-30", "1E20", "-0.5", "7E-3", "5%",   "1e5",  "20",  "0.05"};
    if (Chance(30)) {
      // A value of a few random digits, an exponent now and then.
      std::string digits = std::to_string(Pick(1, 99999));
      if (Chance(50)) digits.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(digits.size()))), ".");
      if (Chance(15)) digits += "E" + std::to_string(Pick(-40, 40));
      return digits;
    }
    return OneOf(kNumbers);
  }

  void Values(std::string& script, int count) {
    for (int i = 0; i < count; ++i) {
      if (Chance(8)) Line(script, Junk());  // a wrong entry, asked again
      Line(script, Number());
    }
    // The continue prompt takes one byte.
    static const char* const kKeys[] = {"\r", "\n", "x", " ", "\x1b", "\x03", "0"};
    if (Chance(95)) script += OneOf(kKeys);
  }

  void Calculation(std::string& script) {
    const int kind = Pick(0, 9);
    if (kind <= 3) {
      Line(script, Chance(90) ? "1" : Junk());
      const int shape = Pick(0, 4);
      if (shape == 4) {
        Line(script, "0");  // back from the shape menu
        return;
      }
      Line(script, std::to_string(shape + 1 > 3 ? 3 : shape + 1));
      Values(script, shape + 1 == 3 ? 3 : 2);
      if (Chance(30)) Line(script, "0");  // back to the main menu
    } else if (kind <= 6) {
      Line(script, "2");
      Values(script, 4);
    } else {
      Line(script, "3");
      Values(script, 4);
    }
  }

  std::mt19937 random_;
};

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
  std::string failure;  // empty when the run ended normally
};

Outcome Through(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                const std::string& script, support::InputKind inputKind) {
  support::RunOptions options;
  options.input = script;
  options.inputKind = inputKind;
  options.environment = environment;
  options.timeout = std::chrono::milliseconds(60000);
  const support::RunResult result = support::Run(command, options);
  Outcome outcome;
  outcome.out = result.out;
  outcome.status = result.exitCode;
  if (!result.exited()) outcome.failure = "did not end normally";
  outcome.err = result.err;
  return outcome;
}

TEST(WindowsParity, ScriptedSessionsGiveTheLinuxBytesAndStatuses) {
  const std::string missing = wine::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string why;
  ASSERT_TRUE(wine::Prepare(&why)) << why;

  std::vector<std::string> scripts;
  ScriptMaker maker(kSeed);
  for (int i = 0; i < kSessions; ++i) scripts.push_back(maker.Session());

  std::atomic<int> next{0};
  std::atomic<int> differences{0};
  std::atomic<int> wineRestarts{0};
  std::mutex reportLock;
  std::vector<std::string> reports;
  std::vector<int> statuses(256, 0);
  auto work = [&] {
    for (int i = next++; i < kSessions; i = next++) {
      const std::string& script = scripts[static_cast<std::size_t>(i)];
      // One session in five reads a file, the others a pipe.
      const support::InputKind kind = i % 5 == 0 ? support::InputKind::File : support::InputKind::Pipe;
      const Outcome onLinux = Through({support::RuroviBinary()}, {}, script, kind);
      Outcome onWindows = Through(wine::Command(), wine::Environment(), script, kind);
      // Now and then, on a loaded machine, wine fails to start a program at
      // all: status 1 and not a byte written, which the program itself never
      // gives for a session. Such a start is made again, and counted.
      for (int again = 0;
           again < 3 && onWindows.status == 1 && onWindows.out.empty() && onWindows.err.empty(); ++again) {
        ++wineRestarts;
        onWindows = Through(wine::Command(), wine::Environment(), script, kind);
      }
      const std::lock_guard<std::mutex> guard(reportLock);
      if (onLinux.status >= 0 && onLinux.status < 256) ++statuses[static_cast<std::size_t>(onLinux.status)];
      if (onLinux.out == onWindows.out && onLinux.err == onWindows.err &&
          onLinux.status == onWindows.status && onLinux.failure.empty() && onWindows.failure.empty()) {
        continue;
      }
      ++differences;
      if (reports.size() < 5) {
        reports.push_back(
            "session " + std::to_string(i) + ": input " + support::Visible(script) +
            (kind == support::InputKind::File ? " (a file)" : "") + "\n  Linux status " +
            std::to_string(onLinux.status) + " " + onLinux.failure + ": " + support::Visible(onLinux.out) +
            "\n  Windows status " + std::to_string(onWindows.status) + " " + onWindows.failure + ": " +
            support::Visible(onWindows.out) + "\n  standard errors: " + support::Visible(onLinux.err) +
            " / " + support::Visible(onWindows.err));
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();

  std::printf("%d sessions, %d of them started again under wine\n", kSessions, wineRestarts.load());
  for (const std::string& report : reports) ADD_FAILURE() << report;
  EXPECT_EQ(differences, 0) << "of " << kSessions << " sessions";

  // The sessions reach every kind of end: the choice 0 or the end of input
  // at the continue prompt, the end of input at a prompt, an interrupt and
  // an error report.
  std::string seen;
  for (int status = 0; status < 256; ++status) {
    if (statuses[static_cast<std::size_t>(status)] > 0) {
      seen += " " + std::to_string(status) + ":" + std::to_string(statuses[static_cast<std::size_t>(status)]);
    }
  }
  for (int status : {0, 62, 130, 6}) {
    EXPECT_GT(statuses[static_cast<std::size_t>(status)], 20) << "status " << status << "; seen" << seen;
  }
}

// A full disk and an output closed before the start: the same report on the
// standard error, its code location included, and the same status (61 and
// 57). The answers come from a file: wine cannot look into a pipe, so there
// the Windows program writes its output before each read where the Linux one
// holds it while the next byte is waiting, and its first failing write comes
// at an earlier statement.
TEST(WindowsParity, FailingOutputGivesTheSameErrors) {
  const std::string missing = wine::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string why;
  ASSERT_TRUE(wine::Prepare(&why)) << why;
  const std::string script = "2\r1000\r2\r3\r0.5\r\r0\r";
  struct Case {
    const char* name;
    support::OutputKind output;
    std::optional<std::size_t> closeAfter;
    int status;
  };
  const Case cases[] = {
      {"full disk", support::OutputKind::DevFull, std::nullopt, 61},
      {"output closed at once", support::OutputKind::Pipe, 0, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::RunOptions options;
    options.input = script;
    options.inputKind = support::InputKind::File;
    options.outputKind = c.output;
    options.closeOutputAfter = c.closeAfter;
    const support::RunResult onLinux = support::RunRurovi(options);
    options.environment = wine::Environment();
    const support::RunResult onWindows = support::Run(wine::Command(), options);
    ASSERT_TRUE(onLinux.exited()) << onLinux;
    ASSERT_TRUE(onWindows.exited()) << onWindows;
    EXPECT_EQ(onLinux.exitCode, c.status);
    EXPECT_EQ(onWindows.exitCode, c.status);
    EXPECT_EQ(support::Visible(onWindows.err), support::Visible(onLinux.err));
    EXPECT_EQ(support::Visible(onWindows.out), support::Visible(onLinux.out));
  }
}

// The help names the manual that comes with each program: the manual page on
// Linux, the plain text beside rurovi.exe in the Windows zip. The rest of the
// help is the same.
TEST(WindowsParity, HelpNamesTheManualOfItsPlatform) {
  const std::string missing = wine::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string why;
  ASSERT_TRUE(wine::Prepare(&why)) << why;
  const support::RunResult onLinux = support::Run({support::RuroviBinary(), "--help"}, {});
  support::RunOptions options;
  options.environment = wine::Environment();
  std::vector<std::string> command = wine::Command();
  command.push_back("--help");
  const support::RunResult onWindows = support::Run(command, options);
  ASSERT_TRUE(onLinux.exited()) << onLinux;
  ASSERT_TRUE(onWindows.exited()) << onWindows;
  EXPECT_EQ(onWindows.exitCode, 0) << onWindows;
  const std::string kLinuxManual = "\nSee rurovi(1) for the screens";
  const std::string kWindowsManual = "\nSee rurovi.txt for the screens";
  EXPECT_NE(onLinux.out.find(kLinuxManual), std::string::npos) << onLinux;
  EXPECT_EQ(onLinux.out.find("rurovi.txt"), std::string::npos) << onLinux;
  EXPECT_NE(onWindows.out.find(kWindowsManual), std::string::npos) << onWindows;
  EXPECT_EQ(onWindows.out.find("rurovi(1)"), std::string::npos) << onWindows;
  std::string asOnLinux = onWindows.out;
  const std::size_t at = asOnLinux.find(kWindowsManual);
  if (at != std::string::npos) asOnLinux.replace(at, kWindowsManual.size(), kLinuxManual);
  EXPECT_EQ(support::Visible(asOnLinux), support::Visible(onLinux.out));
}

}  // namespace
