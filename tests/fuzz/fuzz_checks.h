// The checks that the fuzz targets run on each input, and that the replay of
// the saved findings runs again in the test suite. Each check returns an empty
// text when the input passes, or says what went wrong.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "coils/program.h"
#include "console/console_session.h"
#include "console/console_state.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/number_entry.h"
#include "console/prompted_input.h"
#include "console/run_time_error.h"
#include "console/screen.h"

namespace fuzz_checks {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An entry as the line editor makes it: at most 255 bytes, never a byte 0.
inline bool IsPossibleEntry(std::string_view entry) {
  return entry.size() <= kMaxEntryLength && entry.find('\0') == std::string_view::npos;
}

inline unsigned char CharacterAt(std::string_view entry, std::size_t position) {
  return position < entry.size() ? static_cast<unsigned char>(entry[position]) : 0;
}

inline bool IsScanBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

inline std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

inline std::string At(std::string_view entry, std::size_t position) {
  return " (entry " + Hex(entry) + ", item from " + std::to_string(position) + ")";
}

// ---------------------------------------------------------------------------
// Numeric items

struct NumberOutcome {
  bool raised = false;
  int error = 0;
  NumberItem item{};
};

inline NumberOutcome ScanNumber(std::string_view entry, std::size_t position) {
  NumberOutcome outcome;
  try {
    outcome.item = ScanNumberItem(entry, position);
  } catch (const RunTimeError& error) {
    outcome.raised = true;
    outcome.error = error.number;
  }
  return outcome;
}

inline bool SameOutcome(const NumberOutcome& a, const NumberOutcome& b) {
  if (a.raised || b.raised) return a.raised == b.raised && a.error == b.error;
  std::uint32_t bitsA = 0;
  std::uint32_t bitsB = 0;
  std::memcpy(&bitsA, &a.item.value, sizeof bitsA);
  std::memcpy(&bitsB, &b.item.value, sizeof bitsB);
  return bitsA == bitsB && a.item.next == b.item.next;
}

// The expected reading of an entry that is one plain decimal number with no
// blanks: sign, digits with at most one point, an exponent letter with an
// optional sign and digits, and at most one type suffix. The reference value
// comes from the C library's correctly rounded conversion of the same text
// with every significant digit past the 18th written as 0 (those digits are
// dropped, not rounded), and then from the rounding of that double to single.
// False when the entry is not of that form.
inline bool PlainDecimalReading(std::string_view entry, NumberOutcome& expected) {
  std::string text;
  std::size_t i = 0;
  if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) text += entry[i++];
  bool point = false;
  bool exponent = false;
  int significant = 0;
  for (; i < entry.size(); ++i) {
    const char c = entry[i];
    if (c >= '0' && c <= '9') {
      if (c != '0' || significant > 0) ++significant;
      text += significant > 18 ? '0' : c;
    } else if (c == '.' && !point) {
      point = true;
      text += c;
    } else {
      break;
    }
  }
  if (i < entry.size() && (entry[i] == 'E' || entry[i] == 'e' || entry[i] == 'D' || entry[i] == 'd')) {
    exponent = true;
    text += 'e';
    ++i;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) text += entry[i++];
    while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9') text += entry[i++];
  }
  char suffix = 0;
  if (i < entry.size() && std::strchr("!#%&", entry[i]) != nullptr) suffix = entry[i++];
  if (i != entry.size()) return false;

  const double exact = std::strtod(text.c_str(), nullptr);
  expected = NumberOutcome{};
  if (std::isinf(exact)) {
    expected.raised = true;
    expected.error = 6;
    return true;
  }
  const bool whole = !point && !exponent;
  if ((suffix == '%' && !(whole && exact >= -32768.0 && exact <= 32767.0)) ||
      (suffix == '&' && !(whole && exact >= -2147483648.0 && exact <= 2147483647.0))) {
    expected.raised = true;
    expected.error = 13;
    return true;
  }
  const float single = static_cast<float>(exact);
  if (std::isinf(single)) {
    expected.raised = true;
    expected.error = 6;
    return true;
  }
  // A number whose digits are all zero is +0, whatever its sign.
  expected.item.value = significant == 0 ? 0.0f : single;
  expected.item.position = entry.size();
  expected.item.next = 0;
  return true;
}

