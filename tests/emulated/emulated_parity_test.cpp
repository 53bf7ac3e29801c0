// This build, run under an emulator (a build for another processor under
// qemu-user), against the x86-64 program built here, whose extended
// arithmetic is the x87 unit's: scripted sessions piped through both, bad
// answers and faults included, give the same bytes and exit statuses; a
// batch of calculations of every kind gives the same bytes in each format;
// failing output ends with the same report and status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/session_parity.h"
#include "support/typed_values.h"

namespace {

using support::RunOptions;
using support::RunResult;

constexpr int kSessions = 2400;
constexpr unsigned kSeed = 20261225;
constexpr int kThreads = 4;

std::string Reference() { return RUROVI_REFERENCE_BINARY; }

// Why the comparison cannot be made; empty when it can.
std::string Missing() {
  if (!support::Emulated()) return "this build runs no program under an emulator";
  if (access(Reference().c_str(), X_OK) != 0) {
    return Reference() + " is not built (cmake --preset default, then build rurovi)";
  }
  return {};
}

TEST(EmulatedParity, ScriptedSessionsGiveTheBytesAndStatusesOfX86) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const support::SessionRunner reference = [](const std::string& script, support::InputKind kind) {
    return support::RunSession({Reference()}, {}, script, kind);
  };
  const support::SessionRunner emulated = [](const std::string& script, support::InputKind kind) {
    return support::RunSession(support::RuroviCommand(), {}, script, kind);
  };
  const support::ParityResult result =
      support::CompareSessions(kSeed, kSessions, kThreads, "x86-64", reference, "emulated", emulated);
  for (const std::string& report : result.reports) ADD_FAILURE() << report;
  EXPECT_EQ(result.differences, 0) << "of " << kSessions << " sessions";
  // Every kind of end is reached: the choice 0, the end of input at a
  // prompt, an interrupt and an error report.
  for (int status : {0, 62, 130, 6}) {
    EXPECT_GT(result.statuses[static_cast<std::size_t>(status)], 20)
        << "status " << status << "; seen" << result.Seen();
  }
}

// A full disk and an output closed before the start: the same report on the
// standard error, its code location included, and the same status.
TEST(EmulatedParity, FailingOutputGivesTheSameErrors) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  struct Case {
    const char* name;
    support::InputKind input;
    support::OutputKind output;
    std::optional<std::size_t> closeAfter;
    int status;
  };
  const Case cases[] = {
      {"full disk, answers from a pipe", support::InputKind::Pipe, support::OutputKind::DevFull, std::nullopt,
       61},
      {"full disk, answers from a file", support::InputKind::File, support::OutputKind::DevFull, std::nullopt,
       61},
      {"output closed at once", support::InputKind::Pipe, support::OutputKind::Pipe, 0, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.input = "2\r1000\r2\r3\r0.5\r\r1\r3\r10\r1\r2\r\r0\r";
    options.inputKind = c.input;
    options.outputKind = c.output;
    options.closeOutputAfter = c.closeAfter;
    const RunResult reference = support::Run({Reference()}, options);
    const RunResult emulated = support::RunRurovi(options);
    ASSERT_TRUE(reference.exited()) << reference;
    ASSERT_TRUE(emulated.exited()) << emulated;
    EXPECT_EQ(reference.exitCode, c.status) << reference;
    EXPECT_EQ(emulated.exitCode, c.status) << emulated;
    EXPECT_EQ(support::Visible(emulated.err), support::Visible(reference.err));
    EXPECT_EQ(support::Visible(emulated.out), support::Visible(reference.out));
  }
}

struct Kind {
  const char* name;
  int inputs;  // inductance, diameter, then length, then wire
};

constexpr Kind kKinds[] = {{"shape1", 2}, {"shape2", 2}, {"shape3", 3}, {"multilayer", 4}, {"short", 4}};

// An inductance or a diameter far beyond any coil makes the multilayer's
// layer loop run up to 2^24 passes, most of a minute under an emulator:
// that loop is left to the sessions and to the tests of the build itself.
bool LongLoop(const Kind& kind, int input, const std::string& typed) {
  return std::string(kind.name) == "multilayer" && input < 2 &&
         (typed == "1E20" || typed.find("E38") != std::string::npos);
}

