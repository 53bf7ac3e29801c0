// rurovi calc against the interactive program: for a few thousand random
// inputs of every kind, typed in the entry syntax's many forms, the numbers
// of calc in text, csv and json are those that the screens print on a
// redirected stream for the same answers, and a calculation that the screen
// abandons is one that calc reports as a run-time error.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/typed_values.h"

namespace {

using support::RunOptions;
using support::RunResult;

const std::string kMainMenuStart = " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA\r\n";

struct Kind {
  const char* name;
  const char* choices;  // the menu entries that lead to it
  int inputs;           // inductance, diameter, then length, then wire
  bool layered;
};

constexpr Kind kKinds[] = {
    {"shape1", "1\r1\r", 2, false}, {"shape2", "1\r2\r", 2, false}, {"shape3", "1\r3\r", 3, false},
    {"multilayer", "2\r", 4, true}, {"short", "3\r", 4, true},
};

struct Case {
  const Kind* kind;
  std::vector<std::string> typed;  // as many as the kind takes
};

// What the screen showed: the result lines, or none when it went back to the
// main menu.
struct Shown {
  bool abandoned = true;
  std::vector<std::string> lines;
};

std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + end.size();
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The results in one calculation's part of a stream: the lines after the
// empty line that follows the prompts, up to the continue prompt.
Shown ResultsIn(const std::string& part) {
  Shown shown;
  const std::vector<std::string> lines = SplitLines(part, "\r\n");
  std::size_t at = 1;
  while (at < lines.size() && !lines[at].empty()) ++at;
  for (++at; at < lines.size(); ++at) {
    if (lines[at] == "         ENTER X CONTINUARE" || lines[at] == "ENTER X CONTINUARE") {
      shown.abandoned = false;
      return shown;
    }
    shown.lines.push_back(lines[at]);
  }
  shown.lines.clear();
  return shown;
}

std::string Answers(const Case& c) {
  std::string input = c.kind->choices;
  for (const std::string& typed : c.typed) input += typed + "\r";
  return input;
}

// The interactive program's results for each case: all the cases of a kind
// in one run, each started from the main menu. After a multilayer or short
// coil an Enter: the continue prompt takes it, or after an abandoned
// calculation the main menu, which draws itself again. After a shape, "x0"
// and Enter: the continue prompt takes the x, and the shape menu the 0, which
// leads to the main menu; or the main menu takes "x0" and draws itself again.
std::vector<Shown> ScreenResults(const std::vector<Case>& cases) {
  std::vector<Shown> results(cases.size());
  for (const Kind& kind : kKinds) {
    std::vector<std::size_t> ofKind;
    // A first calculation that arms the trap: an overflow at a later prompt
    // then goes back to the main menu, as every other error does.
    std::string input = "3\r100\r2\r1\r0.5\r\r";
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].kind != &kind) continue;
      ofKind.push_back(i);
      input += Answers(cases[i]) + (kind.layered ? "\r" : "x0\r");
    }
    RunOptions options;
    options.input = input + "0\r";
    options.timeout = std::chrono::minutes(5);
    const RunResult run = support::RunRurovi(options);
    EXPECT_EQ(run.exitCode, 0) << run.exitCode << run.err;
    // The part of each calculation: from its last menu choice on.
    const char chosen = kind.choices[kind.layered ? 0 : 2];
    const std::string choice = std::string("QUALE <1,2,3,0> ? ") + chosen + "\r\n";
    std::vector<std::string> parts;
    for (const std::string& part : SplitLines(run.out, kMainMenuStart)) {
      const std::size_t at = part.rfind(choice);
      if (at != std::string::npos) parts.push_back(part.substr(at + 18));
    }
    // The first calculation, a short coil, has a part of its own where a 3 is chosen.
    EXPECT_EQ(parts.size(), ofKind.size() + (chosen == '3' ? 1 : 0))
        << kind.name << ": the transcript lost its calculations";
    const std::size_t first = parts.size() > ofKind.size() ? parts.size() - ofKind.size() : 0;
    for (std::size_t j = 0; j < ofKind.size() && first + j < parts.size(); ++j) {
      results[ofKind[j]] = ResultsIn(parts[first + j]);
    }
  }
  return results;
}

