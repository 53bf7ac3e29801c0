// Output that cannot be written, for every way the built program writes: the
// answers of the command line, calc's results, and the interactive program's
// screen. A reader that leaves and a file at its size limit each end the run
// with the documented status and a message, never by SIGPIPE or SIGXFSZ.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using support::RunOptions;
using support::RunResult;

// Rows enough that their results fill a pipe many times over: the program is
// still writing when its reader leaves, however late that is.
std::string ManyRows() {
  std::string rows = "kind,inductance,diameter,length,wire\n";
  for (int i = 0; i < 20000; ++i) rows += "multilayer,1000,2,3,0.5\n";
  return rows;
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;  // after the program
  std::string input;
  int status;
  std::string message;  // the standard error, before the reason
};

std::vector<Case> Cases() {
  const std::string kResults = "rurovi: cannot write the results: ";
  const std::string kAnswer = "rurovi: cannot write the answer: ";
  return {
      {"CalcBatch", {"calc", "--batch", "-"}, ManyRows(), 1, kResults},
      {"CalcOne", {"calc", "shape1", "--inductance", "10", "--diameter", "1"}, "", 1, kResults},
      {"CalcJson",
       {"calc", "short", "--inductance=100", "--diameter=2", "--length=1", "--wire=0.5", "--format=json"},
       "",
       1,
       kResults},
      {"CalcHelp", {"calc", "--help"}, "", 1, kResults},
      {"Help", {"--help"}, "", 1, kAnswer},
      {"Version", {"-V"}, "", 1, kAnswer},
      {"Interactive", {}, "0\r", -1, ""},  // its statuses and reports below
  };
}

std::vector<std::string> Command(const Case& c) {
  std::vector<std::string> argv{support::RuroviBinary()};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  return argv;
}

// A reader that takes `after` bytes and goes, as `| head -c N` does: calc
// and the answers end with 1 and the reason; the interactive program reports
// error 57 on the standard error, as for any closed pipe.
TEST(ReaderGone, EndsWithTheStatusAndTheMessage) {
  for (const Case& c : Cases()) {
    for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, std::size_t{200000}}) {
      // Only the batch writes enough to outlast a reader that takes bytes.
      if (after > 0 && c.input.size() < 1000) continue;
      RunOptions options;
      options.input = c.input;
      options.closeOutputAfter = after;
      const RunResult result = support::Run(Command(c), options);
      SCOPED_TRACE(std::string(c.name) + ", reader gone after " + std::to_string(after) + " bytes");
      ASSERT_TRUE(result.exited()) << result;
      if (c.status < 0) {
        EXPECT_EQ(result.exitCode, 57) << result;
        EXPECT_NE(result.err.find("\r\nErrore di I/O su periferica nel riga "), std::string::npos) << result;
      } else {
        EXPECT_EQ(result.exitCode, c.status) << result;
        EXPECT_EQ(result.err, c.message + "Broken pipe\n") << result;
      }
    }
  }
}

// With the file size limit at 0 (ulimit -f 0), a regular file takes no
// byte: calc and the answers end with 1 and the reason; the interactive
// program reports error 61, as for a full disk. The signal that the limit
// raises is the default's in the child, as a shell gives it.
TEST(FileSizeLimit, EndsWithTheStatusAndTheMessage) {
  for (const Case& c : Cases()) {
    // The standard error stays the pipe: a file would take no message either.
    const std::string script =
        "dir=$(mktemp -d) || exit 201\n"
        "ulimit -f 0\n"
        "\"$@\" > \"$dir/out\"\n"
        "echo $?\n"
        "if [ -s \"$dir/out\" ]; then echo 'the file was written'; fi\n"
        "rm -rf \"$dir\"\n";
    std::vector<std::string> argv{"bash", "-c", script, "bash"};
    const std::vector<std::string> command = Command(c);
    argv.insert(argv.end(), command.begin(), command.end());
    RunOptions options;
    options.input = c.input;
    const RunResult result = support::Run(argv, options);
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(result.exited()) << result;
    ASSERT_EQ(result.exitCode, 0) << result;
    if (c.status < 0) {
      EXPECT_EQ(result.out, "61\n") << result;
      EXPECT_NE(result.err.find("\r\nDisco pieno nel riga "), std::string::npos) << result;
    } else {
      EXPECT_EQ(result.out, std::to_string(c.status) + "\n") << result;
      EXPECT_EQ(result.err, c.message + "File too large\n") << result;
    }
  }
}

}  // namespace
