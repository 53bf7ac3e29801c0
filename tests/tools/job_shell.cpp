// A minimal job-control shell for the terminal tests: runs a program as the
// terminal's foreground job in a process group of its own, so that a stop
// signal really stops it. When the job stops the shell takes the terminal
// back, writes the file "stopped" and waits for the file "resume"; then it
// gives the terminal to the job again and continues it. A "resume" that holds
// "bg" continues the job in the background first, as the shell's bg does, and
// writes "background"; the file "fg" then brings it to the foreground, with
// no SIGCONT, since the job runs. With --background first the job starts in
// the background, as "program &" does, and the shell writes "background";
// the file "fg" brings it to the foreground. At the job's end, in the
// foreground or in the background, the shell exits with its status; a job
// stopped in the background is marked with the file "stopped". With --left
// the shell, after the job's end, waits for the file "read-left" and then
// writes into "left" what the terminal holds for it to read: what the job
// left behind as typed text. While the job runs in the foreground, the file
// "take" makes the shell take the terminal from it without stopping it, as
// another program may (it writes "taken"), and the file "give" gives it back
// (it writes "given"), with no signal either time. The shell outlives a
// hangup of its terminal, so that it still reports the job's status. The
// job's process id goes into the file "pid", the terminal's name into "tty".
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool Exists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// With the job running in the background: writes "background", waits for
// the file "fg", then gives the terminal to the job. A shell continues only a
// stopped job: a job that runs is sent no SIGCONT, it is only given the
// terminal. A job stopped meanwhile (by SIGTTIN or SIGTTOU) is left to the
// main loop, which reports it stopped.
// Returns the shell's exit status when the job ends first, else -1.
int BringToForegroundOnFg(pid_t job) {
  if (FILE* mark = std::fopen("background", "w")) std::fclose(mark);
  while (!Exists("fg")) {
    int status = 0;
    if (waitpid(job, &status, WNOHANG | WUNTRACED) == job) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      if (WIFSTOPPED(status)) {
        if (FILE* mark = std::fopen("stopped", "w")) std::fclose(mark);
      }
    }
    usleep(20000);
  }
  unlink("fg");
  unlink("background");
  tcsetpgrp(STDIN_FILENO, job);
  return -1;
}

}  // namespace

// What the terminal holds for the shell to read, read at once.
void WriteWhatIsLeft() {
  while (!Exists("read-left")) usleep(20000);
  termios settings{};
  tcgetattr(STDIN_FILENO, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  // Written under its final name at once, so that its presence means it is whole.
  if (FILE* left = std::fopen("left.part", "w")) {
    if (got > 0) std::fwrite(bytes, 1, static_cast<std::size_t>(got), left);
    std::fclose(left);
    std::rename("left.part", "left");
  }
}

int main(int argc, char** argv) {
  bool background = false;
  bool left = false;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    background = background || std::strcmp(argv[1], "--background") == 0;
    left = left || std::strcmp(argv[1], "--left") == 0;
    --argc;
    ++argv;
  }
  if (argc < 2) return 2;
  signal(SIGTTOU, SIG_IGN);
  signal(SIGTTIN, SIG_IGN);
  signal(SIGTSTP, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    if (FILE* pid = std::fopen("pid", "w")) {
      std::fprintf(pid, "%d\n", static_cast<int>(getpid()));
      std::fclose(pid);
    }
    if (FILE* tty = std::fopen("tty", "w")) {
      const char* name = ttyname(STDIN_FILENO);
      std::fprintf(tty, "%s\n", name != nullptr ? name : "");
      std::fclose(tty);
    }
    setpgid(0, 0);
    if (!background) tcsetpgrp(STDIN_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    signal(SIGTTIN, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(child, child);
  if (background) {
    const int ended = BringToForegroundOnFg(child);
    if (ended >= 0) return ended;
  } else {
    tcsetpgrp(STDIN_FILENO, child);
  }
  for (;;) {
    int status = 0;
    const pid_t changed = waitpid(child, &status, WUNTRACED | WNOHANG);
    if (changed < 0) return 2;
    if (changed == 0) {
      if (Exists("take")) {
        unlink("take");
        tcsetpgrp(STDIN_FILENO, getpgrp());
        if (FILE* mark = std::fopen("taken", "w")) std::fclose(mark);
      }
      if (Exists("give")) {
        unlink("give");
        tcsetpgrp(STDIN_FILENO, child);
        if (FILE* mark = std::fopen("given", "w")) std::fclose(mark);
      }
      usleep(5000);
      continue;
    }
    if (WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      if (FILE* mark = std::fopen("stopped", "w")) std::fclose(mark);
      while (!Exists("resume")) usleep(20000);
      char word[8] = {};
      if (FILE* resume = std::fopen("resume", "r")) {
        if (std::fgets(word, sizeof word, resume) == nullptr) word[0] = '\0';
        std::fclose(resume);
      }
      unlink("resume");
      unlink("stopped");
      if (std::strncmp(word, "bg", 2) == 0) {
        kill(-child, SIGCONT);
        const int ended = BringToForegroundOnFg(child);
        if (ended >= 0) return ended;
      } else {
        tcsetpgrp(STDIN_FILENO, child);
        kill(-child, SIGCONT);
      }
      continue;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      if (left) WriteWhatIsLeft();
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
}
