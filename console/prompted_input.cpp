/*
 * Asks for a line of input until it holds exactly one item for each target, then stores the items.
 * Each pass shows the prompt, has the line edited, echoes it and scans it from left to right, with
 * the position and next character that one item returns deciding where the following one starts.
 * Scanned values wait in a buffer of variants, so a line refused halfway leaves the caller's
 * variables untouched. End of input and the interrupt leave the loop without storing anything.
 */
#include "console/prompted_input.h"

#include <array>
#include <vector>

#include "console/error_report.h"
#include "console/exit_status.h"
#include "console/key_input.h"
#include "console/line_editor.h"
#include "console/number_entry.h"
#include "console/run_time_error.h"
#include "console/screen.h"

namespace {

bool IsSkippedBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

unsigned char CharacterAt(std::string_view entry, std::size_t position) {
  return position < entry.size() ? static_cast<unsigned char>(entry[position]) : 0;
}

using PendingValue = std::variant<std::string, float>;

// Scans one item for each target into `values`; false when the line is not
// acceptable.
bool ScanItems(std::string_view entry, std::span<const PromptTarget> targets,
               std::span<PendingValue> values) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    unsigned char next;
    if (std::holds_alternative<std::string*>(targets[i])) {
      TextItem item = ScanTextItem(entry, position);
      values[i] = std::move(item.text);
      position = item.position;
      next = item.next;
    } else {
      // A number without digits reads as 0, so "5," for two numbers is accepted as 5 and 0.
      const NumberItem item = ScanNumberItem(entry, position);
      values[i] = item.value;
      position = item.position;
      next = item.next;
    }
    const bool last = i + 1 == targets.size();
    // The count of items must match: for two targets, "3" fails because 0 stands where a comma is
    // needed, and "3,4,5" fails because a comma stands where the end is needed.
    if (last ? next != 0 : next != ',') return false;
    ++position;  // past the comma
  }
  return true;
}

// The interrupt: "*Interruzione*" right after the entry, then the end.
[[noreturn]] void Interrupt() {
  DiscardTypedKeys();
  WriteOnScreenAndStream("*Interruzione*");
  EndAfterError(kExitInterrupt);
}

}  // namespace

TextItem ScanTextItem(std::string_view entry, std::size_t position) {
  while (position < entry.size() && IsSkippedBlank(static_cast<unsigned char>(entry[position]))) ++position;
  TextItem item{{}, position, 0};
  if (CharacterAt(entry, position) == '"') {
    const std::size_t start = position + 1;
    const std::size_t close = entry.find('"', start);
    // Without a closing quote the rest of the line is the text, commas and trailing blanks
    // included.
    if (close == std::string_view::npos) {
      item.text = std::string(entry.substr(start));
      item.position = entry.size();
      item.next = 0;
      return item;
    }
    item.text = std::string(entry.substr(start, close - start));
    position = close + 1;
    while (position < entry.size() && IsSkippedBlank(static_cast<unsigned char>(entry[position]))) ++position;
    item.position = position;
    // Anything but a comma or the end here, as the b in "a"b, makes ScanItems refuse the line.
    item.next = CharacterAt(entry, position);
    return item;
  }
  std::size_t end = entry.find(',', position);
  if (end == std::string_view::npos) end = entry.size();
  // Only the text is trimmed; the position stays at the comma. In "ab  ,5", end is 4 and last
  // falls to 2, giving "ab" with a comma next.
  std::size_t last = end;
  while (last > position && entry[last - 1] == ' ') --last;
  item.text = std::string(entry.substr(position, last - position));
  item.position = end;
  item.next = CharacterAt(entry, end);
  return item;
}

void PromptedInput(std::string_view prompt, std::span<const PromptTarget> targets, CodePlace where) {
  MarkStatement(where);
  // The values of a line are held until the whole line is accepted: in place
  // for the few targets of a prompt.
  constexpr std::size_t kHeldInPlace = 4;
  std::array<PendingValue, kHeldInPlace> held;
  std::vector<PendingValue> more(targets.size() > kHeldInPlace ? targets.size() : 0);
  // The span points into one of the two local buffers, so neither may be resized while it is in
  // use.
  const std::span<PendingValue> values = targets.size() > kHeldInPlace
                                             ? std::span<PendingValue>(more)
                                             : std::span<PendingValue>(held).first(targets.size());
  std::string entry;
  for (;;) {
    WriteOnScreenAndStream(prompt);
    WriteOnScreenAndStream("? ");
    const LineEnd end = EditLine(entry);
    // Raised outside the try block, so it leaves the function instead of asking again.
    if (end == LineEnd::EndOfInput) RaiseError(kInputPastEnd);
    // Echoed before the interrupt is handled, so that the stream also shows the entry ahead of the
    // interrupt's text.
    EchoEntryOnStreamOnly(entry);
    if (end == LineEnd::Interrupt) Interrupt();
    AdvanceLineOnScreenAndStream();

    bool accepted = false;
    try {
      accepted = ScanItems(entry, targets, values);
    } catch (const RunTimeError& error) {
      // A number's overflow or bad suffix ends up here; accepted is still false, so the line is
      // asked for again.
      AdvanceLineOnScreenAndStream();
      WriteOnScreenAndStream(ErrorMessage(error.number));
    }
    if (accepted) {
      for (std::size_t i = 0; i < targets.size(); ++i) {
        // ScanItems chose each value's type from the same target, so the std::get calls match.
        if (auto text = std::get_if<std::string*>(&targets[i])) {
          **text = std::get<std::string>(values[i]);
        } else {
          *std::get<float*>(targets[i]) = std::get<float>(values[i]);
        }
      }
      return;
    }
    AdvanceLineOnScreenAndStream();
    WriteOnScreenAndStream("Ricominciare da capo");
    AdvanceLineOnScreenAndStream();
  }
}

void PromptedInput(std::string_view prompt, std::string& target, CodePlace where) {
  const PromptTarget targets[] = {&target};
  PromptedInput(prompt, targets, where);
}

void PromptedInput(std::string_view prompt, float& target, CodePlace where) {
  const PromptTarget targets[] = {&target};
  PromptedInput(prompt, targets, where);
}
