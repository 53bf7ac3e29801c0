#include "cli/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/calc_command.h"
#include "cli/shown_text.h"
#include "cli/usage_text.h"
#include "console/exit_status.h"
#include "platform/platform.h"

namespace {

// The help's last line names the manual that comes with the program: the
// manual page on POSIX, the plain text beside rurovi.exe in the Windows zip.
constexpr std::string_view kManualLine =
    "\nSee " RUROVI_MANUAL " for the screens, the editing keys, the streams and calc.\n";

// The help or the version on the standard output; a text that cannot be
// written is a failure, reported on the standard error.
int Answer(std::string_view text) {
  if (WriteAllBytes(kStandardOutput, text)) return kExitSuccess;
  const int error = errno;
  const std::string report = std::string("rurovi: cannot write the answer: ") + std::strerror(error) + "\n";
  WriteAllBytes(kStandardError, report);
  return kExitUnwritable;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  const std::string help = HelpText() + std::string(kManualLine);
  std::string_view answer;
  // A lone "--" first ends the options, as POSIX utilities take it.
  int first = 1;
  const bool optionsEnded = argc > 1 && std::string_view(argv[1]) == "--";
  if (optionsEnded) ++first;
  if (first < argc && std::string_view(argv[first]) == "calc") {
    return RunCalcCommand(argc - first - 1, argv + first + 1);
  }
  for (int i = first; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // After "--" every argument is an operand, and the calculator takes none.
    if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      if (answer.empty()) answer = help;
    } else if (!optionsEnded && (argument == "--version" || argument == "-V")) {
      if (answer.empty()) answer = "rurovi " RUROVI_VERSION "\n";
    } else {
      const std::string report = "rurovi: unknown argument '" + Shown(argument) + "'\n" + UsageText();
      WriteAllBytes(kStandardError, report);
      return kExitUsage;
    }
  }
  if (answer.empty()) return std::nullopt;
  return Answer(answer);
}
