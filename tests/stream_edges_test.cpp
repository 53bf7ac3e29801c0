// The redirected streams at their edges: a write that fails at the very end,
// every byte of input echoed only as its glyph, and descriptors that are set
// non-blocking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/code_page.h"
#include "support/process.h"

namespace {

using support::RunOptions;
using support::RunResult;
using support::RunRurovi;

const std::string kMenuPrompt = "QUALE <1,2,3,0> ? ";

// The output's reader stops after 50 bytes, and only then does the "0" come
// that ends the program: its echo goes out at the last write, into a pipe
// that no one reads. The status is rurovi's own.
TEST(LastWrite, ReportsAClosedPipe) {
  const std::string script =
      "set -u\n"
      "dir=$(mktemp -d)\n"
      "{ while [ ! -e \"$dir/closed\" ]; do sleep 0.01; done; printf '0\\r'; } | " +
      support::ShellCommand(support::RuroviCommand()) +
      " 2> \"$dir/err\" | { head -c 50 > /dev/null; exec 0<&-; touch \"$dir/closed\"; }\n"
      "status=${PIPESTATUS[1]}\n"
      "cat \"$dir/err\"; rm -rf \"$dir\"\n"
      "exit $status\n";
  RunOptions options;
  const RunResult result = support::Run({"bash", "-c", script}, options);
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(result.exitCode, 57) << result;
  EXPECT_NE(result.out.find("Errore di I/O su periferica nel riga"), std::string::npos) << result;
}

// A full disk: a file system of one page takes the menu at the first write;
// the redrawn menus queued after it overflow it at the last write.
TEST(LastWrite, ReportsAFullDisk) {
  std::string input;
  for (int i = 0; i < 20; ++i) input += "9\r";
  input += "0\r";
  const std::string script =
      "dir=$(mktemp -d) && mkdir \"$dir/fs\" && printf '%s' \"$1\" > \"$dir/in\" || exit 201\n"
      "shift\n"
      "unshare -rm sh -c 'dir=$1; shift; mount -t tmpfs -o size=4k tmpfs \"$dir/fs\" || exit 200\n"
      "  \"$@\" < \"$dir/in\" > \"$dir/fs/out\" 2> \"$dir/err\"; echo $? > \"$dir/status\"' sh \"$dir\" "
      "\"$@\"\n"
      "made=$?\n"
      "[ -e \"$dir/status\" ] && cat \"$dir/status\" \"$dir/err\"\n"
      "rm -rf \"$dir\"\n"
      "exit $made\n";
  std::vector<std::string> command = {"bash", "-c", script, "bash", input};
  for (const std::string& word : support::RuroviCommand()) command.push_back(word);
  const RunResult result = support::Run(command, {});
  if (result.exited() && result.exitCode == 200) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_TRUE(result.exited()) << result;
  ASSERT_EQ(result.exitCode, 0) << result;
  EXPECT_EQ(result.out.substr(0, 3), "61\n") << result;
  EXPECT_NE(result.out.find("Disco pieno nel riga"), std::string::npos) << result;
}

// Every byte that goes into an entry is echoed to a redirected output as the
// UTF-8 of its glyph, never as itself; no byte of the output is a control
// code other than CR and LF.
TEST(EntryEcho, EveryByteAsItsGlyph) {
  const std::string editing =
      std::string("\x00\x02\x03\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x12\x14\x15\x1b\x1c\x1d\x1e\x1f", 21);
  std::string typed;
  std::string glyphs;
  for (int code = 1; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    if (editing.find(byte) != std::string::npos || byte == ',') continue;
    typed += byte;
    glyphs += GlyphUtf8(static_cast<unsigned char>(code));
  }
  ASSERT_LE(typed.size(), 255u);
  const RunResult result = RunRurovi(typed + "\r0\r");
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(result.exitCode, 0) << result;
  EXPECT_NE(result.out.find(kMenuPrompt + glyphs + "\r\n"), std::string::npos)
      << support::Visible(result.out);

  // All 256 bytes, the editing ones too (but not the interrupt), in one run.
  std::string every;
  for (int code = 0; code < 256; ++code) {
    if (code != 3) every += static_cast<char>(code);
  }
  const RunResult all = RunRurovi(every + "\r0\r");
  ASSERT_TRUE(all.exited()) << all;
  for (std::size_t i = 0; i < all.out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(all.out[i]);
    EXPECT_FALSE((byte < 32 && byte != '\r' && byte != '\n') || byte == 127)
        << "control byte " << int{byte} << " at " << i << ": " << support::Visible(all.out);
  }
  // What is not ASCII is well-formed UTF-8 of a glyph: no lone byte from 128 up.
  std::size_t i = 0;
  while (i < all.out.size()) {
    const auto lead = static_cast<unsigned char>(all.out[i]);
    const std::size_t size = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    ASSERT_NE(size, 0u) << "a raw byte " << int{lead} << " at " << i;
    for (std::size_t k = 1; k < size; ++k) {
      ASSERT_LT(i + k, all.out.size());
      ASSERT_EQ(static_cast<unsigned char>(all.out[i + k]) & 0xc0, 0x80) << "broken UTF-8 at " << i;
    }
    i += size;
  }
}

// A child rurovi on two pipes whose file descriptions are non-blocking.
struct NonBlockingRun {
  pid_t pid = -1;
  int input = -1;   // the write end of its input
  int output = -1;  // the read end of its output
};

NonBlockingRun StartNonBlocking(int outputPipeSize) {
  NonBlockingRun run;
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return run;
  if (outputPipeSize > 0) fcntl(out[1], F_SETPIPE_SZ, outputPipeSize);
  fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  run.pid = fork();
  if (run.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    support::Exec(support::RuroviCommand());
  }
  close(in[0]);
  close(out[1]);
  run.input = in[1];
  run.output = out[0];
  return run;
}

// Reads until `done` holds for what came, the output ends, or the deadline.
std::string ReadOutput(int fd, const std::function<bool(const std::string&)>& done) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + support::Patience(std::chrono::seconds(20));
  while (!done(bytes) && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

// The state letter of a process: R running, S sleeping, ...
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

int ExitStatusOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An input that is empty when read is waited for, not taken for a dead device.
TEST(NonBlockingStreams, AnEmptyInputIsWaitedFor) {
  std::signal(SIGPIPE, SIG_IGN);  // a program that ended would make the write below kill the test
  NonBlockingRun run = StartNonBlocking(0);
  ASSERT_GT(run.pid, 0);
  // The menu comes before any input: the program is reading by then.
  const std::string menu = ReadOutput(
      run.output, [](const std::string& bytes) { return bytes.find(kMenuPrompt) != std::string::npos; });
  ASSERT_NE(menu.find(kMenuPrompt), std::string::npos) << support::Visible(menu);
  ASSERT_EQ(write(run.input, "0\r", 2), 2);
  close(run.input);
  const std::string rest = ReadOutput(run.output, [](const std::string&) { return false; });
  EXPECT_EQ(rest, "0\r\n");
  close(run.output);
  EXPECT_EQ(ExitStatusOf(run.pid), 0);
}

// An output that is full is waited for until the reader takes its bytes.
TEST(NonBlockingStreams, AFullOutputIsWaitedFor) {
  NonBlockingRun run = StartNonBlocking(4096);
  ASSERT_GT(run.pid, 0);
  std::string input;
  for (int i = 0; i < 100; ++i) input += "9\r";
  input += "0\r";
  ASSERT_EQ(write(run.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(run.input);
  // The reader begins only once the program waits with its output queued:
  // bytes in the pipe and the program asleep.
  const auto deadline = std::chrono::steady_clock::now() + support::Patience(std::chrono::seconds(20));
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
      close(run.output);
      FAIL() << "ended before its output was read, status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    int queued = 0;
    ioctl(run.output, FIONREAD, &queued);
    waiting = queued > 0 && ProcessState(run.pid) == 'S';
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(waiting);
  const std::string output = ReadOutput(run.output, [](const std::string&) { return false; });
  close(run.output);
  EXPECT_EQ(ExitStatusOf(run.pid), 0);
  std::size_t menus = 0;
  for (std::size_t at = output.find(kMenuPrompt); at != std::string::npos;
       at = output.find(kMenuPrompt, at + 1)) {
    ++menus;
  }
  EXPECT_EQ(menus, 101u);
  EXPECT_EQ(output.substr(output.size() - 3), "0\r\n");
}

// Output waits for more input only a little: a long script gets its answers
// as it goes, not all at the end. The script here is 60,000 bytes of menu
// choices, each drawing the main menu again, already in the input pipe; the
// reader takes nothing, so the program fills the output pipe and waits on it
// with most of the script still unread.
TEST(HeldOutput, ALongScriptGetsItsAnswersAsItGoes) {
  NonBlockingRun run = StartNonBlocking(0);
  ASSERT_GT(run.pid, 0);
  std::string input;
  while (input.size() < 60000) input += "9\r";
  ASSERT_EQ(write(run.input, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  const auto deadline = std::chrono::steady_clock::now() + support::Patience(std::chrono::seconds(20));
  int queued = 0;
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    ioctl(run.output, FIONREAD, &queued);
    waiting = queued >= 60000 && ProcessState(run.pid) == 'S';
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int unread = 0;
  ioctl(run.input, FIONREAD, &unread);
  close(run.input);
  const std::string output = ReadOutput(run.output, [](const std::string&) { return false; });
  close(run.output);
  EXPECT_EQ(ExitStatusOf(run.pid), 62);
  ASSERT_TRUE(waiting) << queued << " bytes in the output pipe";
  EXPECT_GT(unread, 50000) << "the output came only once the script had been read";
  EXPECT_NE(output.find("Input oltre la fine del file"), std::string::npos);
}

}  // namespace

// Standard streams closed before the start: a missing input cannot be read
// (error 57, "Errore di I/O su periferica"), a missing output cannot be
// written (the report goes to the standard error, or nowhere), a missing
// standard error changes nothing; no descriptor of the program's own stands in
// for a closed one, and nothing hangs.
TEST(ClosedStreams, AreMissingInputAndOutput) {
  struct Case {
    const char* redirect;
    int status;
    bool reportOnOutput;  // the report of error 57 in the standard output
    bool reportOnError;   // the same in the standard error
  };
  const Case cases[] = {
      {"<&-", 57, true, false},           {">&-", 57, false, true},      {"2>&-", 0, false, false},
      {"<&- >&-", 57, false, true},       {"<&- 2>&-", 57, true, false}, {">&- 2>&-", 57, false, false},
      {"<&- >&- 2>&-", 57, false, false},
  };
  const std::string report = "Errore di I/O su periferica nel riga";
  for (const Case& c : cases) {
    RunOptions options;
    options.input = "0\r";
    options.timeout = std::chrono::milliseconds(10000);
    std::vector<std::string> command = {"sh", "-c", std::string("exec \"$@\" ") + c.redirect, "sh"};
    for (const std::string& word : support::RuroviCommand()) command.push_back(word);
    const RunResult result = support::Run(command, options);
    ASSERT_TRUE(result.exited()) << c.redirect << " " << result;
    EXPECT_EQ(result.exitCode, c.status) << c.redirect << " " << result;
    EXPECT_EQ(result.out.find(report) != std::string::npos, c.reportOnOutput) << c.redirect << " " << result;
    EXPECT_EQ(result.err.find(report) != std::string::npos, c.reportOnError) << c.redirect << " " << result;
  }
}
