// A model of a whole session on redirected streams, for the fuzz checks: it
// follows the answers in the input through the menus and prompts as the
// program's flow says, and reads the program's output along with it. Every
// text the flow prints is expected byte for byte, the results of each
// calculation too: the model works them out again (coil_model.h) and writes
// their numbers with a formatter of its own. Only a multilayer winding whose
// layer loop runs longer than the model follows is taken from the output
// (whether it continues or goes back to the main menu, its results plain
// text). The model gives the exit status that the run must end with.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/coil_model.h"
#include "fuzz/editor_reference.h"
#include "fuzz/item_reference.h"
#include "fuzz/key_encodings.h"
#include "fuzz/number_reference.h"

namespace session_model {

// The status after an interrupt.
inline constexpr int kInterruptStatus = 130;

// The entry is echoed to a redirected output when its line ends, each of its
// characters as the UTF-8 of its glyph.

inline constexpr std::string_view kMainMenu =
    " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA\r\n"
    "                     Calcolo spire in aria - Vr.1.0\r\n"
    "\r\n"
    "<-1->  RUROVI A UNO STRATO \r\n"
    "<-2->  RUROVI MULTISTRATO\r\n"
    "<-3->  RUROVI CORTE A 1 O PIU` STRATI\r\n"
    "<-0->  PER FINIRE\r\n"
    "\r\n"
    "\r\n";
inline constexpr std::string_view kShapeMenu =
    " <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO\r\n"
    " <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO\r\n"
    " <3> BOBINA CON d/2 < l < 10 d\r\n"
    " <0> TORNA ALL' INIZIO\r\n"
    "\r\n";
inline constexpr std::string_view kMenuPrompt = "QUALE <1,2,3,0> ";
inline constexpr std::string_view kContinue = "ENTER X CONTINUARE\r\n";
inline constexpr std::string_view kReportTail =
    " nel riga Manca il numero di riga in modulo RUROVI   all'indirizzo ";

// The program's two fixed shapes: the constant under the root, and the coil's
// length in tenths of the diameter that the wire fills. The second is the
// coil twice as long as its diameter: the coefficient for l = 2 d (0.818)
// gives 248, and its turns fill twice the diameter.
struct FixedShape {
  float shapeConstant;
  float lengthPerDiameter;
};
inline constexpr FixedShape kSameLength{149, 10};
inline constexpr FixedShape kDoubleLength{248, 20};

enum class Screen { Main, Shape, SameLength, DoubleLength, ChosenLength, Multilayer, Short };

class Session {
 public:
  Session(std::string_view input, std::string_view output) : input_(input), output_(output) {}

  // Follows the session to its end. Returns the status the run must end
  // with, or -1 with `failure` set when the output is not what the flow prints.
  int Run() {
    Screen screen = Screen::Main;
    while (status_ < 0 && failure.empty()) screen = Show(screen);
    if (!failure.empty()) return -1;
    if (at_ != output_.size()) {
      Fail("output after the end");
      return -1;
    }
    return status_;
  }

  std::string failure;
  // The result lines of each calculation that reached its continue prompt.
  std::vector<std::vector<std::string>> results;

 private:
  std::string_view input_;
  std::string_view output_;
  std::size_t next_ = 0;  // the next byte of input
  int lastByte_ = -1;
  std::size_t at_ = 0;  // how much of the output is accounted for
  bool trapArmed_ = false;
  int status_ = -1;

  void Fail(const std::string& what) {
    if (!failure.empty()) return;
    const std::string_view around = output_.substr(at_ < 20 ? 0 : at_ - 20, 60);
    failure =
        what + " at byte " + std::to_string(at_) + " of the output (around \"" + std::string(around) + "\")";
  }

  bool Expect(std::string_view text) {
    if (!failure.empty()) return false;
    if (output_.substr(at_, text.size()) != text) {
      Fail("expected \"" + std::string(text) + "\"");
      return false;
    }
    at_ += text.size();
    return true;
  }

  void End(int status) {
    if (failure.empty()) status_ = status;
  }

  // The error report, and the end with the error's number.
  void Report(int number, std::string_view message) {
    if (!Expect("\r\n") || !Expect(message) || !Expect(kReportTail)) return;
    // The code location: four uppercase hex digits, a colon, four more.
    const std::string_view place = output_.substr(at_, 9);
    bool wellFormed = place.size() == 9 && place[4] == ':';
    for (std::size_t i = 0; wellFormed && i < 9; ++i) {
      const char c = place[i];
      wellFormed = i == 4 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    }
    if (!wellFormed) {
      Fail("a code location that is not HHHH:HHHH");
      return;
    }
    at_ += 9;
    if (Expect("\r\n")) End(number);
  }

