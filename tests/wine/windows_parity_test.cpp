// The Windows program against the Linux one on redirected streams: scripted
// sessions, made by a seeded generator, each piped through both, must give
// the same bytes and the same exit status.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/session_parity.h"
#include "wine/wine_support.h"

namespace {

constexpr int kSessions = 2400;
constexpr unsigned kSeed = 20261225;
constexpr int kThreads = 4;

TEST(WindowsParity, ScriptedSessionsGiveTheLinuxBytesAndStatuses) {
  const std::string missing = wine::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string why;
  ASSERT_TRUE(wine::Prepare(&why)) << why;

  std::atomic<int> wineRestarts{0};
  const support::SessionRunner onLinux = [](const std::string& script, support::InputKind kind) {
    return support::RunSession({support::RuroviBinary()}, {}, script, kind);
  };
  const support::SessionRunner onWindows = [&](const std::string& script, support::InputKind kind) {
    support::SessionOutcome outcome = support::RunSession(wine::Command(), wine::Environment(), script, kind);
    // Now and then, on a loaded machine, wine fails to start a program at
    // all: status 1 and not a byte written, or only wine's own complaint
    // about its server ("wine client error:0: recvmsg: ..."), which the
    // program itself never gives for a session. Such a start is made again,
    // and counted.
    auto failedToStart = [](const support::SessionOutcome& run) {
      if (run.status != 1 || !run.out.empty()) return false;
      for (std::size_t at = 0; at < run.err.size();) {
        const std::size_t end = run.err.find('\n', at);
        const std::string line = run.err.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.starts_with("wine client error:")) return false;
        at = end == std::string::npos ? run.err.size() : end + 1;
      }
      return true;
    };
    for (int again = 0; again < 3 && failedToStart(outcome); ++again) {
      ++wineRestarts;
      outcome = support::RunSession(wine::Command(), wine::Environment(), script, kind);
    }
    return outcome;
  };
  const support::ParityResult result =
      support::CompareSessions(kSeed, kSessions, kThreads, "Linux", onLinux, "Windows", onWindows);

  std::printf("%d sessions, %d of them started again under wine\n", kSessions, wineRestarts.load());
  for (const std::string& report : result.reports) ADD_FAILURE() << report;
  EXPECT_EQ(result.differences, 0) << "of " << kSessions << " sessions";

  // The sessions reach every kind of end: the choice 0 or the end of input
  // at the continue prompt, the end of input at a prompt, an interrupt and
  // an error report.
  for (int status : {0, 62, 130, 6}) {
    EXPECT_GT(result.statuses[static_cast<std::size_t>(status)], 20)
        << "status " << status << "; seen" << result.Seen();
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
