/*
 * Runs the same generated scripts through two session runners on several threads and compares
 * output, standard error and exit status. The worker threads share an atomic counter that hands
 * out script indices and a mutex that guards the result. Both runs of a session take place outside
 * that mutex, so that sessions overlap. RunSession turns one process run into the outcome that
 * such a comparison needs.
 */
#include "support/session_parity.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "support/session_scripts.h"

namespace support {

SessionOutcome RunSession(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment, const std::string& script,
                          InputKind inputKind) {
  RunOptions options;
  options.input = script;
  options.inputKind = inputKind;
  options.environment = environment;
  options.timeout = Patience(std::chrono::milliseconds(60000));
  const RunResult result = Run(command, options);
  SessionOutcome outcome;
  outcome.out = result.out;
  outcome.status = result.exitCode;
  // A timeout, a signal or a failed start all end here. CompareSessions counts such a session as a
  // difference even when both sides fail alike.
  if (!result.exited()) outcome.failure = "did not end normally";
  outcome.err = result.err;
  return outcome;
}

std::string ParityResult::Seen() const {
  std::string seen;
  // Three sessions with status 0 and one with 6 give " 0:3 6:1", leading space included.
  for (std::size_t status = 0; status < statuses.size(); ++status) {
    if (statuses[status] == 0) continue;
    seen += ' ';
    seen += std::to_string(status);
    seen += ':';
    seen += std::to_string(statuses[status]);
  }
  return seen;
}

ParityResult CompareSessions(unsigned seed, int sessions, int threads, const std::string& referenceName,
                             const SessionRunner& reference, const std::string& otherName,
                             const SessionRunner& other) {
  std::vector<std::string> scripts;
  ScriptMaker maker(seed);
  // Made before the threads start, so script i depends on the seed alone and not on scheduling.
  for (int i = 0; i < sessions; ++i) scripts.push_back(maker.Session());

  ParityResult result;
  result.sessions = sessions;
  result.statuses.assign(256, 0);
  std::atomic<int> next{0};
  std::mutex lock;
  auto work = [&] {
    for (int i = next++; i < sessions; i = next++) {
      const std::string& script = scripts[static_cast<std::size_t>(i)];
      // Chosen by index, so both runners get the same kind: sessions 0, 5 and 10 read a file.
      const InputKind kind = i % 5 == 0 ? InputKind::File : InputKind::Pipe;
      const SessionOutcome first = reference(script, kind);
      const SessionOutcome second = other(script, kind);
      const std::lock_guard<std::mutex> guard(lock);
      // Counts the reference's status only; -1, from a run without an exit code, has no slot.
      if (first.status >= 0 && first.status < 256) ++result.statuses[static_cast<std::size_t>(first.status)];
      if (first.out == second.out && first.err == second.err && first.status == second.status &&
          first.failure.empty() && second.failure.empty()) {
        continue;
      }
      ++result.differences;
      // Caps the texts, while `differences` goes on counting. Reports stand in the order sessions
      // finish.
      if (result.reports.size() < 5) {
        result.reports.push_back(
            "session " + std::to_string(i) + ": input " + Visible(script) +
            (kind == InputKind::File ? " (a file)" : "") + "\n  " + referenceName + " status " +
            std::to_string(first.status) + " " + first.failure + ": " + Visible(first.out) + "\n  " +
            otherName + " status " + std::to_string(second.status) + " " + second.failure + ": " +
            Visible(second.out) + "\n  standard errors: " + Visible(first.err) + " / " + Visible(second.err));
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);
  // The workers hold references to this function's locals, so they must end before it returns.
  for (std::thread& worker : workers) worker.join();
  return result;
}

}  // namespace support
