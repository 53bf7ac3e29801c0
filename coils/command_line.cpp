#include "coils/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "console/utf8.h"

namespace {

constexpr std::string_view kUsage = "Usage: rurovi [-h | --help] [-V | --version]\n";

constexpr std::string_view kHelp =
    "\n"
    "rurovi computes winding data for air-core cylindrical coils from the\n"
    "inductance wanted: a calculator with Italian texts on a 25 x 80 screen.\n"
    "Run without arguments on a terminal, or with a redirected standard input\n"
    "that answers its prompts, one line per prompt; with the standard output\n"
    "redirected it writes the screen as a plain byte stream.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "Exit status: 0 after the choice 0 at the main menu (or the end of the\n"
    "input at the continue prompt); 2 for an unknown argument; 62 when the\n"
    "input ends at a prompt; 130 after Ctrl+C at a prompt; the error's number\n"
    "after an error report; 128 + n when ended by signal n.\n"
    "\n"
    "See rurovi(1) for the screens, the editing keys and the streams.\n";

// Writes all of `text`; false when the descriptor cannot take it.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The help or the version on the standard output; a text that cannot be
// written is a failure, reported on the standard error.
int Answer(std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text)) return 0;
  const int error = errno;
  const std::string report = std::string("rurovi: cannot write the answer: ") + std::strerror(error) + "\n";
  WriteAll(STDERR_FILENO, report);
  return 1;
}

// The length of the UTF-8 sequence of a printable character that starts
// `text`, or 0 when it starts with anything else: an invalid or overlong
// sequence, a surrogate, or a C1 control (which a terminal may obey).
std::size_t PrintableUtf8Length(std::string_view text) {
  const Utf8Character character =
      DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return character.status == Utf8Status::Character && character.codePoint >= 0xA0 ? character.length : 0;
}

// An argument as it can be shown safely on a terminal: control bytes and
// bytes that are not printable UTF-8 are written as \xHH.
std::string Shown(std::string_view argument) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string shown;
  while (!argument.empty()) {
    const auto byte = static_cast<unsigned char>(argument[0]);
    std::size_t length = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      shown += argument[0];
    } else if (byte >= 0x80 && (length = PrintableUtf8Length(argument)) > 0) {
      shown += argument.substr(0, length);
    } else {
      length = 1;
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0Fu];
    }
    argument.remove_prefix(length);
  }
  return shown;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  const std::string help = std::string(kUsage) + std::string(kHelp);
  std::string_view answer;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      if (answer.empty()) answer = help;
    } else if (argument == "--version" || argument == "-V") {
      if (answer.empty()) answer = "rurovi " RUROVI_VERSION "\n";
    } else {
      const std::string report = "rurovi: unknown argument '" + Shown(argument) + "'\n" + std::string(kUsage);
      WriteAll(STDERR_FILENO, report);
      return 2;
    }
  }
  if (answer.empty()) return std::nullopt;
  return Answer(answer);
}