  int TakeByte() {
    if (next_ >= input_.size()) return -1;
    const int byte = static_cast<unsigned char>(input_[next_++]);
    return byte;
  }

  enum class LineEnd { Enter, Interrupt, EndOfInput };

  // The line editor on redirected input: one byte at a time, with its Ctrl
  // meaning; a 10 ends a line unless it follows a 13.
  LineEnd ReadLine(std::string& entry) {
    editor_reference::Line line;
    bool functionKeyRow = false;
    for (;;) {
      const int byte = TakeByte();
      if (byte < 0) {
        entry = line.entry;
        return LineEnd::EndOfInput;
      }
      const bool followsReturn = lastByte_ == 13;
      lastByte_ = byte;
      auto action = editor_reference::ControlAction(static_cast<unsigned char>(byte));
      if (byte == 10)
        action = followsReturn ? editor_reference::Action::Nothing : editor_reference::Action::Enter;
      line.Apply(action, static_cast<unsigned char>(byte), functionKeyRow);
      if (line.ended) {
        entry = line.entry;
        return action == editor_reference::Action::Interrupt ? LineEnd::Interrupt : LineEnd::Enter;
      }
    }
  }

  void ExpectEcho(const std::string& entry) {
    for (char c : entry) {
      const auto code = static_cast<unsigned char>(c);
      if (code >= 32 && code < 127) {
        if (!Expect(std::string_view(&c, 1))) return;
        continue;
      }
      if (!Expect(key_encodings::GlyphOf(code))) return;
    }
  }

  // A prompt with one text or number target, asked until a line is accepted.
  // False when the session ended at it.
  bool Prompt(std::string_view prompt, bool number, std::string& text, float& value) {
    for (;;) {
      if (!Expect(prompt) || !Expect("? ")) return false;
      std::string entry;
      const LineEnd end = ReadLine(entry);
      if (end == LineEnd::EndOfInput) {
        Report(62, "Input oltre la fine del file");
        return false;
      }
      ExpectEcho(entry);
      if (end == LineEnd::Interrupt) {
        if (Expect("*Interruzione*")) End(kInterruptStatus);
        return false;
      }
      if (!Expect("\r\n")) return false;
      if (number) {
        const item_reference::NumberReading reading = item_reference::ReadNumber(entry, 0);
        if (reading.error == 6 && !Expect("\r\nOverflow")) return false;
        if (reading.error == 13 && !Expect("\r\nMancata corrispondenza dei tipi")) return false;
        if (reading.error == 0 && reading.next == 0) {
          value = reading.value;
          return true;
        }
      } else {
        const item_reference::TextReading reading = item_reference::ReadText(entry, 0);
        if (reading.next == 0) {
          text = reading.text;
          return true;
        }
      }
      if (!Expect("\r\nRicominciare da capo\r\n")) return false;
    }
  }

  bool Choice(std::string_view prompt, std::string& choice) {
    float unused = 0;
    return Prompt(prompt, false, choice, unused);
  }

  bool Number(std::string_view prompt, float& value) {
    std::string unused;
    return Prompt(prompt, true, unused, value);
  }

  // A printed number, as the independent formatter writes it, and its
  // trailing blank.
  bool ExpectNumber(float value) { return Expect(number_reference::Format(value) + " "); }

  // After the last input the error trap is armed; the results are printed
  // and the continue prompt takes one byte, or an error in the calculation
  // returns to the main menu, after what it printed. Returns the screen that
  // follows.
  Screen Results(Screen after, const coil_model::Outcome& outcome) {
    trapArmed_ = true;
    if (!outcome.decided) return UndecidedResults(after);
    if (!Expect(outcome.printed)) return after;
    if (outcome.faulted) return Screen::Main;
    if (!Expect(kContinue)) return after;
    std::vector<std::string>& lines = results.emplace_back();
    for (std::size_t start = 0; start < outcome.printed.size();) {
      std::size_t end = outcome.printed.find("\r\n", start);
      if (end == std::string::npos) end = outcome.printed.size();
      std::string line = outcome.printed.substr(start, end - start);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      start = end + 2;
    }
    return AfterContinue(after);
  }

  // The continue prompt takes one byte.
  Screen AfterContinue(Screen after) {
    const int byte = TakeByte();
    if (byte < 0) {
      End(0);  // the input ended at the continue prompt
      return after;
    }
    lastByte_ = byte;
    return after;
  }

