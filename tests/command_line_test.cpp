// rurovi's command line: the help and the version on the standard output,
// any other argument refused on the standard error with status 2; in every
// case the calculator never starts and the terminal is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/tmux.h"

namespace {

using support::OutputKind;
using support::RunOptions;
using support::RunResult;
using support::Screen;
using support::Tmux;

const std::string kUsage =
    "Usage: rurovi [-h | --help] [-V | --version]\n"
    "       rurovi calc KIND [--inductance UH] [--diameter CM] [--length CM]\n"
    "                        [--wire MM] [--turns N] [--format text|csv|json]\n"
    "                        [--csv-separator ,|;]\n"
    "       rurovi calc --batch FILE [--format csv|json] [--csv-separator ,|;]\n";
const std::string kVersion = std::string("rurovi ") + RUROVI_VERSION + "\n";

// Runs rurovi with the arguments; the input would end the calculator at
// once, so any output of it would show.
RunResult RunWith(const std::vector<std::string>& arguments, OutputKind output = OutputKind::Pipe) {
  std::vector<std::string> argv = support::RuroviCommand();
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunOptions options;
  options.input = "0\r";
  options.outputKind = output;
  return support::Run(argv, options);
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--version"}, {"-V"}, {"-V", "--help"}}) {
    SCOPED_TRACE(arguments.front());
    const RunResult result = RunWith(arguments);
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kVersion);
    EXPECT_EQ(result.err, "");
  }
}

TEST(CommandLine, HelpTellsUsageStreamsStatusesAndTheManual) {
  const RunResult help = RunWith({"--help"});
  ASSERT_TRUE(help.exited()) << help;
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.substr(0, kUsage.size()), kUsage);
  for (const char* part :
       {"air-core", "redirected standard input", "Exit status", " 2 for an unknown argument", " 62 ",
        "130 after Ctrl+C", "128 + n", "an argument after it, calc apart, is refused",
        "\nSee rurovi(1) for the screens"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " missing from\n" << help.out;
  }
  EXPECT_EQ(help.out.back(), '\n');
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-h"}, {"--help", "-V"}, {"-h", "-h"}}) {
    const RunResult same = RunWith(arguments);
    EXPECT_EQ(same.exitCode, 0) << arguments.front();
    EXPECT_EQ(same.out, help.out) << arguments.front();
  }
}

TEST(CommandLine, UnknownArgumentsAreRefusedOnTheStandardError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string shown;  // as the report names it
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"foo"}, "foo"},
      {{""}, ""},
      {{"-"}, "-"},
      {{"--", "--"}, "--"},
      // After a lone "--" no option is taken, and the calculator takes no operand.
      {{"--", "--help"}, "--help"},
      {{"--", "-V"}, "-V"},
      {{"--version", "--"}, "--"},
      {{"--help=1"}, "--help=1"},
      {{"-hV"}, "-hV"},
      {{"--HELP"}, "--HELP"},
      {{"--help", "extra"}, "extra"},  // even after a known one
      {{"-V", "x", "y"}, "x"},         // the first unknown one
      {{"città"}, "città"},            // printable UTF-8 as it is
      // Control bytes, C1 controls and invalid UTF-8 never reach the terminal raw.
      {{"a\x1b[2J\x07"}, "a\\x1B[2J\\x07"},
      {{"\xc2\x9b"
        "1m"},
       "\\xC2\\x9B1m"},
      {{"\xff\xc3"}, "\\xFF\\xC3"},
      // The C1 controls from U+0080 to U+009F are escaped; U+00A0 is shown.
      {{"\xc2\x80"}, "\\xC2\\x80"},
      {{"\xc2\x9f"}, "\\xC2\\x9F"},
      {{"\xc2\xa0!"}, "\xc2\xa0!"},
      {{"\x7f"}, "\\x7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(support::Visible(c.shown));
    const RunResult result = RunWith(c.arguments);
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");  // the calculator never ran
    // The bytes themselves: a raw C1 control and its escape look alike once
    // made visible.
    EXPECT_EQ(result.err, "rurovi: unknown argument '" + c.shown + "'\n" + kUsage)
        << support::Visible(result.err);
  }
}

