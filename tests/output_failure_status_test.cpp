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
  std::string input;                   // a file: the program never waits for it
  int readerGoneStatus;
  std::string readerGoneError;  // the whole standard error
  int sizeLimitStatus;
  std::string sizeLimitError;
};

// The interactive program's report of a failed output, on the standard
// error: the statement that ran last is the clear after the choice 0.
std::string Report(const std::string& message) {
  return "\r\n" + message +
         " nel riga Manca il numero di riga in modulo RUROVI   all'indirizzo 2C8C:0033\r\n";
}

std::vector<Case> Cases() {
  const std::string kResults = "rurovi: cannot write the results: ";
  const std::string kAnswer = "rurovi: cannot write the answer: ";
  const std::string kPipe = "Broken pipe\n";
  const std::string kLimit = "File too large\n";
  return {
      {"CalcBatch", {"calc", "--batch", "-"}, ManyRows(), 1, kResults + kPipe, 1, kResults + kLimit},
      {"CalcOne",
       {"calc", "shape1", "--inductance", "10", "--diameter", "1"},
       "",
       1,
       kResults + kPipe,
       1,
       kResults + kLimit},
      {"CalcJson",
       {"calc", "short", "--inductance=100", "--diameter=2", "--length=1", "--wire=0.5", "--format=json"},
       "",
       1,
       kResults + kPipe,
       1,
       kResults + kLimit},
      {"CalcHelp", {"calc", "--help"}, "", 1, kResults + kPipe, 1, kResults + kLimit},
      {"Help", {"--help"}, "", 1, kAnswer + kPipe, 1, kAnswer + kLimit},
      {"Version", {"-V"}, "", 1, kAnswer + kPipe, 1, kAnswer + kLimit},
      // The interactive program reports a closed pipe as error 57 and a file
      // at its size limit as a full disk, error 61.
      {"Interactive", {}, "0\r", 57, Report("Errore di I/O su periferica"), 61, Report("Disco pieno")},
  };
}

std::vector<std::string> Command(const Case& c) { return support::RuroviCommand(c.arguments); }

// A reader that takes `after` bytes and goes, as `| head -c N` does.
TEST(ReaderGone, EndsWithTheStatusAndTheMessage) {
  for (const Case& c : Cases()) {
    for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, std::size_t{200000}}) {
      // Only the batch writes enough to outlast a reader that takes bytes.
      if (after > 0 && c.input.size() < 1000) continue;
      RunOptions options;
      options.input = c.input;
      options.inputKind = support::InputKind::File;
      options.closeOutputAfter = after;
      const RunResult result = support::Run(Command(c), options);
      SCOPED_TRACE(std::string(c.name) + ", reader gone after " + std::to_string(after) + " bytes");
      EXPECT_TRUE(result.exited()) << result;
      EXPECT_EQ(result.exitCode, c.readerGoneStatus) << result;
      EXPECT_EQ(support::Visible(result.err), support::Visible(c.readerGoneError));
    }
  }
}

// With the file size limit at 0 (ulimit -f 0), a regular file takes no
// byte. The signal that the limit raises is the default's in the child, as
// a shell gives it.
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
    options.inputKind = support::InputKind::File;
    const RunResult result = support::Run(argv, options);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 0) << result;
    EXPECT_EQ(result.out, std::to_string(c.sizeLimitStatus) + "\n") << result;
    EXPECT_EQ(support::Visible(result.err), support::Visible(c.sizeLimitError));
  }
}

}  // namespace