  // Results that the model leaves to the output: plain text up to the
  // continue prompt or the main menu.
  Screen UndecidedResults(Screen after) {
    const std::size_t shown = output_.find(kContinue, at_);
    const std::size_t menu = output_.find(kMainMenu.substr(0, 20), at_);
    const std::size_t stop = shown < menu ? shown : menu;
    if (stop == std::string_view::npos) {
      Fail("a calculation that neither continues nor returns to the menu");
      return after;
    }
    for (std::size_t i = at_; i < stop; ++i) {
      const auto c = static_cast<unsigned char>(output_[i]);
      if ((c < 32 || c >= 127) && c != 13 && c != 10) {
        at_ = i;
        Fail("a byte " + std::to_string(c) + " in the results");
        return after;
      }
    }
    const std::string_view printed = output_.substr(at_, stop - at_);
    at_ = stop;
    if (menu < shown) return Screen::Main;
    // The result lines shown at this continue prompt, without trailing blanks.
    std::vector<std::string>& lines = results.emplace_back();
    for (std::size_t start = 0; start < printed.size();) {
      std::size_t end = printed.find("\r\n", start);
      if (end == std::string_view::npos) end = printed.size();
      std::string line(printed.substr(start, end - start));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      start = end + 2;
    }
    at_ += kContinue.size();
    return AfterContinue(after);
  }

  Screen Show(Screen screen) {
    std::string choice;
    float inductance = 0;
    float diameter = 0;
    float length = 0;
    float wire = 0;
    switch (screen) {
      case Screen::Main:
        if (!Expect(kMainMenu) || !Choice(kMenuPrompt, choice)) return screen;
        if (choice == "1") return Screen::Shape;
        if (choice == "2") return Screen::Multilayer;
        if (choice == "3") return Screen::Short;
        if (choice == "0") End(0);
        return Screen::Main;
      case Screen::Shape:
        if (!Expect(kShapeMenu) || !Choice(kMenuPrompt, choice)) return screen;
        if (choice == "1") return Screen::SameLength;
        if (choice == "2") return Screen::DoubleLength;
        if (choice == "3") return Screen::ChosenLength;
        if (choice == "0") return Screen::Main;
        return Screen::Shape;
      case Screen::SameLength:
      case Screen::DoubleLength:
        if (!Number(" Valore induttanza in micro Henry ", inductance) ||
            !Number(" Valore diametro supporto in cm ", diameter))
          return screen;
        return Results(Screen::Shape,
                       screen == Screen::SameLength
                           ? coil_model::FixedRatio(inductance, diameter, kSameLength.shapeConstant,
                                                    kSameLength.lengthPerDiameter)
                           : coil_model::FixedRatio(inductance, diameter, kDoubleLength.shapeConstant,
                                                    kDoubleLength.lengthPerDiameter));
      case Screen::ChosenLength:
        if (!Number(" Valore induttanza in micro Henry ", inductance) ||
            !Number(" Valore diametro supporto in cm ", diameter) ||
            !Number(" Lunghezza desiderata (min d/2 max 10d) in cm ", length))
          return screen;
        return Results(Screen::Shape, coil_model::ChosenLength(inductance, diameter, length));
      case Screen::Multilayer: {
        if (!Number(" Valore induttanza in micro Henry (> 20uH) ", inductance) ||
            !Number(" Valore diametro supporto in cm ", diameter) || !Expect(" Lunghezza desiderata (max "))
          return screen;
        // The longest length, 1.5 times the diameter, printed before the
        // trap is armed: an overflow there is reported and ends the run.
        if (std::isinf(static_cast<float>(static_cast<long double>(diameter) * 1.5L))) {
          // The main menu's first line does not fit after that text on the
          // output's row, so it starts on the next.
          if (trapArmed_) return Expect("\r\n") ? Screen::Main : screen;
          Report(6, "Overflow");
          return screen;
        }
        if (!ExpectNumber(static_cast<float>(static_cast<long double>(diameter) * 1.5L)) ||
            !Number(" cm)", length) || !Number(" Diametro del filo smaltato in mm ", wire))
          return screen;
        return Results(Screen::Main, coil_model::Multilayer(inductance, diameter, length, wire));
      }
      case Screen::Short:
        if (!Number(" Valore induttanza in micro Henry (> 20uH) ", inductance) ||
            !Number(" Valore diametro supporto in cm (max 3 l) ", diameter) ||
            !Expect(" Lunghezza desiderata (max ") || !ExpectNumber(diameter) || !Number(" cm)", length) ||
            !Number(" Diametro del filo smaltato in mm ", wire))
          return screen;
        return Results(Screen::Main, coil_model::Short(inductance, diameter, length, wire));
    }
    return screen;
  }
};

}  // namespace session_model
