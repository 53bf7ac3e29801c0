// Two builds of the program against each other on redirected streams: the
// same scripted sessions piped through both, several side by side, must give
// the same bytes and the same exit statuses. The Windows program under wine
// and the builds for other processors under qemu are held to the Linux
// x86-64 program so.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/process.h"

namespace support {

// What one session gave.
struct SessionOutcome {
  std::string out;
  std::string err;
  int status = -1;
  std::string failure;  // empty when the run ended normally
};

// The script piped through the command (a file with InputKind::File).
SessionOutcome RunSession(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment, const std::string& script,
                          InputKind inputKind);

// Runs one session of one build.
using SessionRunner = std::function<SessionOutcome(const std::string& script, InputKind inputKind)>;

struct ParityResult {
  int sessions = 0;
  int differences = 0;
  std::vector<std::string> reports;  // the first few differences, shown
  std::vector<int> statuses;         // how many sessions ended with each status, 0 to 255
  // The statuses seen, as " status:count" each.
  std::string Seen() const;
};

// The seeded generator's first `sessions` scripts through the reference and
// the other build, on `threads` threads; one session in five reads its
// answers from a file, the others from a pipe. The names label the builds
// in the reports.
ParityResult CompareSessions(unsigned seed, int sessions, int threads, const std::string& referenceName,
                             const SessionRunner& reference, const std::string& otherName,
                             const SessionRunner& other);

}  // namespace support
