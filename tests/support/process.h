// Runs a program as a child process with its standard streams redirected:
// bytes in, bytes out, the exit status, and a deadline after which the child
// is killed so that a hang fails the test instead of blocking the suite.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace support {

// Where the child's standard input comes from.
enum class InputKind {
  Pipe,  // a pipe: `input` is written to it, then it is closed
  File,  // a regular (unlinked) temporary file holding `input`
};

// Where the child's standard output goes.
enum class OutputKind {
  Pipe,     // a pipe whose bytes are captured
  DevFull,  // /dev/full: every write fails with ENOSPC
};

struct RunOptions {
  std::string input;
  InputKind inputKind = InputKind::Pipe;
  OutputKind outputKind = OutputKind::Pipe;
  // With OutputKind::Pipe: once this many bytes have been read, the read end
  // of the output pipe is closed, as a reader that stops early does it;
  // with 0 it is closed before the child starts.
  std::optional<std::size_t> closeOutputAfter;
  // With InputKind::Pipe: the pipe stays open after `input` has been
  // written, until the child ends, as a keyboard that is never pressed again.
  bool keepInputOpen = false;
  std::chrono::milliseconds timeout{30000};
  // Extra environment entries ("NAME=value"); they replace inherited ones
  // of the same name.
  std::vector<std::string> environment;
  // Inherited variables to leave out of the child's environment.
  std::vector<std::string> unsetEnvironment;
};

struct RunResult {
  std::string out;
  std::string err;
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;   // set when the child exited
  int termSignal = 0;  // set when a signal ended it
  bool exited() const { return started && !timedOut && termSignal == 0 && exitCode >= 0; }
};

std::ostream& operator<<(std::ostream& out, const RunResult& result);

// Runs argv[0] (looked up in PATH when it holds no slash) with the options.
RunResult Run(const std::vector<std::string>& argv, const RunOptions& options);

// Runs the built rurovi.
RunResult RunRurovi(const RunOptions& options);
RunResult RunRurovi(const std::string& input);

// The path of the built rurovi.
std::string RuroviBinary();

// The command that runs a program of this build (rurovi or a test tool):
// the program itself, or, in a build for another processor, the emulator
// (qemu-user) with the program as its argument. Every start of a program
// of the build goes through it.
std::vector<std::string> BuiltProgram(const std::string& path);
// The command that runs the built rurovi, with the arguments after it.
std::vector<std::string> RuroviCommand(const std::vector<std::string>& arguments = {});
// Whether the programs of this build run under an emulator.
bool Emulated();
// How long to wait for a program of this build before taking it as hung:
// the time, or under an emulator, which runs a program tens of times more
// slowly, ten times as long.
std::chrono::milliseconds Patience(std::chrono::milliseconds time);

// The words as one command line for sh, each one quoted.
std::string ShellCommand(const std::vector<std::string>& words);

// Replaces the process with the command (in a child, after fork); exits
// with 127 when it cannot be run.
[[noreturn]] void Exec(const std::vector<std::string>& command);

// Bytes with control characters and non-ASCII shown as escapes, for messages.
std::string Visible(const std::string& bytes);

}  // namespace support
