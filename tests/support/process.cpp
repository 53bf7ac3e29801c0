/*
 * Runs a program as a child process with a given input, environment and time limit, and collects
 * its output, its errors and the way it ended. Run prepares the descriptors, spawns the child,
 * then alternates between asking whether it has exited and moving bytes through the pipes, until
 * the exit or the deadline. Descriptors are held by owners that close them, and closing one early
 * is also how an end of stream is signalled. The functions after Run build command lines, with the
 * emulator's words in front if there are any, and make captured bytes readable.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "target_emulator.h"

extern char** environ;

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

// A child that stops reading its input must not kill the test with SIGPIPE.
void IgnoreBrokenPipes() {
  // The static initialiser runs on the first call only. The setting holds for the whole process,
  // and a write to a pipe without a reader then fails with EPIPE.
  static const bool ignored = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    return true;
  }();
  (void)ignored;
}

// Sole owner of a descriptor, closed on destruction; -1 stands for none. It can be moved but not
// copied, so no descriptor is closed twice.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it; the caller owns it from here.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Both ends are invalid until MakePipe fills them, which Run uses to tell that a stream has no
// pipe.
struct Pipe {
  Fd read;
  Fd write;
};

Pipe MakePipe() {
  int fds[2];
  // Close-on-exec keeps these descriptors out of the child, which gets only the copies made by
  // dup2. A child that inherited the write end of its own input would never see that input end.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  return Pipe{Fd(fds[0]), Fd(fds[1])};
}

void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The file loses its name at once and lives on only through its descriptor, so nothing is left
// behind when that closes.
Fd TemporaryFileWith(const std::string& bytes) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/rurovi-input-XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("mkostemp: ") + std::strerror(errno));
  // Ownership is taken before the writes, so an exception below still closes the file.
  Fd file(fd);
  unlink(path.c_str());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(put);
  }
  // The child's copy shares this file offset; without the rewind it would start reading at the
  // end.
  lseek(fd, 0, SEEK_SET);
  return file;
}

// Inherited entries come first, without those that the options set or unset. With TERM=a inherited
// and TERM=b in the options, only TERM=b is passed on.
std::vector<std::string> ChildEnvironment(const RunOptions& options) {
  std::vector<std::string> result;
  auto replaced = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const auto& extra : options.environment) {
      if (extra.substr(0, extra.find('=')) == name) return true;
    }
    for (const auto& unset : options.unsetEnvironment) {
      if (unset == name) return true;
    }
    return false;
  };
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!replaced(*entry)) result.emplace_back(*entry);
  }
  for (const auto& extra : options.environment) result.push_back(extra);
  return result;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. The
// null at the end is what the exec and spawn calls require.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is available; false at the end of the stream.
bool ReadAvailable(int fd, std::string& into, bool oneRead = false) {
  // The descriptor must be non-blocking, or the loop would wait for more instead of returning true
  // once the pipe is empty. With oneRead, at most 65536 bytes are taken.
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      if (oneRead) return true;
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void RecordStatus(int status, RunResult& result) {
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.termSignal = WTERMSIG(status);
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const RunResult& result) {
  if (!result.started) return out << "[not started] " << result.err;
  if (result.timedOut) out << "[timed out, killed] ";
  if (result.termSignal != 0) out << "[signal " << result.termSignal << "] ";
  if (result.exitCode >= 0) out << "[exit " << result.exitCode << "] ";
  out << "\nstdout:\n" << Visible(result.out) << "\nstderr:\n" << Visible(result.err);
  return out;
}

// Failing to make a pipe or the input file throws, while a failed spawn is returned with started
// unset and the reason in err.
RunResult Run(const std::vector<std::string>& argv, const RunOptions& options) {
  IgnoreBrokenPipes();
  RunResult result;

  Pipe inPipe;
  Fd inFile;
  if (options.inputKind == InputKind::Pipe) {
    inPipe = MakePipe();
  } else {
    inFile = TemporaryFileWith(options.input);
  }
  Pipe outPipe;
  if (options.outputKind == OutputKind::Pipe) outPipe = MakePipe();
  // A reader gone from the start is gone before the child can write.
  if (options.closeOutputAfter && *options.closeOutputAfter == 0) outPipe.read.reset();
  Pipe errPipe = MakePipe();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe.read.valid() ? inPipe.read.get() : inFile.get(), 0);
  if (options.outputKind == OutputKind::Pipe) {
    posix_spawn_file_actions_adddup2(&actions, outPipe.write.get(), 1);
  } else {
    // Every write to /dev/full fails with ENOSPC, as on a full disk.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe.write.get(), 2);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so the child would inherit the setting made by
  // IgnoreBrokenPipes; this gives it the default action back.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> args = argv;
  std::vector<char*> argPointers = PointersTo(args);
  std::vector<std::string> env = ChildEnvironment(options);
  std::vector<char*> envPointers = PointersTo(env);

  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, argPointers[0], &actions, &attributes, argPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The error number is the return value here, not errno.
  if (spawned != 0) {
    result.err = std::string("posix_spawnp ") + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  result.started = true;

  // The child's ends belong to the child now.
  inPipe.read.reset();
  inFile.reset();
  // As long as this process held a write end, reading would never report the end of the stream.
  outPipe.write.reset();
  errPipe.write.reset();

  Fd toChild = std::move(inPipe.write);
  Fd fromOut = std::move(outPipe.read);
  Fd fromErr = std::move(errPipe.read);
  std::size_t written = 0;
  if (toChild.valid()) {
    SetNonBlocking(toChild.get());
    // Closing the pipe is what ends the child's input. With keepInputOpen it stays open until Run
    // returns.
    if (options.input.empty() && !options.keepInputOpen) toChild.reset();
  }
  if (fromOut.valid()) SetNonBlocking(fromOut.get());
  SetNonBlocking(fromErr.get());

  const auto deadline = Clock::now() + Patience(options.timeout);
  bool exited = false;
  int status = 0;
  while (!exited) {
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid) {
      exited = true;
      break;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      kill(pid, SIGKILL);
      // The killed child is still waited for, so that it does not remain as a zombie.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.timedOut = true;
      exited = true;
      break;
    }
    pollfd fds[3];
    nfds_t count = 0;
    // The positions in fds depend on which pipes are still open; -1 marks one that is not polled
    // in this round.
    int outIndex = -1, errIndex = -1, inIndex = -1;
    if (fromOut.valid()) {
      outIndex = static_cast<int>(count);
      fds[count++] = pollfd{fromOut.get(), POLLIN, 0};
    }
    if (fromErr.valid()) {
      errIndex = static_cast<int>(count);
      fds[count++] = pollfd{fromErr.get(), POLLIN, 0};
    }
    // The input is polled only while bytes remain, since a writable pipe would otherwise end each
    // poll at once and make the loop spin.
    if (toChild.valid() && written < options.input.size()) {
      inIndex = static_cast<int>(count);
      fds[count++] = pollfd{toChild.get(), POLLOUT, 0};
    }
    // The exit itself is noticed by waitpid, so the wait is kept short.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    const int wait = static_cast<int>(left < 10 ? left : 10);
    if (poll(fds, count, wait) < 0 && errno != EINTR) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      continue;
    }
    if (outIndex >= 0 && fds[outIndex].revents != 0) {
      // An output closed early is read one buffer at a time: however fast the
      // child writes, the reader leaves while the child still has bytes to write.
      if (!ReadAvailable(fromOut.get(), result.out, options.closeOutputAfter.has_value())) fromOut.reset();
      // The last buffer is kept whole, so the result may exceed the requested count.
      if (fromOut.valid() && options.closeOutputAfter && result.out.size() >= *options.closeOutputAfter) {
        fromOut.reset();
      }
    }
    if (errIndex >= 0 && fds[errIndex].revents != 0) {
      if (!ReadAvailable(fromErr.get(), result.err)) fromErr.reset();
    }
    if (inIndex >= 0 && fds[inIndex].revents != 0) {
      if ((fds[inIndex].revents & (POLLERR | POLLHUP)) != 0) {
        toChild.reset();
      } else {
        const ssize_t put =
            write(toChild.get(), options.input.data() + written, options.input.size() - written);
        if (put > 0) {
          written += static_cast<std::size_t>(put);
          if (written == options.input.size() && !options.keepInputOpen) toChild.reset();
        } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
          toChild.reset();  // the child no longer reads
        }
      }
    }
  }
  // Everything the child wrote is in the pipes by now.
  if (fromOut.valid()) ReadAvailable(fromOut.get(), result.out);
  ReadAvailable(fromErr.get(), result.err);
  // After a timeout the status would only show the SIGKILL sent above, so it is not recorded.
  if (!result.timedOut) RecordStatus(status, result);
  return result;
}

std::string RuroviBinary() { return RUROVI_BINARY; }

std::vector<std::string> BuiltProgram(const std::string& path) {
  // The macro may expand to nothing, which leaves the path as the first word; Emulated relies on
  // this.
  std::vector<std::string> command = {RUROVI_EMULATOR_WORDS};
  command.push_back(path);
  return command;
}

std::vector<std::string> RuroviCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = BuiltProgram(RuroviBinary());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

bool Emulated() { return BuiltProgram("").size() > 1; }

// Under an emulator a limit of 500 ms becomes 5 s.
std::chrono::milliseconds Patience(std::chrono::milliseconds time) { return Emulated() ? time * 10 : time; }

// Each word goes in single quotes, and a quote inside it closes them, adds an escaped quote and
// reopens them: it's becomes 'it'\''s'. An empty word stays a word, as ''.
std::string ShellCommand(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += '\'';
    for (const char c : word) {
      if (c == '\'') {
        line += "'\\''";
      } else {
        line += c;
      }
    }
    line += '\'';
  }
  return line;
}

// Replaces the calling process and never returns. The first word must be a path, as execv does not
// search PATH; on failure _exit leaves without running exit handlers or flushing stdio buffers.
void Exec(const std::vector<std::string>& command) {
  std::vector<std::string> words = command;
  std::vector<char*> pointers = PointersTo(words);
  execv(pointers[0], pointers.data());
  _exit(127);
}

RunResult RunRurovi(const RunOptions& options) { return Run(RuroviCommand(), options); }

RunResult RunRurovi(const std::string& input) {
  RunOptions options;
  options.input = input;
  return RunRurovi(options);
}

std::string Visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    // The unsigned value keeps bytes from 0x80 up out of the negative range, so 0xE9 prints as
    // \xE9.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      // The real line break is kept after the visible one, so the text still reads line by line.
      out += "\\n\n";
    } else if (code < 32 || code >= 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace support
