// Start-up: the time from exec to the main menu drawn (the program reads "0"
// at once and ends), against a minimal C++ program that writes one line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

void RunOnce(const char* program, const char* input) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const std::size_t length = std::char_traits<char>::length(input);
  if (write(pipeFds[1], input, length) != static_cast<ssize_t>(length)) return;
  close(pipeFds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0) {
    int status;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
}

void RuroviToMainMenu(benchmark::State& state) {
  for (auto _ : state) RunOnce(RUROVI_BINARY, "0\n");
}
BENCHMARK(RuroviToMainMenu)->Unit(benchmark::kMicrosecond);

void MinimalProgram(benchmark::State& state) {
  for (auto _ : state) RunOnce(MINIMAL_PROGRAM, "");
}
BENCHMARK(MinimalProgram)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
