// Whole programs timed side by side: a program started with its input given
// through one pipe and its output taken through another, timed from the start
// to its end; and a program compared with its floor, the two run in turn
// (the order swapped every round), many times, with the ratio of the medians.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace program_runs {

struct Run {
  bool started = false;
  std::string output;
  int status = -1;
  double seconds = 0;
};

inline double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The argument vector of `program` run with `arguments`.
inline std::vector<char*> ArgumentsOf(const char* program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv = {const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Runs `program` with `input` on its standard input and its standard output
// read to the end, both through pipes.
inline Run RunProgram(const char* program, std::string_view input,
                      const std::vector<std::string>& arguments = {}) {
  Run run;
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv = ArgumentsOf(program, arguments);
  const double start = Now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (!spawned) {
    close(in[1]);
    close(out[0]);
    return run;
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  std::size_t given = 0;
  if (input.empty()) close(in[1]);
  char buffer[65536];
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {given < input.size() ? in[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) {
      const ssize_t put = write(in[1], input.data() + given, input.size() - given);
      if (put > 0) given += static_cast<std::size_t>(put);
      if (put < 0 && errno != EAGAIN && errno != EINTR) given = input.size();  // the program stopped reading
      if (given == input.size()) close(in[1]);
    }
    if (fds[0].revents != 0) {
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      run.output.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (given < input.size()) close(in[1]);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.seconds = Now() - start;
  run.started = true;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The largest resident set of `program` run on `input`, in kilobytes, read
// from the kernel as the program ends (the process is stopped at its exit
// for that); 0 when it cannot be read. The output goes to /dev/null.
inline double PeakKilobytes(const char* program, std::string_view input,
                            const std::vector<std::string>& arguments = {}) {
  const int in = memfd_create("input", 0);
  if (in < 0) return 0;
  if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    close(in);
    return 0;
  }
  lseek(in, 0, SEEK_SET);
  std::vector<char*> argv = ArgumentsOf(program, arguments);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execve(program, argv.data(), environ);
    _exit(127);
  }
  close(in);
  if (pid < 0) return 0;
  double peak = 0;
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at the exec
  if (WIFSTOPPED(status)) {
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
      if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
        const std::string path = "/proc/" + std::to_string(pid) + "/status";
        if (FILE* file = std::fopen(path.c_str(), "r")) {
          char text[256];
          while (std::fgets(text, sizeof text, file) != nullptr) {
            if (std::string_view(text).starts_with("VmHWM:")) peak = std::strtod(text + 6, nullptr);
          }
          std::fclose(file);
        }
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
      } else {
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
      }
    }
  }
  return peak;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the program and its floor on the same input, the two in turn, once
// per iteration, after checking that both write the same bytes and end with
// the same status. The time of an iteration is the program's; the counters
// give both medians, their ratio, and the peak memory of each (the median of
// five more runs, outside the timing).
inline void CompareWithFloor(benchmark::State& state, const char* program, const char* floor,
                             std::string_view input, const std::vector<std::string>& arguments = {}) {
  const Run first = RunProgram(program, input, arguments);
  const Run floorFirst = RunProgram(floor, input, arguments);
  if (!first.started || !floorFirst.started) {
    state.SkipWithError("a program did not start");
    return;
  }
  if (first.output != floorFirst.output || first.status != floorFirst.status) {
    state.SkipWithError("the floor does not write the program's bytes");
    return;
  }
  std::vector<double> times, floorTimes;
  bool swap = false;
  for (auto _ : state) {
    Run run, floorRun;
    if (swap) {
      floorRun = RunProgram(floor, input, arguments);
      run = RunProgram(program, input, arguments);
    } else {
      run = RunProgram(program, input, arguments);
      floorRun = RunProgram(floor, input, arguments);
    }
    swap = !swap;
    state.SetIterationTime(run.seconds);
    times.push_back(run.seconds);
    floorTimes.push_back(floorRun.seconds);
  }
  const double median = Median(times), floorMedian = Median(floorTimes);
  state.counters["ms"] = median * 1e3;
  state.counters["floor_ms"] = floorMedian * 1e3;
  state.counters["ratio"] = floorMedian > 0 ? median / floorMedian : 0;
  std::vector<double> peaks, floorPeaks;
  for (int run = 0; run < 5; ++run) {
    peaks.push_back(PeakKilobytes(program, input, arguments));
    floorPeaks.push_back(PeakKilobytes(floor, input, arguments));
  }
  const double peak = Median(peaks), floorPeak = Median(floorPeaks);
  state.counters["peak_kB"] = peak;
  state.counters["floor_peak_kB"] = floorPeak;
  state.counters["peak_ratio"] = floorPeak > 0 ? peak / floorPeak : 0;
  state.counters["bytes"] = static_cast<double>(first.output.size());
}

}  // namespace program_runs