// A lone "--" ends the options: the calculator runs as with no arguments.
TEST(CommandLine, ALoneDoubleDashRunsTheCalculator) {
  const RunResult plain = RunWith({});
  const RunResult dashed = RunWith({"--"});
  ASSERT_TRUE(dashed.exited()) << dashed;
  EXPECT_EQ(dashed.exitCode, 0);
  EXPECT_EQ(dashed.err, "");
  EXPECT_NE(dashed.out.find("QUALE <1,2,3,0> ? 0"), std::string::npos) << support::Visible(dashed.out);
  EXPECT_EQ(dashed.out, plain.out);
}

// calc is a command, not an option: after a lone "--" it is still taken.
TEST(CommandLine, CalcAfterTheDoubleDashIsCalc) {
  const std::vector<std::string> calc = {"calc", "shape1", "--inductance", "10", "--diameter", "1"};
  std::vector<std::string> dashed = {"--"};
  dashed.insert(dashed.end(), calc.begin(), calc.end());
  const RunResult plain = RunWith(calc);
  const RunResult afterDashes = RunWith(dashed);
  ASSERT_TRUE(afterDashes.exited()) << afterDashes;
  EXPECT_EQ(afterDashes.exitCode, 0) << afterDashes;
  EXPECT_TRUE(afterDashes.out.starts_with("Totale spire  39 \nDiametro filo smaltato  .26  mm\n"))
      << afterDashes.out;
  EXPECT_EQ(afterDashes.out, plain.out);
  EXPECT_EQ(afterDashes.err, "");
}

// An answer that cannot be written is no success.
TEST(CommandLine, AnUnwritableAnswerFails) {
  for (const char* argument : {"--help", "--version"}) {
    const RunResult result = RunWith({argument}, OutputKind::DevFull);
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 1) << argument;
    EXPECT_EQ(result.err, "rurovi: cannot write the answer: No space left on device\n") << argument;
  }
}

// On a terminal: a line printed before rurovi stays, the answer follows it
// without a clear or a cursor move, and the terminal's settings are as before.
struct TerminalCase {
  const char* name;
  const char* argument;
  int status;
  std::vector<std::string> rows;  // from row 2 on
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

class CommandLineOnATerminal : public testing::TestWithParam<TerminalCase> {};

std::string WithoutNewline(const std::string& line) { return line.substr(0, line.size() - 1); }

// The rows, then the usage's lines.
std::vector<std::string> WithUsage(std::vector<std::string> rows) {
  std::size_t start = 0;
  for (std::size_t end = kUsage.find('\n'); end != std::string::npos; end = kUsage.find('\n', start)) {
    rows.push_back(kUsage.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

TEST_P(CommandLineOnATerminal, LeavesTheTerminalAlone) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const TerminalCase& c = GetParam();
  char pattern[] = "/tmp/rurovi-args-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string script = dir + "/run.sh";
  std::ofstream(script) << "#!/bin/sh\necho before\nexec "
                        << support::ShellCommand(support::RuroviCommand({c.argument})) << "\n";
  chmod(script.c_str(), 0755);
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(script)) << tmux.Error();
  EXPECT_EQ(tmux.WaitForExit(), std::optional<int>(c.status));
  Screen shown;
  EXPECT_TRUE(tmux.WaitForRow(2, c.rows.front(), Tmux::kWait, &shown)) << shown;
  EXPECT_EQ(shown.Row(1), "before") << shown;
  for (std::size_t i = 1; i < c.rows.size(); ++i) {
    EXPECT_EQ(shown.Row(static_cast<int>(i) + 2), c.rows[i]) << shown;
  }
  EXPECT_TRUE(shown.cursor.visible) << shown;
  const std::string before = tmux.SettingsBefore();
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(tmux.SettingsAfter(), before);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineOnATerminal,
    testing::Values(TerminalCase{"Unknown", "--bogus", 2, WithUsage({"rurovi: unknown argument '--bogus'"})},
                    TerminalCase{"Help", "--help", 0, WithUsage({})},
                    TerminalCase{"Version", "-V", 0, {WithoutNewline(kVersion), ""}}),
    [](const testing::TestParamInfo<TerminalCase>& param) { return std::string(param.param.name); });

}  // namespace
