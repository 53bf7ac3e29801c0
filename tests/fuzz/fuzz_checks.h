// The checks that the fuzz targets run on each input, and that the replay of
// the saved findings runs again in the test suite. Each check returns an empty
// text when the input passes, or says what went wrong.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coils/menus.h"
#include "coils/program.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/number_entry.h"
#include "console/prompted_input.h"
#include "console/renderer.h"
#include "console/run_time_error.h"
#include "console/screen.h"
#include "console/stream_io.h"
#include "console/terminal_charset.h"
#include "fuzz/calc_checks.h"
#include "fuzz/editor_reference.h"
#include "fuzz/extended_check.h"
#include "fuzz/item_reference.h"
#include "fuzz/key_encodings.h"
#include "fuzz/more_checks.h"
#include "fuzz/session_model.h"
#include "platform/platform.h"
#include "support/terminal_interpreter.h"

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

using more_checks::HexOf;

inline std::string At(std::string_view entry, std::size_t position) {
  return " (entry " + HexOf(entry) + ", item from " + std::to_string(position) + ")";
}

// Sets the program's seams for as long as it lives.
class Seams {
 public:
  Seams(KeySource source, DrawStep step) {
    SetKeySource(source);
    SetDrawStep(step);
  }
  ~Seams() {
    SetKeySource(nullptr);
    SetDrawStep(nullptr);
  }
  Seams(const Seams&) = delete;
  Seams& operator=(const Seams&) = delete;
};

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

inline std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::string DescribeNumber(bool raised, int error, float value, std::size_t position,
                                  unsigned char next) {
  if (raised) return "error " + std::to_string(error);
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (bits %08x)", static_cast<double>(value),
                static_cast<unsigned>(BitsOf(value)));
  return std::string(text) + ", position " + std::to_string(position) + ", next " + std::to_string(next);
}

// An item starts at the start of the entry and after each comma, as a prompt
// with as many targets would read them.
inline bool StartsItem(std::string_view entry, std::size_t position) {
  return position == 0 || entry[position - 1] == ',';
}

