// Scripted sessions for the tests that pipe the same answers through two
// builds of the program (the Windows program under wine, a build for another
// processor under qemu) and compare what each gives: a seeded generator, so
// that every run and every build sees the same scripts.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace support {

// A generator of the answers that a script gives the calculator: mostly
// answers that lead through the menus and calculations, mixed with wrong
// entries, editing bytes and line ends of every kind; some sessions are cut
// short or interrupted with byte 3 anywhere.
class ScriptMaker {
 public:
  explicit ScriptMaker(unsigned seed) : random_(seed) {}

  std::string Session() {
    std::string script;
    // An overflow before the first calculation has read its inputs: the
    // error report, and its number as the status.
    if (Chance(4)) {
      Line(script, "2");
      Line(script, Number());
      Line(script, "3E38");
    }
    const int calculations = Pick(0, 4);
    for (int i = 0; i < calculations; ++i) Calculation(script);
    const int ending = Pick(0, 9);
    if (ending <= 4) {
      Line(script, "0");  // the choice that ends the program
    } else if (ending <= 6) {
      script.resize(static_cast<std::size_t>(Pick(0, static_cast<int>(script.size()))));  // cut anywhere
    } else if (ending == 7) {
      const auto at = static_cast<std::size_t>(Pick(0, static_cast<int>(script.size())));
      script.insert(at, 1, '\x03');
    } else if (ending == 8) {
      Line(script, Junk());
    }
    // else: the input ends at the main menu's prompt.
    return script;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  template <std::size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    return choices[static_cast<std::size_t>(Pick(0, static_cast<int>(N) - 1))];
  }

  void Line(std::string& script, const std::string& entry) {
    script += Edited(entry);
    static const char* const kEnds[] = {"\r", "\n", "\r\n", "\r\n", "\n"};
    script += OneOf(kEnds);
  }

  // An entry with editing bytes typed into it now and then; the entry that
  // results may differ from the one planned, which is as good a test.
  std::string Edited(const std::string& entry) {
    if (!Chance(25)) return entry;
    static const char* const kEdits[] = {
        "\x08",     // Backspace
        "\x1b",     // Esc: erase the entry
        "\t",       // Tab
        "\x02",     // word left
        "\x06",     // word right
        "\x0b",     // Home
        "\x0e",     // End
        "\x05",     // delete to the end
        "\x12",     // insert mode
        "\x1d",     // Left
        "\x1c",     // Right
        "\x14",     // the function-key row
        "\x07",     // a beep
        "\x0a",     // Ctrl+J
        "\x7f",     // typed as a character
        "\x85",     // a code-page character
        "\xe9\x82"  // two more
    };
    std::string edited = entry;
    const int edits = Pick(1, 4);
    for (int i = 0; i < edits; ++i) {
      const auto at = static_cast<std::size_t>(Pick(0, static_cast<int>(edited.size())));
      edited.insert(at, OneOf(kEdits));
    }
    if (Chance(5)) edited.insert(0, std::string(static_cast<std::size_t>(Pick(250, 300)), '7'));
    return edited;
  }

  std::string Junk() {
    static const char* const kJunk[] = {"",    "x",  "5",   "12", "\"2\"", " 2 ",    "2,1", "a b",
                                        "1.5", "-1", "&H2", "00", "\"",    "\"0\"x", "9",   "0 0"};
    return OneOf(kJunk);
  }

  std::string Number() {
    static const char* const kNumbers[] = {"100",   "2",    "0.5",  "1000", "1",    "3",    "10",  "1E3",
                                           ".26",   "0",    "-1",   "3E38", "1E40", "&H10", "&O7", "1 000",
                                           "1D2",   "12%",  "1.5&", "1,5",  "abc",  "",     "2.5", "0.1",
                                           "1E-30", "1E20", "-0.5", "7E-3", "5%",   "1e5",  "20",  "0.05"};
    if (Chance(30)) {
      // A value of a few random digits, an exponent now and then.
      std::string digits = std::to_string(Pick(1, 99999));
      if (Chance(50)) {
        const auto at = static_cast<std::size_t>(Pick(0, static_cast<int>(digits.size())));
        std::string pointed = digits.substr(0, at);
        pointed += '.';
        pointed.append(digits, at);
        digits = pointed;
      }
      if (Chance(15)) {
        digits += 'E';
        digits += std::to_string(Pick(-40, 40));
      }
      return digits;
    }
    return OneOf(kNumbers);
  }

  void Values(std::string& script, int count) {
    for (int i = 0; i < count; ++i) {
      if (Chance(8)) Line(script, Junk());  // a wrong entry, asked again
      Line(script, Number());
    }
    // The continue prompt takes one byte.
    static const char* const kKeys[] = {"\r", "\n", "x", " ", "\x1b", "\x03", "0"};
    if (Chance(95)) script += OneOf(kKeys);
  }

  void Calculation(std::string& script) {
    const int kind = Pick(0, 9);
    if (kind <= 3) {
      Line(script, Chance(90) ? "1" : Junk());
      const int shape = Pick(0, 4);
      if (shape == 4) {
        Line(script, "0");  // back from the shape menu
        return;
      }
      Line(script, std::to_string(shape + 1 > 3 ? 3 : shape + 1));
      Values(script, shape + 1 == 3 ? 3 : 2);
      if (Chance(30)) Line(script, "0");  // back to the main menu
    } else if (kind <= 6) {
      Line(script, "2");
      Values(script, 4);
    } else {
      Line(script, "3");
      Values(script, 4);
    }
  }

  std::mt19937 random_;
};

}  // namespace support