// Rows of every kind with values of every form and size, extremes and
// wrong entries among them.
std::string Batch(int rows) {
  support::Typist typist(kSeed);
  const double kUsual[] = {100, 1.5, 2, 0.5};
  std::string batch = "kind,inductance,diameter,length,wire\n";
  for (int row = 0; row < rows; ++row) {
    const Kind& kind = kKinds[row % std::size(kKinds)];
    batch += kind.name;
    for (int input = 0; input < 4; ++input) {
      batch += ",";
      if (input >= kind.inputs) continue;
      std::string typed = typist.Value(kUsual[input]);
      while (LongLoop(kind, input, typed)) typed = typist.Value(kUsual[input]);
      batch += typed;
    }
    batch += "\n";
  }
  return batch;
}

RunResult Through(const std::vector<std::string>& command, const std::string& input) {
  RunOptions options;
  options.input = input;
  options.timeout = std::chrono::minutes(5);
  return support::Run(command, options);
}

// The same bytes for every row, in csv and in json, and the same status
// (the first failing row's).
TEST(EmulatedParity, CalcBatchGivesTheBytesOfX86) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string batch = Batch(5000);
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string> arguments = {"calc", "--batch", "-", "--format", format};
    std::vector<std::string> reference = {Reference()};
    reference.insert(reference.end(), arguments.begin(), arguments.end());
    const RunResult expected = Through(reference, batch);
    const RunResult emulated = Through(support::RuroviCommand(arguments), batch);
    ASSERT_TRUE(expected.exited()) << expected.err;
    ASSERT_TRUE(emulated.exited()) << emulated.err;
    EXPECT_EQ(emulated.exitCode, expected.exitCode);
    EXPECT_EQ(emulated.err, expected.err);
    // The first line that differs, with its row, rather than two whole outputs.
    std::size_t line = 0, at = 0;
    while (at < expected.out.size() && at < emulated.out.size() && expected.out[at] == emulated.out[at]) {
      if (expected.out[at++] == '\n') ++line;
    }
    if (at < expected.out.size() || at < emulated.out.size()) {
      const std::size_t start = expected.out.rfind('\n', at == 0 ? 0 : at - 1);
      const std::size_t from = start == std::string::npos ? 0 : start + 1;
      ADD_FAILURE() << "line " << line + 1 << " differs:\n  x86-64:   "
                    << expected.out.substr(from, expected.out.find('\n', from) - from)
                    << "\n  emulated: " << emulated.out.substr(from, emulated.out.find('\n', from) - from);
    }
    // The rows reach results and errors alike.
    EXPECT_NE(expected.out.find("Overflow"), std::string::npos);
    EXPECT_GT(expected.out.size(), 5000u * 40);
  }
}

// One calculation on the command line, in the text format, for a row of
// every kind now and then: the same lines, or the same error and status.
TEST(EmulatedParity, CalcCommandGivesTheBytesOfX86) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  support::Typist typist(kSeed + 1);
  const double kUsual[] = {100, 1.5, 2, 0.5};
  static const char* const kOptions[] = {"--inductance", "--diameter", "--length", "--wire"};
  int errors = 0;
  for (int i = 0; i < 100; ++i) {
    const Kind& kind = kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
    std::vector<std::string> arguments = {"calc", kind.name};
    for (int input = 0; input < kind.inputs; ++input) {
      std::string typed = typist.Value(kUsual[input]);
      while (LongLoop(kind, input, typed)) typed = typist.Value(kUsual[input]);
      arguments.push_back(kOptions[input]);
      arguments.push_back(typed);
    }
    std::vector<std::string> reference = {Reference()};
    reference.insert(reference.end(), arguments.begin(), arguments.end());
    const RunResult expected = Through(reference, "");
    const RunResult emulated = Through(support::RuroviCommand(arguments), "");
    SCOPED_TRACE(testing::PrintToString(arguments));
    ASSERT_TRUE(expected.exited());
    ASSERT_TRUE(emulated.exited());
    EXPECT_EQ(emulated.exitCode, expected.exitCode);
    EXPECT_EQ(emulated.out, expected.out);
    EXPECT_EQ(emulated.err, expected.err);
    errors += expected.exitCode != 0;
  }
  EXPECT_GT(errors, 5);
  EXPECT_LT(errors, 60);
}

}  // namespace