// Scans the entry item by item, as a prompt with as many number targets as
// the entry has items would; then compares the first item with its reading
// once every blank is taken out, and with the reference reading of a plain
// decimal number.
// An item scanned from `start` must end within the entry, not before its
// start, with the character it stopped at as its next character.
inline std::string CheckItemEnd(std::string_view entry, std::size_t start, std::size_t end,
                                unsigned char next) {
  if (end > entry.size()) return "position " + std::to_string(end) + " past the entry" + At(entry, start);
  if (end < start) return "position " + std::to_string(end) + " went back" + At(entry, start);
  if (next != CharacterAt(entry, end))
    return "next " + std::to_string(next) + " is not the character at " + std::to_string(end) +
           At(entry, start);
  return {};
}

inline std::string CheckNumberEntry(std::string_view entry) {
  if (!IsPossibleEntry(entry)) return {};
  std::size_t position = 0;
  for (;;) {
    const NumberOutcome outcome = ScanNumber(entry, position);
    if (outcome.raised) {
      if (outcome.error != 6 && outcome.error != 13)
        return "ScanNumberItem raised error " + std::to_string(outcome.error) + At(entry, position);
      break;
    }
    const NumberItem& item = outcome.item;
    if (std::string fault = CheckItemEnd(entry, position, item.position, item.next); !fault.empty())
      return fault;
    if (IsScanBlank(item.next)) return "a blank left before the next character" + At(entry, position);
    if (!std::isfinite(item.value)) return "a value that is not finite" + At(entry, position);
    if (item.next != ',') break;
    position = item.position + 1;
  }

  // Blanks never change a decimal number: the same entry without them reads
  // the same value, the same error and the same next character.
  std::size_t start = 0;
  while (IsScanBlank(CharacterAt(entry, start))) ++start;
  if (CharacterAt(entry, start) != '&') {
    std::string packed;
    for (char c : entry) {
      if (!IsScanBlank(static_cast<unsigned char>(c))) packed += c;
    }
    const NumberOutcome spaced = ScanNumber(entry, 0);
    const NumberOutcome tight = ScanNumber(packed, 0);
    if (!SameOutcome(spaced, tight))
      return "the blanks changed the reading of " + Hex(entry) + " (without them " + Hex(packed) + ")";
  }

  NumberOutcome expected;
  if (PlainDecimalReading(entry, expected)) {
    const NumberOutcome got = ScanNumber(entry, 0);
    const bool same = expected.raised
                          ? got.raised && got.error == expected.error
                          : !got.raised && got.item.next == 0 && got.item.position == entry.size() &&
                                (expected.item.value == 0.0f && !std::signbit(expected.item.value)
                                     ? SameOutcome(got, expected)
                                     : got.item.value == expected.item.value);
    if (!same) {
      const std::string gotText =
          got.raised ? "error " + std::to_string(got.error) : "value " + std::to_string(got.item.value);
      const std::string wantText = expected.raised ? "error " + std::to_string(expected.error)
                                                   : "value " + std::to_string(expected.item.value);
      return "the decimal number " + std::string(entry) + " read as " + gotText + ", expected " + wantText;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// Text items

inline std::string CheckTextEntry(std::string_view entry) {
  if (!IsPossibleEntry(entry)) return {};
  std::size_t position = 0;
  for (;;) {
    const TextItem item = ScanTextItem(entry, position);
    if (std::string fault = CheckItemEnd(entry, position, item.position, item.next); !fault.empty())
      return fault;
    if (item.text.size() > entry.size() - position)
      return "a text longer than the entry" + At(entry, position);
    std::size_t start = position;
    while (IsScanBlank(CharacterAt(entry, start))) ++start;
    if (CharacterAt(entry, start) == '"') {
      if (item.text.find('"') != std::string::npos)
        return "a quoted text holds a quote" + At(entry, position);
      if (entry.find('"', start + 1) == std::string_view::npos) {
        if (item.position != entry.size() || item.next != 0 || item.text != entry.substr(start + 1))
          return "an unclosed quoted text does not run to the end" + At(entry, position);
      } else if (IsScanBlank(item.next)) {
        return "a blank left after the closing quote" + At(entry, position);
      }
    } else {
      if (item.text.find(',') != std::string::npos) return "a plain text holds a comma" + At(entry, position);
      if (!item.text.empty() && item.text.back() == ' ')
        return "a plain text keeps a trailing blank" + At(entry, position);
      if (!item.text.empty() && IsScanBlank(static_cast<unsigned char>(item.text.front())))
        return "a plain text keeps a leading blank" + At(entry, position);
      if (item.next != ',' && item.next != 0)
        return "a plain text ends at " + std::to_string(item.next) + At(entry, position);
    }
    if (item.next != ',') break;
    position = item.position + 1;
  }
  return {};
}

// ---------------------------------------------------------------------------
// Streams for the console

// A memory file that holds the input of one run, rewound to its start, and
// /dev/null for the output. Both stay open for the whole process.
class InputFile {
 public:
  static InputFile& Get() {
    static InputFile file;
    return file;
  }

  bool Load(std::string_view bytes) {
    if (fd_ < 0 || nullFd_ < 0) return false;
    if (ftruncate(fd_, 0) != 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (wrote <= 0) return false;
      done += static_cast<std::size_t>(wrote);
    }
    return Rewind();
  }

  bool Rewind() { return lseek(fd_, 0, SEEK_SET) == 0; }

  int fd() const { return fd_; }
  int nullFd() const { return nullFd_; }

 private:
  InputFile()
      : fd_(memfd_create("rurovi-fuzz-input", MFD_CLOEXEC)),
        nullFd_(open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
  int fd_;
  int nullFd_;
};

inline bool CursorInRange() {
  return console.cursorRow >= 1 && console.cursorRow <= kScreenRows && console.cursorColumn >= 1 &&
         console.cursorColumn <= kScreenColumns + 1;
}

inline std::string CursorText() {
  return "cursor at row " + std::to_string(console.cursorRow) + ", column " +
         std::to_string(console.cursorColumn);
}

// ---------------------------------------------------------------------------
// The line editor

// After Enter or the interrupt the cursor stands right after the entry, and
// the cells before it show the entry. Each line starts where the last one
// ended on a screen that started blank, so every cell of the text window
// after the entry is blank: whatever a longer state of the entry covered has
// been blanked again.
inline std::string CheckEntryOnScreen(const std::string& entry) {
  const long end = static_cast<long>(console.cursorRow - 1) * kScreenColumns + (console.cursorColumn - 1);
  const long first = end - static_cast<long>(entry.size());
  if (first < 0) return "the entry would start above the screen, " + CursorText();
  const auto cellAt = [](long cell) { return console.cells[cell / kScreenColumns][cell % kScreenColumns]; };
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const unsigned char shown = cellAt(first + static_cast<long>(i));
    if (shown != static_cast<unsigned char>(entry[i])) {
      return "character " + std::to_string(i) + " of the entry " + Hex(entry) + " shows as " +
             std::to_string(shown) + ", " + CursorText();
    }
  }
  for (long cell = end; cell < static_cast<long>(kWindowRows) * kScreenColumns; ++cell) {
    if (cellAt(cell) != kBlank) {
      return "row " + std::to_string(cell / kScreenColumns + 1) + ", column " +
             std::to_string(cell % kScreenColumns + 1) + " after the entry " + Hex(entry) + " shows " +
             std::to_string(cellAt(cell)) + ", " + CursorText();
    }
  }
  return {};
}

// Edits line after line until the input ends. `keys` reads the bytes as a
// terminal's key sequences instead of a redirected input's bytes.
inline std::string EditLines(std::string_view bytes, bool keys, int row, int column) {
  InputFile& file = InputFile::Get();
  if (!file.Load(bytes)) return "the input file could not be written";
  ResetConsole(file.fd(), file.nullFd());
  streams.inputIsTerminal = keys;
  SetCursor(row, column);
  const std::string mode = keys ? "keys" : "bytes";
  std::string entry;
  // Every line takes at least one byte, and the input end ends the loop.
  for (std::size_t lines = 0; lines <= bytes.size(); ++lines) {
    const LineEnd end = EditLine(entry);
    if (!CursorInRange()) return mode + ": " + CursorText();
    if (entry.size() > kMaxEntryLength)
      return mode + ": an entry of " + std::to_string(entry.size()) + " bytes";
    if (entry.find('\0') != std::string::npos) return mode + ": a byte 0 in the entry " + Hex(entry);
    if (end == LineEnd::EndOfInput) return {};
    if (std::string failure = CheckEntryOnScreen(entry); !failure.empty()) return mode + ": " + failure;
  }
  return mode + ": more lines than bytes of input";
}

inline std::string CheckLineEditor(std::string_view bytes) {
  for (bool keys : {false, true}) {
    // From the top of the screen, and from near the bottom of the text window,
    // where the entry soon makes it scroll.
    for (const auto& [row, column] : {std::pair{1, 1}, std::pair{kWindowRows, 75}}) {
      std::string failure;
      try {
        failure = EditLines(bytes, keys, row, column);
      } catch (const RunTimeError& error) {
        failure = "the editor raised error " + std::to_string(error.number);
      } catch (const ProgramExit& end) {
        failure = "the editor ended the program with status " + std::to_string(end.status);
      }
      streams.inputIsTerminal = false;
      if (!failure.empty()) return failure;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The key decoder

inline std::string CheckKeyDecoder(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (unsigned char erase : {static_cast<unsigned char>(127), static_cast<unsigned char>(8)}) {
    std::size_t position = 0;
    while (position < text.size()) {
      const std::size_t left = text.size() - position;
      const auto failed = [&](const std::string& what) {
        return what + " at byte " + std::to_string(position) + " of " + Hex(text) + " (erase " +
               std::to_string(erase) + ")";
      };
      Key key;
      std::size_t used = DecodeKey(bytes + position, left, false, erase, key);
      if (used > left) return failed("took " + std::to_string(used) + " bytes of " + std::to_string(left));
      if (used > 0) {
        // A key is decided by its own bytes: without what follows them they
        // give the same key, at once or once nothing more can come.
        Key alone;
        std::size_t aloneUsed = DecodeKey(bytes + position, used, false, erase, alone);
        if (aloneUsed == 0) aloneUsed = DecodeKey(bytes + position, used, true, erase, alone);
        if (aloneUsed != used || !(alone == key))
          return failed("the key of " + std::to_string(used) + " bytes decodes otherwise on its own");
      } else {
        used = DecodeKey(bytes + position, left, true, erase, key);
        if (used == 0) return failed("a complete decode took nothing");
        if (used > left) return failed("took " + std::to_string(used) + " bytes of " + std::to_string(left));
      }
      if (key.mods > (kShift | kAlt | kCtrl)) return failed("modifiers " + std::to_string(key.mods));
      if (key.id == KeyId::Function && (key.code < 1 || key.code > 12))
        return failed("function key " + std::to_string(key.code));
      if (bytes[position] == erase && !(used == 1 && key == Key{KeyId::Byte, 8, 0}))
        return failed("the erase character is not Backspace");
      position += used;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The whole program

inline std::string CheckProgram(std::string_view bytes) {
  InputFile& file = InputFile::Get();
  if (!file.Load(bytes)) return "the input file could not be written";
  int status = 0;
  try {
    status = RunOnStreams(file.fd(), file.nullFd());
  } catch (const RunTimeError& error) {
    return "error " + std::to_string(error.number) + " left the program";
  } catch (const ProgramExit& end) {
    return "an end with status " + std::to_string(end.status) + " left the program";
  }
  if (status < 0 || status > 255) return "exit status " + std::to_string(status);
  if (!CursorInRange()) return "after the run the " + CursorText();
  return {};
}

// ---------------------------------------------------------------------------
// The targets by name: the name of each fuzz executable, which is also the
// folder of its corpus seeds and of its saved findings.

using Check = std::string (*)(std::string_view);

struct Target {
  const char* name;
  Check check;
};

inline constexpr Target kTargets[] = {
    {"number_entry_fuzz", CheckNumberEntry}, {"text_item_fuzz", CheckTextEntry},
    {"line_editor_fuzz", CheckLineEditor},   {"key_decoder_fuzz", CheckKeyDecoder},
    {"program_fuzz", CheckProgram},
};

inline Check CheckOf(std::string_view name) {
  for (const Target& target : kTargets) {
    if (name == target.name) return target.check;
  }
  return nullptr;
}

// The body of a fuzz target: a failed check aborts, which the fuzzer reports
// as a crash with the input that caused it.
inline int RunFuzzCheck(Check check, const std::uint8_t* data, std::size_t size) {
  const std::string failure = check(AsText(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace fuzz_checks