// The numbers of result lines as printed: blank-separated items that are numbers.
std::vector<std::string> NumbersIn(const std::vector<std::string>& lines) {
  static const std::regex kNumber("-?[0-9]*\\.?[0-9]+(E[-+][0-9][0-9])?|-?[0-9]+");
  std::vector<std::string> numbers;
  for (const std::string& line : lines) {
    for (const std::string& item : SplitLines(line + " ", " ")) {
      if (std::regex_match(item, kNumber)) numbers.push_back(item);
    }
  }
  return numbers;
}

// A number as printed on the screen, in the standard syntax: 0 before a leading point.
std::string Standard(std::string printed) {
  if (printed.starts_with(".")) return "0" + printed;
  if (printed.starts_with("-.")) return "-0" + printed.substr(1);
  return printed;
}

// The cells of a csv line of this program (no quoted cells) by the names of the header's.
std::map<std::string, std::string> CsvFields(const std::vector<std::string>& names, const std::string& line) {
  std::map<std::string, std::string> fields;
  const std::vector<std::string> cells = SplitLines(line + ",", ",");
  for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) fields[names[i]] = cells[i];
  return fields;
}

// The fields of a json object of this program (numbers, null, and strings
// without commas or escapes), as csv cells: null as empty.
std::map<std::string, std::string> JsonFields(const std::string& object) {
  std::map<std::string, std::string> fields;
  static const std::regex kMember("\"([a-z_A-Z]+)\":(null|\"[^\"]*\"|[-+.0-9eE]+)");
  for (auto it = std::sregex_iterator(object.begin(), object.end(), kMember); it != std::sregex_iterator();
       ++it) {
    std::string value = (*it)[2];
    if (value == "null") value.clear();
    if (value.starts_with("\"")) value = value.substr(1, value.size() - 2);
    fields[(*it)[1]] = value;
  }
  return fields;
}

const std::map<int, std::string> kMessages = {{5, "Chiamata di funzione non lecita"},
                                              {6, "Overflow"},
                                              {9, "Indice fuori limite"},
                                              {11, "Divisione per zero"}};

// The screen's numbers against one calc record's fields.
void ExpectSameNumbers(const Shown& screen, const Kind& kind, std::map<std::string, std::string> fields) {
  if (screen.abandoned) {
    EXPECT_NE(fields["error_number"], "") << "the screen went back to the main menu";
    EXPECT_TRUE(kMessages.count(std::atoi(fields["error_number"].c_str())) == 1) << fields["error_number"];
    return;
  }
  ASSERT_EQ(fields["error_number"], "") << fields["error"];
  const std::vector<std::string> numbers = NumbersIn(screen.lines);
  ASSERT_GE(numbers.size(), 2u);
  EXPECT_EQ(fields["turns"], Standard(numbers[0]));
  if (kind.layered) {
    EXPECT_EQ(fields["winding_length_mm"], Standard(numbers[1]));
    if (numbers.size() == 4) {
      EXPECT_EQ(fields["full_layers"], Standard(numbers[2]));
    } else {
      EXPECT_LE(std::stod(fields["full_layers"]), 0.0) << "no layer line, yet full layers";
    }
    EXPECT_EQ(fields["wire_diameter_mm"], "");
  } else {
    EXPECT_EQ(fields["wire_diameter_mm"], Standard(numbers[1]));
    EXPECT_EQ(fields["winding_length_mm"], "");
    EXPECT_EQ(fields["full_layers"], "");
  }
}

std::vector<std::string> CalcArguments(const Case& c, const char* format) {
  static const char* const kOptions[] = {"--inductance", "--diameter", "--length", "--wire"};
  std::vector<std::string> argv = support::RuroviCommand({"calc", c.kind->name});
  for (std::size_t i = 0; i < c.typed.size(); ++i) {
    argv.push_back(kOptions[i]);
    argv.push_back(c.typed[i]);
  }
  argv.push_back("--format");
  argv.push_back(format);
  return argv;
}