// Every item of the entry read by the program and by the reference: the same
// error, or the same value to the bit, the same position after the item and
// the same next character.
inline std::string CheckNumberEntry(std::string_view entry) {
  if (!IsPossibleEntry(entry)) return {};
  for (std::size_t position = 0; position <= entry.size(); ++position) {
    if (!StartsItem(entry, position)) continue;
    const NumberOutcome got = ScanNumber(entry, position);
    const item_reference::NumberReading want = item_reference::ReadNumber(entry, position);
    const bool same = got.raised ? want.error == got.error
                                 : want.error == 0 && BitsOf(want.value) == BitsOf(got.item.value) &&
                                       want.position == got.item.position && want.next == got.item.next;
    if (!same) {
      return "the number read as " +
             DescribeNumber(got.raised, got.error, got.item.value, got.item.position, got.item.next) +
             ", expected " +
             DescribeNumber(want.error != 0, want.error, want.value, want.position, want.next) +
             At(entry, position);
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// Text items

inline std::string CheckTextEntry(std::string_view entry) {
  if (!IsPossibleEntry(entry)) return {};
  for (std::size_t position = 0; position <= entry.size(); ++position) {
    if (!StartsItem(entry, position)) continue;
    const TextItem got = ScanTextItem(entry, position);
    const item_reference::TextReading want = item_reference::ReadText(entry, position);
    if (got.text != want.text || got.position != want.position || got.next != want.next) {
      return "the text read as " + HexOf(got.text) + " to " + std::to_string(got.position) + " (next " +
             std::to_string(got.next) + "), expected " + HexOf(want.text) + " to " +
             std::to_string(want.position) + " (next " + std::to_string(want.next) + ")" +
             At(entry, position);
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// Streams for the console

using calc_checks::ReadFrom;

// Memory files for the input of one run, rewound to its start, and for its
// output, and /dev/null. They stay open for the whole process.
class InputFile {
 public:
  static InputFile& Get() {
    static InputFile file;
    return file;
  }

  bool Load(std::string_view bytes) {
    if (fd_ < 0 || nullFd_ < 0 || outputFd_ < 0) return false;
    if (ftruncate(fd_, 0) != 0 || ftruncate(outputFd_, 0) != 0 || lseek(outputFd_, 0, SEEK_SET) != 0)
      return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (wrote <= 0) return false;
      done += static_cast<std::size_t>(wrote);
    }
    return Rewind();
  }

  bool Rewind() { return lseek(fd_, 0, SEEK_SET) == 0; }

  // Everything written to the output file since the last Load.
  std::string Output() const {
    off_t offset = 0;
    return ReadFrom(outputFd_, offset);
  }

  int fd() const { return fd_; }
  int nullFd() const { return nullFd_; }
  int outputFd() const { return outputFd_; }

 private:
  InputFile()
      : fd_(memfd_create("rurovi-fuzz-input", MFD_CLOEXEC)),
        nullFd_(open("/dev/null", O_WRONLY | O_CLOEXEC)),
        outputFd_(memfd_create("rurovi-fuzz-output", MFD_CLOEXEC)) {}
  int fd_;
  int nullFd_;
  int outputFd_;
};

inline bool CursorInRange() {
  return ScreenModel().cursorRow >= 1 && ScreenModel().cursorRow <= kScreenRows &&
         ScreenModel().cursorColumn >= 1 && ScreenModel().cursorColumn <= kScreenColumns + 1;
}

inline std::string CursorText() {
  return "cursor at row " + std::to_string(ScreenModel().cursorRow) + ", column " +
         std::to_string(ScreenModel().cursorColumn);
}

// ---------------------------------------------------------------------------
// The line editor

// The cell of the cursor, counted along the screen from 0 at the top left.
inline long CursorCell() {
  return static_cast<long>(ScreenModel().cursorRow - 1) * kScreenColumns + (ScreenModel().cursorColumn - 1);
}

inline unsigned char CellAt(long cell) {
  return ScreenModel().cells[cell / kScreenColumns][cell % kScreenColumns];
}

// The reference editor that runs beside the program's, key by key: the key
// source of the check (FollowedKey) calls BeforeKeyRead and AfterKeyRead
// around every key the program reads.
struct EditorFollower {
  std::string_view input;  // the bytes, when they come from a redirected input
  bool keys = false;       // the input is read as a terminal's key sequences
  std::size_t nextByte = 0;
  int lastByte = -1;
  bool functionKeyRow = false;
  editor_reference::Line line;
  bool havePress = false;
  KeyPress press;
  int bellsAtRead = 0;
  std::size_t keysRead = 0;
  std::string failure;

  void Fail(const std::string& what) {
    if (failure.empty())
      failure = what + " (entry " + HexOf(line.entry) + ", position " + std::to_string(line.position) + ")";
  }

  void StartLine(long origin) {
    line = editor_reference::Line{};
    line.origin = origin;
    line.PlaceCursor();
    havePress = false;
  }

  // Gives the reference the key that the program read last.
  void Apply() {
    if (!havePress) return;
    havePress = false;
    if (press.endOfInput) return;
    if (keys) {
      line.Apply(editor_reference::KeyAction(press.key), press.key.code, functionKeyRow);
      return;
    }
    if (nextByte >= input.size()) return Fail("a key read after the last byte");
    if (!(press.key == Key{KeyId::Byte, static_cast<unsigned char>(input[nextByte]), 0}))
      Fail("byte " + std::to_string(static_cast<unsigned char>(input[nextByte])) + " read as another key");
    TakeByte();
  }

  // Redirected input: each byte is a key, with its Ctrl meaning.
  void TakeByte() {
    const auto byte = static_cast<unsigned char>(input[nextByte++]);
    const bool followsReturn = lastByte == 13;
    lastByte = byte;
    editor_reference::Action action = editor_reference::ControlAction(byte);
    if (byte == 10)
      action = followsReturn ? editor_reference::Action::Nothing : editor_reference::Action::Enter;
    line.Apply(action, byte, functionKeyRow);
  }

  // The screen and the cursor as the reference has them, while a key is awaited.
  void Compare() {
    if (!failure.empty()) return;
    if (!ScreenModel().cursorShown) return Fail("the cursor is hidden while a line is typed");
    if (ScreenModel().insertCursor != line.insert)
      return Fail("the cursor shape is not that of the insert mode");
    if (CursorCell() != line.CursorCell())
      return Fail(CursorText() + ", expected cell " + std::to_string(line.CursorCell()));
    CompareCells();
    if (ScreenModel().functionKeyRow != functionKeyRow)
      return Fail("the function-key row is not as switched");
    if (keys) {
      const int bells = PendingScreenChanges().bells - bellsAtRead;
      if (bells != line.bells)
        return Fail(std::to_string(bells) + " bells for the key, expected " + std::to_string(line.bells));
    }
    line.bells = 0;
  }

  void CompareCells() {
    for (std::size_t i = 0; i < line.longest; ++i) {
      const long cell = line.origin + static_cast<long>(i);
      if (cell < 0) continue;  // scrolled off the top
      const unsigned char want = i < line.entry.size() ? static_cast<unsigned char>(line.entry[i]) : kBlank;
      if (CellAt(cell) != want)
        return Fail("character " + std::to_string(i) + " of the entry shows as " +
                    std::to_string(CellAt(cell)));
    }
  }

  void BeforeKeyRead() {
    Apply();
    Compare();
  }

  void AfterKeyRead(const KeyPress& read) {
    press = read;
    havePress = true;
    ++keysRead;
    bellsAtRead = PendingScreenChanges().bells;
  }
};

inline EditorFollower* editorFollower = nullptr;

inline void BeforeKeyRead() {
  if (editorFollower != nullptr) editorFollower->BeforeKeyRead();
}

inline void AfterKeyRead(const KeyPress& press) {
  if (editorFollower != nullptr) editorFollower->AfterKeyRead(press);
}

// The key source of the line-editor check.
inline KeyPress FollowedKey() {
  BeforeKeyRead();
  const KeyPress press = ReadTypedKey();
  AfterKeyRead(press);
  return press;
}

// Edits line after line until the input ends, from the cursor at `row` and
// `column`. `keys` reads the bytes as a terminal's key sequences (with the
// output a terminal too) instead of a redirected input's bytes.
inline std::string EditLines(std::string_view bytes, bool keys, int row, int column) {
  InputFile& file = InputFile::Get();
  if (!file.Load(bytes)) return "the input file could not be written";
  ResetConsole(file.fd(), file.nullFd());
  SetStreamKinds(keys, keys, false);
  SetCursor(row, column);
  EditorFollower follower;
  follower.input = bytes;
  follower.keys = keys;
  editorFollower = &follower;
  const Seams seams(FollowedKey, nullptr);
  long origin = CursorCell();
  std::string entry;
  std::string failure;
  // Every line takes at least one byte, and the input end ends the loop.
  for (std::size_t lines = 0; lines <= bytes.size() && failure.empty(); ++lines) {
    follower.StartLine(origin);
    const LineEnd end = EditLine(entry);
    follower.Apply();
    if (!follower.failure.empty()) {
      failure = follower.failure;
      break;
    }
    if (entry != follower.line.entry) {
      failure = "the line ended as " + HexOf(entry) + ", expected " + HexOf(follower.line.entry);
      break;
    }
    if (ScreenModel().cursorShown) failure = "the cursor still shows after the line";
    origin = follower.line.origin + static_cast<long>(entry.size());
    if (end == LineEnd::EndOfInput) break;
    if (!follower.line.ended) failure = "the line ended before its Enter";
    // Enter and the interrupt leave the cursor right after the entry, where
    // the next line starts.
    if (CursorCell() != origin) failure = "after the line the " + CursorText();
    if (lines == bytes.size()) failure = "more lines than bytes of input";
  }
  editorFollower = nullptr;
  SetStreamKinds(false, false, false);
  if (failure.empty() && !bytes.empty() && follower.keysRead == 0)
    failure = "the editor read its keys past the key source";
  if (!failure.empty()) return (keys ? "keys: " : "bytes: ") + failure;
  // Each line started where the last one ended, on a screen that started
  // blank: the window after the last entry is blank.
  for (long cell = origin < 0 ? 0 : origin; cell < static_cast<long>(kWindowRows) * kScreenColumns; ++cell) {
    if (CellAt(cell) != kBlank)
      return (keys ? "keys: " : "bytes: ") + std::string("cell ") + std::to_string(cell) +
             " after the entries is not blank";
  }
  return {};
}

inline std::string CheckLineEditor(std::string_view bytes) {
  for (bool keys : {false, true}) {
    // From the top of the screen, from near the bottom of the text window,
    // where the entry soon makes it scroll, and from just past the end of
    // row 24, as after a prompt that ends in column 80.
    for (const auto& [row, column] :
         {std::pair{1, 1}, std::pair{kWindowRows, 75}, std::pair{kWindowRows, kScreenColumns + 1}}) {
      std::string failure;
      try {
        failure = EditLines(bytes, keys, row, column);
      } catch (const RunTimeError& error) {
        failure = "the editor raised error " + std::to_string(error.number);
      } catch (const ProgramExit& end) {
        failure = "the editor ended the program with status " + std::to_string(end.status);
      }
      editorFollower = nullptr;
      SetStreamKinds(false, false, false);
      if (!failure.empty()) return failure;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The key decoder

// Arbitrary bytes: every key decoded takes bytes that are there, gives the
// same key on its own, and is a key the keyboard has.
inline std::string CheckDecodedBytes(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (unsigned char erase : {static_cast<unsigned char>(127), static_cast<unsigned char>(8)}) {
    std::size_t position = 0;
    while (position < text.size()) {
      const std::size_t left = text.size() - position;
      const auto failed = [&](const std::string& what) {
        return what + " at byte " + std::to_string(position) + " of " + HexOf(text) + " (erase " +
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

inline std::string KeyText(const Key& key) {
  return "key " + std::to_string(static_cast<int>(key.id)) + " code " + std::to_string(key.code) + " mods " +
         std::to_string(key.mods);
}

inline const std::vector<key_encodings::Encoding>& CatalogueFor(unsigned char erase) {
  static const std::vector<key_encodings::Encoding> rubout = key_encodings::Catalogue(127);
  static const std::vector<key_encodings::Encoding> backspace = key_encodings::Catalogue(8);
  return erase == 8 ? backspace : rubout;
}

// Keys chosen by the input, two bytes each, sent one after another as their
// terminals send them: decoded, they give the same keys back. A key whose
// bytes are also the start of longer sequences (the Esc key) is told apart
// only by the pause after it, so the keys after it come as a new burst.
inline std::string CheckKeyRoundTrip(std::string_view choices) {
  for (unsigned char erase : {static_cast<unsigned char>(127), static_cast<unsigned char>(8)}) {
    const std::vector<key_encodings::Encoding>& catalogue = CatalogueFor(erase);
    std::vector<const key_encodings::Encoding*> keys;
    for (std::size_t i = 0; i + 1 < choices.size(); i += 2) {
      const std::size_t index =
          (static_cast<unsigned char>(choices[i]) << 8 | static_cast<unsigned char>(choices[i + 1]));
      keys.push_back(&catalogue[index % catalogue.size()]);
    }
    if (choices.empty()) {
      for (const key_encodings::Encoding& encoding : catalogue) keys.push_back(&encoding);
    }
    std::string burst;
    std::vector<const key_encodings::Encoding*> inBurst;
    const auto decodeBurst = [&]() -> std::string {
      const auto* bytes = reinterpret_cast<const unsigned char*>(burst.data());
      std::size_t position = 0;
      for (const key_encodings::Encoding* expected : inBurst) {
        Key key;
        std::size_t used = DecodeKey(bytes + position, burst.size() - position, false, erase, key);
        if (used == 0) used = DecodeKey(bytes + position, burst.size() - position, true, erase, key);
        if (used != expected->bytes.size() || !(key == expected->key)) {
          return std::string(expected->dialect) + ": " + HexOf(expected->bytes) + " decoded as " +
                 KeyText(key) + " from " + std::to_string(used) + " bytes, expected " +
                 KeyText(expected->key) + " (erase " + std::to_string(erase) + ", after " +
                 HexOf(burst.substr(position < 16 ? 0 : position - 16, position < 16 ? position : 16)) + ")";
        }
        position += used;
      }
      burst.clear();
      inBurst.clear();
      return {};
    };
    for (const key_encodings::Encoding* encoding : keys) {
      burst += encoding->bytes;
      inBurst.push_back(encoding);
      Key key;
      const auto* bytes = reinterpret_cast<const unsigned char*>(encoding->bytes.data());
      const bool needsPause = DecodeKey(bytes, encoding->bytes.size(), false, erase, key) == 0;
      if (needsPause) {
        if (std::string failure = decodeBurst(); !failure.empty()) return failure;
      }
    }
    if (std::string failure = decodeBurst(); !failure.empty()) return failure;
  }
  return {};
}

inline std::string CheckKeyDecoder(std::string_view text) {
  if (std::string failure = CheckDecodedBytes(text); !failure.empty()) return failure;
  return CheckKeyRoundTrip(text);
}

// ---------------------------------------------------------------------------
// The whole program

// A byte of the output that no text of the program holds: controls other
// than CR, LF and BEL, and anything that is not UTF-8.
inline std::string CheckOutputBytes(std::string_view output) {
  for (std::size_t i = 0; i < output.size();) {
    const auto c = static_cast<unsigned char>(output[i]);
    if (c < 32 || c == 127) {
      if (c != 13 && c != 10 && c != 7)
        return "the control byte " + std::to_string(c) + " at byte " + std::to_string(i);
      ++i;
      continue;
    }
    if (c < 128) {
      ++i;
      continue;
    }
    std::size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (size == 0 || c > 0xF4 || i + size > output.size())
      return "a byte " + std::to_string(c) + " that is not UTF-8 at byte " + std::to_string(i);
    for (std::size_t k = 1; k < size; ++k) {
      const auto follow = static_cast<unsigned char>(output[i + k]);
      if ((follow & 0xC0) != 0x80)
        return "a byte " + std::to_string(c) + " that is not UTF-8 at byte " + std::to_string(i);
    }
    i += size;
  }
  return {};
}

// Runs the program on the bytes as its redirected input, with the output in
// a memory file, and follows the session with the model: the model's
// failure, or an empty text with the status and the model's results.
inline std::string RunStreamSession(std::string_view bytes, int& status,
                                    std::vector<std::vector<std::string>>& results) {
  InputFile& file = InputFile::Get();
  if (!file.Load(bytes)) return "the input file could not be written";
  try {
    status = RunOnStreams(file.fd(), file.outputFd());
  } catch (const RunTimeError& error) {
    return "error " + std::to_string(error.number) + " left the program";
  } catch (const ProgramExit& end) {
    return "an end with status " + std::to_string(end.status) + " left the program";
  }
  if (!CursorInRange()) return "after the run the " + CursorText();
  const std::string output = file.Output();
  session_model::Session session(bytes, output);
  const int expected = session.Run();
  if (expected < 0) return session.failure;
  if (status != expected)
    return "exit status " + std::to_string(status) + ", expected " + std::to_string(expected);
  results = session.results;
  return CheckOutputBytes(output);
}

inline std::string CheckProgram(std::string_view bytes) {
  int status = 0;
  std::vector<std::vector<std::string>> results;
  return RunStreamSession(bytes, status, results);
}

// A calculation takes five lines; a multilayer one whose winding stops
// growing only in single precision runs its layer loop 2^24 times, which
// takes some seconds in the fuzz build. Inputs of fewer than 20 line ends
// hold at most three of them, well within the time after which a run counts
// as a hang.
inline bool FitsTheHangLimit(std::string_view bytes) {
  std::size_t lineEnds = 0;
  for (char c : bytes) lineEnds += c == 13 || c == 10;
  return lineEnds < 20;
}

// ---------------------------------------------------------------------------
// The whole program on a terminal

struct TerminalSize {
  int rows;
  int columns;
};

inline constexpr TerminalSize kTerminalSizes[] = {{25, 80}, {24, 80}, {30, 100}, {10, 40},
                                                  {25, 79}, {26, 81}, {2, 5},    {50, 132}};

// The terminal target's fuzz build wraps the terminal's size query
// (terminal_hooks.cpp): the size is then the one the input chooses, and
// resizes happen where the input puts them. Without the wrap the terminal is
// 25 by 80.
inline bool terminalSizeHooked = false;

// Unicode of what the screen model shows in a cell.
inline char32_t ShownGlyph(unsigned char code, bool latin1) {
  if (latin1) return static_cast<unsigned char>(more_checks::OneByteGlyph(code, Charset::Latin1));
  if (code == 0) return U' ';
  if (code >= 128) return key_encodings::kUpperHalf[code - 128];
  if (code == 127) return key_encodings::kDeleteGlyph;
  if (code < 32) return key_encodings::kControlGlyphs[code];
  return code;
}

// What a key gives to the single-key wait, row by row from its table: a
// character as itself (Ctrl+C's 3 too); 0 for the function keys with any
// modifiers, Alt with a letter, the arrows, Home, End, Ins and Del with any,
// and Ctrl+PgDn; -1 for every other key, with which the wait goes on.
struct WaitRow {
  KeyId id;
  bool anyModifiers;  // else only with Ctrl
};
inline constexpr WaitRow kWaitZero[] = {
    {KeyId::Function, true}, {KeyId::Up, true},        {KeyId::Down, true}, {KeyId::Left, true},
    {KeyId::Right, true},    {KeyId::Home, true},      {KeyId::End, true},  {KeyId::Insert, true},
    {KeyId::Delete, true},   {KeyId::PageDown, false},
};

inline int WaitCharacter(const Key& key) {
  if (key.id == KeyId::Byte) return key.code;
  if (key.id == KeyId::Alt) {
    const char c = static_cast<char>(key.code);
    return std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").find(c) !=
                   std::string_view::npos
               ? 0
               : -1;
  }
  for (const WaitRow& row : kWaitZero) {
    if (row.id == key.id && (row.anyModifiers || (key.mods & kCtrl) != 0)) return 0;
  }
  return -1;
}

// The keys of the terminal target, as a terminal sends them with Backspace
// as byte 127. A key that is told apart from the start of a longer sequence
// only by the pause after it (the Esc key alone) is left out: each would
// cost the whole escape delay. Its action is Ctrl+U's.
inline const std::vector<key_encodings::Encoding>& TypableKeys() {
  static const std::vector<key_encodings::Encoding> keys = [] {
    std::vector<key_encodings::Encoding> typable;
    for (const key_encodings::Encoding& encoding : CatalogueFor(127)) {
      Key key;
      const auto* bytes = reinterpret_cast<const unsigned char*>(encoding.bytes.data());
      if (DecodeKey(bytes, encoding.bytes.size(), false, 127, key) != 0) typable.push_back(encoding);
    }
    return typable;
  }();
  return keys;
}

// One of each key that gives no character, the fewest modifiers first: the
// keys that one input byte from 128 to 254 types.
inline const std::vector<key_encodings::Encoding>& NamedKeys() {
  static const std::vector<key_encodings::Encoding> keys = [] {
    std::vector<key_encodings::Encoding> named;
    for (int modifiers = 0; modifiers <= 3; ++modifiers) {
      for (const key_encodings::Encoding& encoding : TypableKeys()) {
        if (encoding.key.id == KeyId::Byte || encoding.key.id == KeyId::Alt) continue;
        if (std::popcount(encoding.key.mods) != modifiers) continue;
        const bool seen = std::any_of(named.begin(), named.end(), [&](const key_encodings::Encoding& other) {
          return other.key == encoding.key;
        });
        if (!seen) named.push_back(encoding);
      }
    }
    return named;
  }();
  return keys;
}

struct TerminalRun {
  // The keys to type, those after which a frame is drawn before the next
  // ones are typed, and after how many keys each resize comes.
  std::vector<key_encodings::Encoding> keys;
  std::vector<bool> drawAfter;
  std::vector<std::pair<std::size_t, TerminalSize>> resizes;
  std::size_t fed = 0;       // keys typed
  std::size_t readKeys = 0;  // keys the program has read
  std::size_t nextResize = 0;
  int inputWrite = -1;  // the write end of the input pipe; -1 once closed
  bool hungUp = false;  // the keys ran out at a prompt: the terminal hung up
  int outputFd = -1;
  off_t outputRead = 0;
  TerminalSize size{25, 80};
  bool latin1 = false;  // the terminal's locale is ISO-8859-1, not UTF-8
  std::unique_ptr<support::TerminalInterpreter> terminal;
  int bellsSeen = 0;
  int draws = 0;
  bool atContinue = false;
  bool ended = false;  // the program has ended: its last draw types nothing
  std::vector<std::vector<std::string>> continueScreens;  // the model's rows at each continue prompt
  // The same session as a redirected input: each line as the reference
  // editor makes it from the keys, and each key of the wait as its character.
  std::string streamInput;
  editor_reference::Line line;
  bool inLine = false;
  bool functionKeyRow = false;
  std::string failure;

  void Fail(const std::string& what) {
    if (failure.empty())
      failure = what + " (draw " + std::to_string(draws) + ", " + std::to_string(fed) + " keys typed)";
  }

  std::string NewOutput() { return ReadFrom(outputFd, outputRead); }

  // The resizes that come before the next key, as the program asks for it:
  // the terminal takes the last size, blank, and the program, which takes
  // the signal before it reads or draws, draws it all again.
  void Resize() {
    if (ended || hungUp || nextResize >= resizes.size() || resizes[nextResize].first > readKeys) return;
    FlushOutput();  // what the program queued reaches the terminal at its old size
    terminal->Feed(NewOutput());
    while (nextResize < resizes.size() && resizes[nextResize].first <= readKeys)
      size = resizes[nextResize++].second;
    terminal = std::make_unique<support::TerminalInterpreter>(size.rows, size.columns, latin1);
    bellsSeen = 0;
    std::raise(SIGWINCH);
  }

  // Types the next keys at once, up to the next that a frame follows. When
  // the keys have run out, the input ends at the key wait; at a prompt the
  // terminal hangs up instead (the end of a terminal's input there would end
  // in an error report that pauses).
  void Feed() {
    if (ended || hungUp || inputWrite < 0 || readKeys < fed) return;
    if (fed < keys.size()) {
      std::string bytes;
      std::size_t last = fed;
      while (last < keys.size()) {
        bytes += keys[last].bytes;
        if (drawAfter[last++]) break;
      }
      if (write(inputWrite, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) fed = last;
    } else if (ScreenModel().cursorShown) {
      hungUp = true;
      std::raise(SIGHUP);
    } else {
      close(inputWrite);
      inputWrite = -1;
    }
  }

  // A key the program has read: the one typed. At a prompt it goes to the
  // reference editor, at the key wait its character goes to the stream.
  void Read(const KeyPress& press) {
    if (press.endOfInput) return;
    if (readKeys >= fed) return Fail("a key read that was not typed: " + KeyText(press.key));
    const key_encodings::Encoding& key = keys[readKeys++];
    if (!(press.key == key.key))
      return Fail(std::string(key.dialect) + " " + HexOf(key.bytes) + " read as " + KeyText(press.key) +
                  ", typed " + KeyText(key.key));
    if (ScreenModel().cursorShown) {
      if (!inLine) line = editor_reference::Line{};
      inLine = true;
      line.Apply(editor_reference::KeyAction(key.key), key.key.code, functionKeyRow);
      if (line.ended) {
        streamInput += line.entry + "\r";
        inLine = false;
      }
      return;
    }
    const int character = WaitCharacter(key.key);
    if (character >= 0) streamInput += static_cast<char>(character);
  }

  // After a draw that took `bells` beeps: the terminal, as its bytes leave
  // it, equals the screen model.
  void Compare(int bells) {
    ++draws;
    terminal->Feed(NewOutput());
    if (!failure.empty()) return;
    for (const std::string& fault : terminal->Faults()) return Fail("the terminal met " + fault);
    const int rows = size.rows < kScreenRows ? size.rows : kScreenRows;
    const int columns = size.columns < kScreenColumns ? size.columns : kScreenColumns;
    // Row by row, all cells at once: this runs after every frame.
    std::vector<char32_t> want(static_cast<std::size_t>(size.columns), U' ');
    for (int row = 1; row <= size.rows; ++row) {
      for (int column = 1; column <= size.columns; ++column) {
        want[static_cast<std::size_t>(column - 1)] =
            row <= rows && column <= columns ? ShownGlyph(ScreenModel().cells[row - 1][column - 1], latin1)
                                             : U' ';
      }
      if (std::memcmp(terminal->RowCells(row), want.data(), want.size() * sizeof(char32_t)) == 0) continue;
      for (int column = 1; column <= size.columns; ++column) {
        if (terminal->Cell(row, column) != want[static_cast<std::size_t>(column - 1)]) {
          return Fail("row " + std::to_string(row) + ", column " + std::to_string(column) + " shows U+" +
                      std::to_string(static_cast<unsigned>(terminal->Cell(row, column))) + ", the screen U+" +
                      std::to_string(static_cast<unsigned>(want[static_cast<std::size_t>(column - 1)])));
        }
      }
    }
    if (terminal->CursorVisible() != ScreenModel().cursorShown)
      return Fail("the cursor's visibility differs");
    if (ScreenModel().cursorShown) {
      int row = ScreenModel().cursorRow;
      int column = ScreenModel().cursorColumn > kScreenColumns ? kScreenColumns : ScreenModel().cursorColumn;
      if (row > size.rows) row = size.rows;
      if (column > size.columns) column = size.columns;
      if (terminal->CursorRow() != row || terminal->CursorColumn() != column)
        return Fail("the terminal's cursor at " + std::to_string(terminal->CursorRow()) + ", " +
                    std::to_string(terminal->CursorColumn()) + ", the screen's at " + std::to_string(row) +
                    ", " + std::to_string(column));
      if (terminal->CursorShape() != (ScreenModel().insertCursor ? 1 : 3))
        return Fail("the cursor's shape differs");
    }
    if (bells >= 0 && terminal->Bells() - bellsSeen != bells)
      return Fail(std::to_string(terminal->Bells() - bellsSeen) + " bells for " + std::to_string(bells) +
                  " beeps");
    bellsSeen = terminal->Bells();
    NoteContinuePrompt();
  }

  // The screen at each continue prompt, once per prompt.
  void NoteContinuePrompt() {
    const std::string_view prompt = "ENTER X CONTINUARE";
    const std::string_view row20(reinterpret_cast<const char*>(ScreenModel().cells[19]) + 9, prompt.size());
    const bool shown = row20 == prompt && !ScreenModel().cursorShown;
    if (shown && !atContinue) {
      std::vector<std::string>& rows = continueScreens.emplace_back();
      for (const auto& cells : ScreenModel().cells) {
        std::string text(reinterpret_cast<const char*>(cells), kScreenColumns);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        rows.push_back(text);
      }
    }
    atContinue = shown;
  }
};

inline TerminalRun* terminalRun = nullptr;

// Thrown by the draw step at the frame of an error report, which a pause of
// half a second and a key wait then follow: the run ends there (the pause
// and the wait are the test suite's).
struct ReportShown {};

// The frame of an error report on a terminal, drawn before the pause: the
// report's line, which ends with " all'indirizzo " and the code location
// (XXXX:XXXX), stands right before the cursor, which its line end has put
// on column 1.
inline bool ShowsReportEnd() {
  constexpr std::string_view kPlace = " all'indirizzo ";
  constexpr long kLocation = 9;
  if (ScreenModel().cursorColumn != 1) return false;
  long cell = CursorCell() - 1;
  while (cell >= 0 && CellAt(cell) == kBlank) --cell;
  const long start = cell + 1 - static_cast<long>(kPlace.size()) - kLocation;
  if (start < 0) return false;
  for (std::size_t i = 0; i < kPlace.size(); ++i) {
    if (CellAt(start + static_cast<long>(i)) != static_cast<unsigned char>(kPlace[i])) return false;
  }
  const long location = start + static_cast<long>(kPlace.size());
  for (long i = 0; i < kLocation; ++i) {
    const unsigned char c = CellAt(location + i);
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (i == 4 ? c != ':' : !hex) return false;
  }
  return true;
}

// The draw step of the terminal check: the frame, the comparison with the
// beeps it took, and the next key once the last one has been taken (a draw
// while a key still waits types nothing).
inline void CheckedDraw() {
  const int bells = PendingScreenChanges().bells;
  DrawFrame();
  if (terminalRun == nullptr) return;
  terminalRun->Compare(bells);
  if (ShowsReportEnd()) throw ReportShown{};
  if (!InputPending()) terminalRun->Feed();
}

// The key source of the terminal check: the resizes due, then each key the
// program reads.
inline KeyPress CheckedTerminalKey() {
  if (terminalRun != nullptr) terminalRun->Resize();
  const KeyPress press = ReadTypedKey();
  if (terminalRun != nullptr) terminalRun->Read(press);
  return press;
}

// The size the wrapped size query gives for the terminal's descriptor.
inline bool TerminalSizeOf(int fd, TerminalSize& size) {
  if (terminalRun == nullptr || fd != terminalRun->outputFd) return false;
  size = terminalRun->size;
  return true;
}

// The signal handling of the fuzzer stays as it is around a run; the
// program's handlers of SIGWINCH and SIGHUP take the resizes and the hangup.
class SavedSignals {
 public:
  SavedSignals() {
    for (int number = 1; number < NSIG; ++number)
      saved_[number].ok = sigaction(number, nullptr, &saved_[number].action) == 0;
  }
  void RestoreAllBut(std::initializer_list<int> kept) {
    for (int number = 1; number < NSIG; ++number) {
      if (std::find(kept.begin(), kept.end(), number) == kept.end() && saved_[number].ok)
        sigaction(number, &saved_[number].action, nullptr);
    }
  }
  ~SavedSignals() { RestoreAllBut({}); }

 private:
  struct Saved {
    bool ok = false;
    struct sigaction action {};
  };
  Saved saved_[NSIG];
};

// A key as a terminal in ISO-8859-1 sends it: a character of the code
// page's upper half as its one byte, when the set has it; false for a key
// that such a terminal cannot send.
inline bool InLatin1(key_encodings::Encoding& key) {
  if (std::all_of(key.bytes.begin(), key.bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 128; }))
    return true;
  if ((key.key.id != KeyId::Byte && key.key.id != KeyId::Alt) || key.key.code < 128) return false;
  const char32_t glyph = key_encodings::kUpperHalf[key.key.code - 128];
  if (glyph < 0xA0 || glyph > 0xFF) return false;
  key.bytes = (key.key.id == KeyId::Alt ? "\x1b" : "") + std::string(1, static_cast<char>(glyph));
  key.dialect = "ISO-8859-1";
  return true;
}

// The bytes as: a first byte that chooses the terminal's size (and with its
// bit 3 a terminal in ISO-8859-1, where the size can be chosen), then the
// keys: a byte below 128 is that ASCII key (127 the Backspace key), a byte
// from 128 to 254 a key that gives no character, 27 with two more bytes any
// key of any terminal; 255 with a byte b below 128 is a resize to size b,
// with a larger b a frame drawn before the next key. The keys up to a line's
// Enter are typed at once, as a paste or a fast typist sends them, and the
// program draws once it has read them all. Ctrl+C is never typed: at a
// prompt it ends in an error report that pauses, at the wait it is any key.
inline void SplitTerminalInput(std::string_view bytes, TerminalRun& run) {
  constexpr std::size_t kSizes = std::size(kTerminalSizes);
  run.size = kTerminalSizes[static_cast<unsigned char>(bytes[0]) % kSizes];
  run.latin1 = (static_cast<unsigned char>(bytes[0]) & 8) != 0;
  const std::vector<key_encodings::Encoding>& named = NamedKeys();
  const std::vector<key_encodings::Encoding>& all = TypableKeys();
  const auto drawHere = [&] {
    if (!run.drawAfter.empty()) run.drawAfter.back() = true;
  };
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const auto next = [&]() -> unsigned {
      return i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0u;
    };
    key_encodings::Encoding key;
    if (byte == 255) {
      const unsigned choice = next();
      drawHere();
      if (choice < 128) run.resizes.emplace_back(run.keys.size(), kTerminalSizes[choice % kSizes]);
      continue;
    }
    if (byte == 27) {
      const unsigned high = next();
      key = all[(high << 8 | next()) % all.size()];
    } else if (byte >= 128) {
      key = named[(byte - 128u) % named.size()];
    } else {
      key = key_encodings::Encoding{std::string(1, static_cast<char>(byte)),
                                    Key{KeyId::Byte, byte == 127 ? std::uint8_t{8} : byte, 0}, "ASCII"};
    }
    if (key.key == Key{KeyId::Byte, 3, 0}) continue;
    if (run.latin1 && !InLatin1(key)) continue;
    run.keys.push_back(key);
    run.drawAfter.push_back(key.key == Key{KeyId::Byte, 13, 0});
  }
  if (!terminalSizeHooked) {
    run.size = TerminalSize{kScreenRows, kScreenColumns};
    run.resizes.clear();
    run.latin1 = false;
  }
}

// The hang limit of FitsTheHangLimit for the terminal target's keys, which
// type a line end with other bytes too (the keypad's Enter).
inline bool TerminalFitsTheHangLimit(std::string_view bytes) {
  if (bytes.empty()) return true;
  TerminalRun run;
  SplitTerminalInput(bytes, run);
  std::size_t lineEnds = 0;
  for (const key_encodings::Encoding& key : run.keys)
    lineEnds += key.key == Key{KeyId::Byte, 13, 0} || key.key == Key{KeyId::Byte, 10, 0};
  return lineEnds < 20;
}

// A result line printed on row 20, where "ENTER X CONTINUARE" is then
// written from column 10: the rest of the row still shows the line.
inline bool UnderContinuePrompt(std::string line, std::string row) {
  line.resize(kScreenColumns, ' ');
  row.resize(kScreenColumns, ' ');
  for (std::size_t c = 9; c < 27; ++c) line[c] = row[c];
  return line == row;
}

// The whole program on a terminal, its keys typed one at a time as a
// terminal sends them: after every draw the terminal, as its bytes leave it,
// shows the screen model, with its cursor, cursor shape and bells; at the end
// its scrolling region is reset and the cursor shown in its usual shape.
// Every key read is the key typed. The same session on redirected streams
// (the lines that the reference editor makes of the keys at the prompts, the
// character of each key that ends a wait) must pass the session model, end
// with the same status (62 where the terminal hung up at a prompt) and print
// the result lines that each result screen holds.
inline std::string CheckTerminal(std::string_view bytes) {
  if (bytes.empty()) return {};
  TerminalRun run;
  SplitTerminalInput(bytes, run);

  InputFile& file = InputFile::Get();
  if (!file.Load("")) return "the output file could not be emptied";
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) return "no pipe for the input";
  run.inputWrite = input[1];
  run.outputFd = file.outputFd();
  run.terminal = std::make_unique<support::TerminalInterpreter>(run.size.rows, run.size.columns, run.latin1);

  int status = 0;
  bool reported = false;
  {
    SavedSignals signals;
    ResetConsole(input[0], run.outputFd);
    SetStreamKinds(true, true, false);
    InstallSignalEvents();
    signals.RestoreAllBut({SIGWINCH, SIGHUP});
    terminalRun = &run;
    // The locale's character set, which the wrapped query gives.
    if (run.latin1) ReadTerminalCharset();
    Seams seams(CheckedTerminalKey, CheckedDraw);
    TakeTerminalOutput();
    bool bySignal = false;
    try {
      RunCalculator();
    } catch (const ProgramExit& end) {
      status = end.status;
      bySignal = end.bySignal;
    } catch (const RunTimeError& error) {
      run.Fail("error " + std::to_string(error.number) + " left the program");
    } catch (const ReportShown&) {
      reported = true;
    }
    run.ended = true;
    status = StopConsole(status, bySignal);
    terminalRun = nullptr;
  }
  if (run.inputWrite >= 0) close(run.inputWrite);
  close(input[0]);
  ResetStreams(0, 1);
  if (!run.failure.empty()) return run.failure;
  run.terminal->Feed(run.NewOutput());
  for (const std::string& fault : run.terminal->Faults()) return "the terminal met " + fault;
  if (run.terminal->RegionTop() != 1 || run.terminal->RegionBottom() != run.size.rows)
    return "the scrolling region is not reset at the end";
  if (!run.terminal->CursorVisible() || run.terminal->CursorShape() != 0)
    return "the cursor is not given back visible in its usual shape";
  if (run.inLine) run.streamInput += run.line.entry;  // the line the hangup broke off

  int streamStatus = 0;
  std::vector<std::vector<std::string>> streamResults;
  if (std::string failure = RunStreamSession(run.streamInput, streamStatus, streamResults); !failure.empty())
    return "as a stream (" + HexOf(run.streamInput) + "): " + failure;
  if (reported) {
    if (streamStatus == 0 || streamStatus == session_model::kInterruptStatus)
      return "an error report on the terminal, but the stream ended with status " +
             std::to_string(streamStatus);
  } else if (run.hungUp) {
    if (status != 128 + SIGHUP) return "exit status " + std::to_string(status) + " after the hangup";
    if (streamStatus != 62)
      return "the terminal hung up at a prompt, but the stream ended with status " +
             std::to_string(streamStatus);
  } else if (status != streamStatus) {
    return "exit status " + std::to_string(status) + " on a terminal, " + std::to_string(streamStatus) +
           " as a stream";
  }
  if (run.continueScreens.size() != streamResults.size())
    return std::to_string(run.continueScreens.size()) + " continue prompts on a terminal, " +
           std::to_string(streamResults.size()) + " as a stream";
  for (std::size_t k = 0; k < streamResults.size(); ++k) {
    for (const std::string& resultLine : streamResults[k]) {
      const std::vector<std::string>& rows = run.continueScreens[k];
      if (std::find(rows.begin(), rows.end(), resultLine) == rows.end() &&
          !UnderContinuePrompt(resultLine, rows[19]))
        return "the result line \"" + resultLine + "\" of calculation " + std::to_string(k + 1) +
               " is not on the terminal's screen";
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The whole program with an output that fails

// Runs `body` with the standard error going into a memory file; returns what
// was written there.
template <class Body>
std::string CaptureStandardError(Body&& body) {
  static const int errorFile = memfd_create("rurovi-fuzz-stderr", MFD_CLOEXEC);
  if (errorFile < 0 || ftruncate(errorFile, 0) != 0 || lseek(errorFile, 0, SEEK_SET) != 0)
    return "(the standard error could not be captured)";
  const int saved = dup(STDERR_FILENO);
  dup2(errorFile, STDERR_FILENO);
  body();
  dup2(saved, STDERR_FILENO);
  close(saved);
  off_t offset = 0;
  return ReadFrom(errorFile, offset);
}

// The report of a failed output as the standard error gets it.
inline bool IsReportOf(std::string_view text, std::string_view message) {
  const std::string head = "\r\n" + std::string(message) + std::string(session_model::kReportTail);
  if (text.size() != head.size() + 9 + 2 || text.substr(0, head.size()) != head) return false;
  const std::string_view place = text.substr(head.size(), 9);
  for (std::size_t i = 0; i < 9; ++i) {
    const char c = place[i];
    if (i == 4 ? c != ':' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return text.substr(head.size() + 9) == "\r\n";
}

// The bytes as: a first byte that chooses how the output fails (a file that
// cannot grow past a size from the next two bytes, a full disk, a pipe
// whose reader has gone), then the input. The run must end as it would with
// a sound output when everything it wrote fitted; otherwise with what it
// wrote before the failure, the failure's report on the standard error and
// the failure's number as its status: never 0 after lost output, never a hang.
inline std::string CheckFailingOutput(std::string_view bytes) {
  if (bytes.size() < 3) return {};
  const int kind = static_cast<unsigned char>(bytes[0]) % 3;
  const std::size_t limit = (static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                             static_cast<unsigned char>(bytes[2])) &
                            0x3FFF;
  const std::string_view input = bytes.substr(3);

  int soundStatus = 0;
  std::vector<std::vector<std::string>> results;
  if (std::string failure = RunStreamSession(input, soundStatus, results); !failure.empty())
    return "with a sound output: " + failure;
  InputFile& file = InputFile::Get();
  const std::string sound = file.Output();
  if (!file.Load(input)) return "the input file could not be written";

  int output = -1;
  int readEnd = -1;
  int expectedError = 0;
  std::string_view message;
  if (kind == 0) {
    output = memfd_create("rurovi-fuzz-limited", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (output < 0 || ftruncate(output, static_cast<off_t>(limit)) != 0 ||
        fcntl(output, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) != 0)
      return "no file of limited size";
    expectedError = 70;
    message = "Permesso negato";
  } else if (kind == 1) {
    output = open("/dev/full", O_WRONLY | O_CLOEXEC);
    expectedError = 61;
    message = "Disco pieno";
  } else {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return "no pipe for the output";
    readEnd = ends[0];
    output = ends[1];
    close(readEnd);
    expectedError = 57;
    message = "Errore di I/O su periferica";
  }
  if (output < 0) return "no output to fail";

  int status = 0;
  std::string failure;
  struct sigaction savedPipe {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &savedPipe);
  const std::string errors = CaptureStandardError([&] {
    try {
      status = RunOnStreams(file.fd(), output);
    } catch (const RunTimeError& error) {
      failure = "error " + std::to_string(error.number) + " left the program";
    } catch (const ProgramExit& end) {
      failure = "an end with status " + std::to_string(end.status) + " left the program";
    }
  });
  sigaction(SIGPIPE, &savedPipe, nullptr);
  std::string written;
  if (kind == 0) {
    const off_t end = lseek(output, 0, SEEK_CUR);
    written.resize(static_cast<std::size_t>(end > 0 ? end : 0));
    if (end > 0 && pread(output, written.data(), written.size(), 0) != end)
      return "the output could not be read";
  }
  close(output);
  if (!failure.empty()) return failure;

  const std::size_t room = kind == 0 ? limit : 0;
  if (sound.size() <= room) {
    if (status != soundStatus || written != sound || !errors.empty())
      return "an output with room for all of it ended with status " + std::to_string(status) + ", expected " +
             std::to_string(soundStatus);
    return {};
  }
  if (status == 0) return "status 0 after lost output";
  if (status != expectedError)
    return "status " + std::to_string(status) + " after the output failed, expected " +
           std::to_string(expectedError);
  if (!IsReportOf(errors, message)) return "the standard error holds " + HexOf(errors) + ", not the report";
  if (written.size() > room || sound.compare(0, written.size(), written) != 0)
    return "the output before the failure is not the start of the sound output";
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
    {"number_entry_fuzz", CheckNumberEntry},
    {"text_item_fuzz", CheckTextEntry},
    {"line_editor_fuzz", CheckLineEditor},
    {"key_decoder_fuzz", CheckKeyDecoder},
    {"program_fuzz", CheckProgram},
    {"terminal_fuzz", CheckTerminal},
    {"failure_fuzz", CheckFailingOutput},
    {"key_events_fuzz", more_checks::CheckKeyEvents},
    {"terminal_answers_fuzz", more_checks::CheckTerminalAnswers},
    {"charset_fuzz", more_checks::CheckCharsets},
    {"batch_cells_fuzz", more_checks::CheckBatchCells},
    {"calc_fuzz", calc_checks::CheckCalc},
#if defined(__x86_64__)
    {"extended_fuzz", CheckExtendedAgreement},
#endif
};

// The target that compares the software extended format with the x87 unit,
// built on x86-64 only: its saved inputs wait there on other processors.
inline bool NeedsTheX87Unit(std::string_view name) { return name == "extended_fuzz"; }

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