TEST(CalcParity, NumbersAndErrorsAreTheScreens) {
  support::Typist typist(20261225);
  const double kUsual[] = {100, 1.5, 2, 0.5};
  std::vector<Case> cases;
  for (const Kind& kind : kKinds) {
    const int count = kind.layered ? 700 : 300;
    for (int i = 0; i < count; ++i) {
      Case c{&kind, {}};
      for (int input = 0; input < kind.inputs; ++input) {
        std::string typed = typist.Value(kUsual[input]);
        // Two kinds of value are left to tests of their own. An overflow of
        // the multilayer's printed maximum, 1.5 times the diameter, comes
        // before the length prompt, so that the answers left would be typed
        // at the main menu; and an inductance far beyond any coil makes the
        // layer loop run up to 2^24 passes.
        while (&kind == &kKinds[3] && (input == 0 || input == 1) &&
               (typed.find("E38") != std::string::npos || typed == "1E20")) {
          typed = typist.Value(kUsual[input]);
        }
        c.typed.push_back(typed);
      }
      cases.push_back(c);
    }
  }
  const std::vector<Shown> screens = ScreenResults(cases);
  ASSERT_EQ(screens.size(), cases.size());

  // All of them in one batch, in each format; row n + 2 is case n.
  std::string batch = "kind,inductance,diameter,length,wire\n";
  for (const Case& c : cases) {
    batch += c.kind->name;
    for (int input = 0; input < 4; ++input) {
      batch += ",";
      if (input < c.kind->inputs) batch += c.typed[static_cast<std::size_t>(input)];
    }
    batch += "\n";
  }
  std::vector<std::string> csv, json, names;
  for (const char* format : {"csv", "json"}) {
    RunOptions options;
    options.input = batch;
    options.timeout = std::chrono::minutes(5);
    const RunResult run =
        support::Run(support::RuroviCommand({"calc", "--batch", "-", "--format", format}), options);
    ASSERT_TRUE(run.exited()) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = SplitLines(run.out, "\n");
    if (std::string(format) == "csv") {
      ASSERT_FALSE(lines.empty());
      names = SplitLines(lines.front() + ",", ",");
      lines.erase(lines.begin());
      csv = lines;
    } else {
      json = lines;
    }
  }
  ASSERT_EQ(csv.size(), cases.size());
  ASSERT_EQ(json.size(), cases.size());

  int abandoned = 0, singles = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << support::Visible(Answers(c)));
    abandoned += screens[i].abandoned;
    std::map<std::string, std::string> fields = CsvFields(names, csv[i]);
    EXPECT_EQ(fields["row"], std::to_string(i + 2));
    EXPECT_EQ(fields["kind"], c.kind->name);
    ExpectSameNumbers(screens[i], *c.kind, fields);
    EXPECT_EQ(JsonFields(json[i]), fields) << json[i];
    if (i % 20 != 0) continue;
    // One calculation on the command line: the screen's lines as text, and
    // the batch's csv line.
    ++singles;
    const RunResult text = support::Run(CalcArguments(c, "text"), RunOptions{});
    if (screens[i].abandoned) {
      const int number = std::atoi(fields["error_number"].c_str());
      EXPECT_EQ(text.exitCode, number);
      EXPECT_EQ(text.out, "");
      EXPECT_EQ(text.err, "rurovi: error " + fields["error_number"] + ": " + kMessages.at(number) + "\n");
      continue;
    }
    std::string lines;
    for (const std::string& line : screens[i].lines) lines += line + "\n";
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The screen's lines, then those of the winding that they describe.
    EXPECT_EQ(text.out.substr(0, lines.size()), lines);
    const RunResult one = support::Run(CalcArguments(c, "csv"), RunOptions{});
    EXPECT_EQ(one.exitCode, 0);
    // The same line, with an empty row.
    EXPECT_EQ(one.out.substr(one.out.find('\n') + 1), csv[i].substr(csv[i].find(',')) + "\n");
  }
  // The inputs reach both ends: results and errors, in every kind.
  EXPECT_GT(abandoned, 100);
  EXPECT_LT(abandoned, static_cast<int>(cases.size()) / 2);
  EXPECT_GT(singles, 100);
}

}  // namespace
