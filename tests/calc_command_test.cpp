// rurovi calc: the wire figures of worked cases, the refusal of bad command
// lines and of bad batch rows with their messages and statuses, the batch
// file's own form, and a batch of a million rows in flat memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "cli/coil_kinds.h"
#include "cli/result_fields.h"
#include "cli/result_formats.h"
#include "support/process.h"

namespace {

using support::OutputKind;
using support::RunOptions;
using support::RunResult;

const std::string kUsage =
    "Usage: rurovi [-h | --help] [-V | --version]\n"
    "       rurovi calc KIND [--inductance UH] [--diameter CM] [--length CM]\n"
    "                        [--wire MM] [--turns N] [--format text|csv|json]\n"
    "                        [--csv-separator ,|;]\n"
    "       rurovi calc --batch FILE [--format csv|json] [--csv-separator ,|;]\n";

const std::string kHeader =
    "row,kind,inductance_uH,diameter_cm,length_cm,wire_mm,turns,wire_diameter_mm,winding_length_mm,"
    "full_layers,wire_length_m,resistance_ohm,winding_inductance_uH,deviation_percent,turns_per_layer,layers,"
    "last_layer_turns,outer_diameter_mm,pitch_mm,self_capacitance_pF,self_resonance_MHz,wire_awg,wire_swg,"
    "error_number,error\n";

const std::string kBatchHeader = "kind,inductance,diameter,length,wire\n";

RunResult Calc(const std::vector<std::string>& arguments, const std::string& input = "",
               OutputKind output = OutputKind::Pipe) {
  std::vector<std::string> argv = support::RuroviCommand({"calc"});
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunOptions options;
  options.input = input;
  options.outputKind = output;
  return support::Run(argv, options);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

std::string FourDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// The wire of a winding summed turn by turn, each at its mean diameter, and
// the resistance of that much annealed copper (0.017241 ohm mm² / m).
struct Winding {
  double formerCm, wireMm;
  int turnsPerLayer, turns;  // for a single layer, turnsPerLayer = turns
};

std::pair<double, double> ByHand(const Winding& w) {
  double millimetres = 0;
  for (int turn = 0; turn < w.turns; ++turn) {
    const int layer = turn / w.turnsPerLayer + 1;
    millimetres += std::numbers::pi * (w.formerCm * 10 + (2 * layer - 1) * w.wireMm);
  }
  const double metres = millimetres / 1000;
  return {metres, 0.017241 * metres / (std::numbers::pi * w.wireMm * w.wireMm / 4)};
}

TEST(CalcWire, LengthAndResistanceOfWorkedCases) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Winding winding;
  };
  const Case cases[] = {
      // 39 turns of the computed 0.26 mm wire on a 1 cm former.
      {"single layer", {"shape1", "--inductance", "10", "--diameter", "1"}, {1, 0.26f, 39, 39}},
      {"chosen length",
       {"shape3", "--inductance", "10", "--diameter", "1", "--length", "2"},
       {1, 0.4f, 50, 50}},
      // 4 full layers of 60 and a last one of 58.
      {"partial last layer",
       {"multilayer", "--inductance", "1000", "--diameter", "2", "--length", "3", "--wire", "0.5"},
       {2, 0.5f, 60, 298}},
      // 40 turns: exactly 2 layers of 20.
      {"no partial layer",
       {"short", "--inductance", "33", "--diameter", "2", "--length", "1", "--wire", "0.5"},
       {2, 0.5f, 20, 40}},
      // 10 turns, no full layer.
      {"one partial layer",
       {"multilayer", "--inductance", "1", "--diameter", "2", "--length", "3", "--wire", "0.5"},
       {2, 0.5f, 60, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--format", "json"});
    const RunResult result = Calc(arguments);
    ASSERT_EQ(result.exitCode, 0) << result;
    const auto [metres, ohms] = ByHand(c.winding);
    EXPECT_NE(result.out.find("\"wire_length_m\":" + FourDigits(metres) + ","), std::string::npos)
        << result.out << " wants " << metres;
    EXPECT_NE(result.out.find("\"resistance_ohm\":" + FourDigits(ohms) + ","), std::string::npos)
        << result.out << " wants " << ohms;
  }
}

TEST(CalcOutput, EachFormatOfOneCalculation) {
  const std::vector<std::string> shape = {"shape1", "--inductance", "10", "--diameter", "1"};
  const std::vector<std::string> shortCoil = {"short", "--inductance=100", "--diameter=2", "--length",
                                              "1",     "--wire=0.5"};
  struct Case {
    std::vector<std::string> arguments;
    std::string format;
    std::string out;
  };
  const Case cases[] = {
      // The screen's lines, then the winding's.
      {shape, "",
       "Totale spire  39 \nDiametro filo smaltato  .26  mm\n"
       " inductance of the winding 10.4688 uH, deviation 4.688 %\n"
       " turns per layer 39, layers 1, last layer 39, outer diameter 10.52 mm, pitch 0.26 mm\n"
       " wire 1.257 m, resistance 0.4082 ohm\n"
       " self-capacitance 0.4749 pF, self-resonance 71.38 MHz\n"
       " nearest gauges 30 AWG, 33 SWG\n"},
      {shape, "text",
       "Totale spire  39 \nDiametro filo smaltato  .26  mm\n"
       " inductance of the winding 10.4688 uH, deviation 4.688 %\n"
       " turns per layer 39, layers 1, last layer 39, outer diameter 10.52 mm, pitch 0.26 mm\n"
       " wire 1.257 m, resistance 0.4082 ohm\n"
       " self-capacitance 0.4749 pF, self-resonance 71.38 MHz\n"
       " nearest gauges 30 AWG, 33 SWG\n"},
      {shape, "csv",
       kHeader +
           ",shape1,10,1,,,39,0.26,,,1.257,0.4082,10.4688,4.688,39,1,39,10.52,0.26,0.4749,71.38,30,33,,\n"},
      {shortCoil, "text",
       " Numero di spire totali  69 \n Lunghezza consigliata  10  mm\n"
       " Numero  3  strati da  20  spire + le restanti.\n"
       " inductance of the winding 102.121 uH, deviation 2.121 %\n"
       " turns per layer 20, layers 4, last layer 9, outer diameter 24 mm\n"
       " wire 4.717 m, resistance 0.4142 ohm\n"},
      {shortCoil, "csv",
       kHeader + ",short,100,2,1,0.5,69,,10,3,4.717,0.4142,102.121,2.121,20,4,9,24,,,,,,,\n"},
      {shortCoil, "json",
       "{\"row\":null,\"kind\":\"short\",\"inductance_uH\":100,\"diameter_cm\":2,\"length_cm\":1,"
       "\"wire_mm\":0.5,\"turns\":69,\"wire_diameter_mm\":null,\"winding_length_mm\":10,\"full_layers\":3,"
       "\"wire_length_m\":4.717,\"resistance_ohm\":0.4142,\"winding_inductance_uH\":102.121,"
       "\"deviation_percent\":2.121,\"turns_per_layer\":20,\"layers\":4,\"last_layer_turns\":9,"
       "\"outer_diameter_mm\":24,\"pitch_mm\":null,\"self_capacitance_pF\":null,\"self_resonance_MHz\":null,"
       "\"wire_awg\":null,\"wire_swg\":null,\"error_number\":null,\"error\":null}\n"},
      // The inputs as read: blanks ignored, hex, single precision; 12345678 as the screen
      // shows it. With no wire left (0), no winding: no wire figures.
      {{"multilayer", "--inductance", "1 000", "--diameter", "&H2", "--length", "3", "--wire", ".3"},
       "csv",
       kHeader + ",multilayer,1000,2,3,0.3,311,,29.7,3,20.47,4.994,1018.51,1.851,99,4,14,22.4,,,,,,,\n"},
      {{"shape1", "--inductance", "12345678", "--diameter", "1D-3"},
       "csv",
       kHeader + ",shape1,1.234568E+07,0.001,,,1356284,0,,,,,,,,,,,,,,,,,\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    if (!c.format.empty()) arguments.insert(arguments.end(), {"--format", c.format});
    SCOPED_TRACE(testing::PrintToString(arguments));
    const RunResult result = Calc(arguments);
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.out);
  }
}

// A run-time error of the calculation: its message in UTF-8 on the standard
// error, its number as the status, nothing on the standard output.
TEST(CalcErrors, RunTimeErrorsEndWithTheirNumber) {
  struct Case {
    std::vector<std::string> arguments;
    int number;
    const char* message;
  };
  const Case cases[] = {
      {{"shape3", "--inductance", "10", "--diameter", "1", "--length", "0.4"}, 9, "Indice fuori limite"},
      // A value may start with "-": it is read, then computed as typed.
      {{"shape3", "--inductance", "10", "--diameter", "1", "--length", "-1"}, 9, "Indice fuori limite"},
      {{"shape3", "--inductance", "10", "--diameter", "1", "--length=-1"}, 9, "Indice fuori limite"},
      {{"short", "--inductance", "100", "--diameter", "2", "--length", "1", "--wire", "0"},
       11,
       "Divisione per zero"},
      {{"shape1", "--inductance", "-10", "--diameter", "1"}, 5, "Chiamata di funzione non lecita"},
      {{"multilayer", "--inductance", "1000", "--diameter", "2", "--length", "0", "--wire", "0"},
       6,
       "Overflow"},
      // The maximum length that the multilayer's prompt prints, 1.5 times the diameter.
      {{"multilayer", "--inductance", "1", "--diameter", "3E38", "--length", "1", "--wire", "1"},
       6,
       "Overflow"},
      // The layer loop that stops growing in single precision.
      {{"multilayer", "--inductance", "1E20", "--diameter", "1", "--length", "0.1", "--wire", "1"},
       6,
       "Overflow"},
  };
  for (const Case& c : cases) {
    for (const char* format : {"text", "csv", "json"}) {
      std::vector<std::string> arguments = c.arguments;
      arguments.insert(arguments.end(), {"--format", format});
      SCOPED_TRACE(testing::PrintToString(arguments));
      const RunResult result = Calc(arguments);
      ASSERT_TRUE(result.exited()) << result;
      EXPECT_EQ(result.exitCode, c.number);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "rurovi: error " + std::to_string(c.number) + ": " + c.message + "\n");
    }
  }
}

TEST(CalcErrors, BadCommandLinesAreRefusedWithTheUsage) {
  const std::vector<std::string> one = {"--inductance", "10", "--diameter", "1"};
  const auto with = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{}, "calc needs a KIND (shape1, shape2, shape3, multilayer, short or winding)"},
      {{"--inductance", "10"}, "calc needs a KIND (shape1, shape2, shape3, multilayer, short or winding)"},
      {with({"bogus"}, one), "unknown kind 'bogus' (shape1, shape2, shape3, multilayer, short or winding)"},
      {with({"SHAPE1"}, one), "unknown kind 'SHAPE1' (shape1, shape2, shape3, multilayer, short or winding)"},
      {{"shape1", "--inductance", "10"}, "shape1 needs --diameter"},
      {{"shape3", "--inductance", "10", "--diameter", "1"}, "shape3 needs --length"},
      {{"multilayer", "--inductance", "1", "--diameter", "1", "--length", "1"}, "multilayer needs --wire"},
      {with({"shape2"}, with(one, {"--length", "2"})), "shape2 takes no --length"},
      {with({"shape3", "--length", "2", "--wire", "1"}, one), "shape3 takes no --wire"},
      {with({"shape1", "--inductance=5"}, one), "option --inductance given twice"},
      {with({"shape1"}, with(one, {"--format", "csv", "--format=csv"})), "option --format given twice"},
      {{"shape1", "--diameter", "1", "--inductance"}, "option --inductance needs a value"},
      {with({"shape1", "--colour", "red"}, one), "unknown option '--colour'"},
      {with({"shape1", "-x"}, one), "unknown option '-x'"},
      {with({"shape1", "shape2"}, one), "unexpected argument 'shape2'"},
      // After "--" an option is an operand.
      {with({"--", "shape1"}, one), "unexpected argument '--inductance'"},
      {with({"shape1", "--format", "xml"}, one), "unknown format 'xml' (text, csv or json)"},
      // Values that the entry syntax refuses, named with the option.
      {{"shape1", "--inductance", "1,5", "--diameter", "1"}, "--inductance: '1,5' is not a number"},
      {{"shape1", "--inductance", "12abc", "--diameter", "1"}, "--inductance: '12abc' is not a number"},
      {{"shape1", "--inductance", "10", "--diameter", "1.2.3"}, "--diameter: '1.2.3' is not a number"},
      {{"shape1", "--inductance", "&H1 2", "--diameter", "1"}, "--inductance: '&H1 2' is not a number"},
      {{"shape1", "--inductance", "1E39", "--diameter", "1"}, "--inductance: '1E39' overflows (Overflow)"},
      {{"shape1", "--inductance", "3.5E38", "--diameter", "1"},
       "--inductance: '3.5E38' overflows (Overflow)"},
      {{"shape1", "--inductance", "5.5%", "--diameter", "1"},
       "--inductance: '5.5%' has a type suffix that its number does not allow (Mancata corrispondenza dei "
       "tipi)"},
      {{"shape1", "--inductance", "\x1b[2J", "--diameter", "1"}, "--inductance: '\\x1B[2J' is not a number"},
      {{"--batch", "-", "--format", "text"}, "--batch writes csv or json, not text"},
      {{"shape1", "--batch", "-"}, "--batch takes no KIND: the rows name theirs"},
      {{"--batch", "-", "--wire", "1"}, "--batch takes no --wire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult result = Calc(c.arguments, kBatchHeader + "shape1,10,1,,\n");
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rurovi: " + c.message + "\n" + kUsage);
  }
  // Options before the kind, and the kind after "--", are read all the same.
  const RunResult late = Calc({"--inductance", "10", "--diameter", "1", "--", "shape1"});
  EXPECT_EQ(late.exitCode, 0) << late.err;
  EXPECT_TRUE(late.out.starts_with("Totale spire  39 \nDiametro filo smaltato  .26  mm\n")) << late.out;
}

TEST(CalcOutput, HelpTellsKindsFieldsAndStatuses) {
  const RunResult help = Calc({"--help"});
  ASSERT_TRUE(help.exited()) << help;
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.substr(0, kUsage.size()), kUsage);
  for (const char* part : {"--batch", "--NAME=VALUE", "json", "20 C", "66", "5, 6, 9, 11", "awg", "swg"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " missing from\n" << help.out;
  }
  // Every kind and every field, each at the start of its line.
  for (int i = 0; i < kCoilKindCount; ++i) {
    EXPECT_NE(help.out.find(std::string("\n  ") + kCoilKinds[i].name + " "), std::string::npos)
        << kCoilKinds[i].name;
  }
  for (int i = 0; i < kResultFieldCount; ++i) {
    EXPECT_NE(help.out.find(std::string("\n  ") + kResultFields[i].name + " "), std::string::npos)
        << kResultFields[i].name;
  }
  // The manual shows the same header, in parts.
  std::ifstream manual(std::filesystem::path(support::RuroviBinary()).parent_path() / "rurovi.1");
  std::string shown, line;
  while (std::getline(manual, line) && !line.starts_with(".B row,")) {
  }
  for (; line.starts_with(".B "); std::getline(manual, line)) shown += line.substr(3);
  EXPECT_EQ(shown + "\n", CsvHeader(','));
  // No line passes 79 columns.
  for (const std::string& helpLine : SplitLines(help.out)) EXPECT_LE(helpLine.size(), 79u) << helpLine;
}

TEST(CalcErrors, UnwritableResultsFail) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"shape1", "--inductance", "10", "--diameter", "1"},
        std::vector<std::string>{"--batch", "-"}}) {
    const RunResult result = Calc(arguments, kBatchHeader + "shape1,10,1,,\n", OutputKind::DevFull);
    ASSERT_TRUE(result.exited()) << result;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "rurovi: cannot write the results: No space left on device\n");
  }
}

// Rows that fail give a line each, with their kind as written, their row and
// the error; the batch goes on and ends with the status of the first failure.
TEST(CalcBatch, BadRowsAndRunTimeErrorsGoOn) {
  const std::string input = kBatchHeader +
                            "shape1,10,1,,\n"
                            "shape1,10,1,2,\n"
                            "shape3,10,1,,\n"
                            "bogus,1,1,1,1\n"
                            "shape1,10,1\n"
                            "\"short\",100,2,1,0.5\n"
                            "short,1,5,2,1,0.5\n"
                            "short,\"1,5\",2,1,0.5\n"
                            "multilayer,1000,2,3,0\n"
                            "\"unclosed,1,2,3,4\n"
                            " shape2 ,10,1,  ,\n"
                            "shape2,1E39,1,,\n"
                            "shape2,1\"5,1,,\n";
  const RunResult csv = Calc({"--batch", "-"}, input);
  ASSERT_TRUE(csv.exited()) << csv;
  EXPECT_EQ(csv.exitCode, 2);
  EXPECT_EQ(csv.err, "");
  EXPECT_EQ(
      csv.out,
      kHeader +
          "2,shape1,10,1,,,39,0.26,,,1.257,0.4082,10.4688,4.688,39,1,39,10.52,0.26,0.4749,71.38,30,33,,\n"
          "3,shape1,,,,,,,,,,,,,,,,,,,,,,,shape1 takes no length\n"
          "4,shape3,,,,,,,,,,,,,,,,,,,,,,,shape3 needs length\n"
          "5,bogus,,,,,,,,,,,,,,,,,,,,,,,unknown kind 'bogus'\n"
          "6,shape1,,,,,,,,,,,,,,,,,,,,,,,\"the row has 3 cells, not 5\"\n"
          "7,short,100,2,1,0.5,69,,10,3,4.717,0.4142,102.121,2.121,20,4,9,24,,,,,,,\n"
          "8,short,,,,,,,,,,,,,,,,,,,,,,,\"the row has 6 cells, not 5\"\n"
          "9,short,,,,,,,,,,,,,,,,,,,,,,,\"inductance: '1,5' is not a number\"\n"
          "10,multilayer,1000,2,3,0,,,,,,,,,,,,,,,,,,11,Divisione per zero\n"
          "11,,,,,,,,,,,,,,,,,,,,,,,,a quoted cell is not closed\n"
          "12,shape2,10,1,,,50,0.4,,,1.634,0.2241,10.5484,5.484,50,1,50,10.8,0.4,0.5109,68.56,26,27,,\n"
          "13,shape2,,,,,,,,,,,,,,,,,,,,,,,inductance: '1E39' overflows (Overflow)\n"
          "14,shape2,,,,,,,,,,,,,,,,,,,,,,,\"inductance: '1\"\"5' is not a number\"\n");
  const RunResult json = Calc({"--batch", "-", "--format", "json"}, kBatchHeader +
                                                                        "shape3,10,1,0.4,\n"
                                                                        "bogus\x1b,1,1,1,1\n"
                                                                        "shape1,10,1,,\n");
  EXPECT_EQ(json.exitCode, 9);
  EXPECT_EQ(
      json.out,
      "{\"row\":2,\"kind\":\"shape3\",\"inductance_uH\":10,\"diameter_cm\":1,\"length_cm\":0.4,"
      "\"wire_mm\":null,\"turns\":null,\"wire_diameter_mm\":null,\"winding_length_mm\":null,"
      "\"full_layers\":null,\"wire_length_m\":null,\"resistance_ohm\":null,\"winding_inductance_uH\":null,"
      "\"deviation_percent\":null,"
      "\"turns_per_layer\":null,\"layers\":null,\"last_layer_turns\":null,\"outer_diameter_mm\":null,"
      "\"pitch_mm\":null,\"self_capacitance_pF\":null,\"self_resonance_MHz\":null,\"wire_awg\":null,"
      "\"wire_swg\":null,\"error_number\":9,"
      "\"error\":\"Indice fuori limite\"}\n"
      "{\"row\":3,\"kind\":\"bogus\\\\x1B\",\"inductance_uH\":null,\"diameter_cm\":null,\"length_cm\":null,"
      "\"wire_mm\":null,\"turns\":null,\"wire_diameter_mm\":null,\"winding_length_mm\":null,"
      "\"full_layers\":null,\"wire_length_m\":null,\"resistance_ohm\":null,\"winding_inductance_uH\":null,"
      "\"deviation_percent\":null,"
      "\"turns_per_layer\":null,\"layers\":null,\"last_layer_turns\":null,\"outer_diameter_mm\":null,"
      "\"pitch_mm\":null,\"self_capacitance_pF\":null,\"self_resonance_MHz\":null,\"wire_awg\":null,"
      "\"wire_swg\":null,\"error_number\":null,"
      "\"error\":\"unknown kind 'bogus\\\\x1B'\"}\n"
      "{\"row\":4,\"kind\":\"shape1\",\"inductance_uH\":10,\"diameter_cm\":1,\"length_cm\":null,"
      "\"wire_mm\":null,\"turns\":39,\"wire_diameter_mm\":0.26,\"winding_length_mm\":null,"
      "\"full_layers\":null,\"wire_length_m\":1.257,\"resistance_ohm\":0.4082,\"winding_inductance_uH\":10."
      "4688,"
      "\"deviation_percent\":4.688,\"turns_per_layer\":39,\"layers\":1,\"last_layer_turns\":39,"
      "\"outer_diameter_mm\":10.52,\"pitch_mm\":0.26,\"self_capacitance_pF\":0.4749,\"self_resonance_MHz\":"
      "71.38,"
      "\"wire_awg\":\"30\",\"wire_swg\":\"33\",\"error_number\":null,\"error\":null}\n");
}

// Comment lines and blank lines are passed over but counted, CR LF is one
// line end, and a last line may lack its line feed.
TEST(CalcBatch, ReadsTheFilesForm) {
  const std::string input =
      "# coils for the filter\r\n"
      "\r\n"
      "kind,inductance,diameter,length,wire\r\n"
      "  # the first\r\n"
      "shape1,10,1,,\r\n"
      "\n"
      "short,100,2,1,0.5";
  const RunResult result = Calc({"--batch", "-"}, input);
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(
      result.out,
      kHeader +
          "5,shape1,10,1,,,39,0.26,,,1.257,0.4082,10.4688,4.688,39,1,39,10.52,0.26,0.4749,71.38,30,33,,\n"
          "7,short,100,2,1,0.5,69,,10,3,4.717,0.4142,102.121,2.121,20,4,9,24,,,,,,,\n");
  // From a file, as from the standard input.
  char pattern[] = "/tmp/rurovi-batch-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::ofstream(dir + "/coils.csv") << input;
  const RunResult fromFile = Calc({"--batch=" + dir + "/coils.csv"});
  EXPECT_EQ(fromFile.exitCode, 0);
  EXPECT_EQ(fromFile.out, result.out);
  // A file that cannot be read.
  for (const std::string& name : {dir + "/missing.csv", dir}) {
    const RunResult unreadable = Calc({"--batch", name});
    EXPECT_EQ(unreadable.exitCode, 66) << name;
    EXPECT_EQ(unreadable.out, "");
    const std::string why = name == dir ? "Is a directory" : "No such file or directory";
    EXPECT_EQ(unreadable.err, "rurovi: cannot read '" + name + "': " + why + "\n");
  }
  std::filesystem::remove_all(dir);
  // A header is needed before the rows.
  for (const std::string& bad : {std::string(""), std::string("# only a comment\n"),
                                 std::string("kind,inductance,diameter,length,wires\nshape1,10,1,,\n"),
                                 std::string("inductance,diameter\n10,1\n")}) {
    const RunResult refused = Calc({"--batch", "-"}, bad);
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("kind,inductance,diameter,length,wire"), std::string::npos) << refused.err;
  }
}

// Blanks and tabs around a cell are no part of it, at the end of a line too,
// and a quoted cell is its text without the quotes.
TEST(CalcBatch, CellsWithoutTheirBlanksAndQuotes) {
  const std::string header = "kind,inductance,diameter,length,wire\n";
  const RunResult plain = Calc({"--batch", "-"}, header + "short,100,2,1,0.5\n");
  ASSERT_TRUE(plain.exited()) << plain;
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  for (const std::string row :
       {"short,100,2,1,0.5\t", "short, 100\t,2,1,\t0.5 \t", "\"short\",\"100\",2,1,0.5"}) {
    SCOPED_TRACE(support::Visible(row));
    const RunResult result = Calc({"--batch", "-"}, header + row + "\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, plain.out);
  }
  // The kind is found without its blanks and tabs, a trailing tab too; it is
  // written back as it came.
  for (const std::string kind : {"short\t", "\tshort \t", " short"}) {
    SCOPED_TRACE(support::Visible(kind));
    const RunResult result = Calc({"--batch", "-"}, header + kind + ",100,2,1,0.5\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(",100,2,1,0.5,69,,10,3,"), std::string::npos) << result.out;
  }
}

// The peak resident memory of rurovi run on a batch of `rows` generated rows
// from a file, the output written to another; the output's line count too.
struct BatchRun {
  int status = -1;
  long peakKilobytes = 0;
  long lines = 0;
};

BatchRun RunBatchFrom(const std::string& in, const std::string& dir) {
  const std::string out = dir + "/out.csv";
  BatchRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int input = open(in.c_str(), O_RDONLY);  // /dev/zero too
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(input, 0);
    dup2(output, 1);
    // Under AddressSanitizer, freed memory is reused at once rather than
    // held in quarantine, so that the peak is the program's own.
    const char* const sanitizer = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=0").c_str(), 1);
    support::Exec(support::RuroviCommand({"calc", "--batch", "-"}));
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  std::ifstream written(out);
  for (std::string line; std::getline(written, line);) ++run.lines;
  return run;
}

BatchRun RunBatchOf(long rows, const std::string& dir) {
  const std::string in = dir + "/in.csv";
  {
    std::ofstream file(in);
    file << kBatchHeader;
    // Windings of a few hundred rings at most, so that a million rows stay
    // quick under the sanitizers.
    const char* const kRows[] = {"shape1,10,1,,\n", "shape3,10,1,3,\n", "multilayer,20,1,2,0.5\n",
                                 "short,100,2,1.24,0.5\n", "shape3,10,1,0.4,\n"};
    for (long row = 0; row < rows; ++row) file << kRows[row % 5];
  }
  return RunBatchFrom(in, dir);
}

// The rows are read and written one at a time: a million rows take no more
// memory than a thousand.
TEST(CalcBatch, AMillionRowsInFlatMemory) {
  char pattern[] = "/tmp/rurovi-million-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const BatchRun small = RunBatchOf(1000, dir);
  const BatchRun large = RunBatchOf(1000000, dir);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(small.status, 9);  // every fifth row is too short for its diameter
  EXPECT_EQ(large.status, 9);
  EXPECT_EQ(small.lines, 1001);
  EXPECT_EQ(large.lines, 1000001);
  ASSERT_GT(small.peakKilobytes, 0);
  EXPECT_LT(large.peakKilobytes, small.peakKilobytes + 512)
      << "a thousand rows: " << small.peakKilobytes << " kB, a million: " << large.peakKilobytes << " kB";
}

// A line too long is a row error that names its line and quotes only its
// start; it is read to its end, never kept: a 100 MB line, or the endless
// line of /dev/zero, takes no more memory than a short file.
TEST(CalcBatch, LinesTooLongAreRowErrorsInFlatMemory) {
  const std::string row = "shape1,10,1,,\n";
  const std::string longest = "shape1,10,1,," + std::string(4096 - 13, ' ');
  const RunResult result =
      Calc({"--batch", "-"}, kBatchHeader + std::string(5000, '\0') + "\n" + row + longest + "\r\n" +
                                 longest + "x\n" + "shape1,10,1,,\t" + std::string(5000, ' ') + "\n" + row);
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(result.exitCode, 2);
  const std::string result39 =
      "shape1,10,1,,,39,0.26,,,1.257,0.4082,10.4688,4.688,39,1,39,10.52,0.26,0.4749,71.38,30,33,,\n";
  std::string nuls;
  for (int i = 0; i < 32; ++i) nuls += "\\x00";
  EXPECT_EQ(result.out, kHeader + "2,,,,,,,,,,,,,,,,,,,,,,,,the line is longer than 4096 bytes: '" + nuls +
                            "'...\n" + "3," + result39 + "4," + result39 +
                            "5,,,,,,,,,,,,,,,,,,,,,,,,\"the line is longer than 4096 bytes: 'shape1,10,1,,   "
                            "                '...\"\n" +
                            "6,,,,,,,,,,,,,,,,,,,,,,,,\"the line is longer than 4096 bytes: "
                            "'shape1,10,1,,\\x09                  "
                            "'...\"\n" +
                            "7," + result39);
  // A header too long is refused as a header.
  const RunResult header = Calc({"--batch", "-"}, "kind," + std::string(5000, 'k') + "\n" + row);
  EXPECT_EQ(header.exitCode, 2);
  EXPECT_EQ(header.out, "");
  EXPECT_EQ(header.err.substr(0, header.err.find('\n')),
            "rurovi: '-' line 1: the line is longer than 4096 bytes: 'kind," + std::string(27, 'k') + "'...");

  char pattern[] = "/tmp/rurovi-long-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  {
    // Written a megabyte at a time, before either run, so that the test's
    // own memory, which the child forked from it counts, is the same in both.
    const std::string megabyte(1 << 20, 'A');
    std::ofstream file(dir + "/long.csv");
    file << kBatchHeader;
    for (int i = 0; i < 100; ++i) file << megabyte;
    file << "\n" << row;
  }
  const BatchRun small = RunBatchOf(1000, dir);
  const BatchRun large = RunBatchFrom(dir + "/long.csv", dir);
  EXPECT_EQ(large.status, 2);
  EXPECT_EQ(large.lines, 3);
  EXPECT_LT(large.peakKilobytes, small.peakKilobytes + 512)
      << "a thousand rows: " << small.peakKilobytes << " kB, a line of 100 MB: " << large.peakKilobytes
      << " kB";

  // /dev/zero: watched until it has read 300 MB, then ended.
  // The program through the emulator that a cross build names, if any.
  const std::vector<std::string> command = support::RuroviCommand({"calc", "--batch", "/dev/zero"});
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int output = open("/dev/null", O_WRONLY);
    dup2(output, 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  long readBytes = 0, peak = 0;
  bool ended = false;
  for (int look = 0; look < 600000 && readBytes < (300L << 20); ++look) {
    // A program that ends on endless input (or never started) has failed.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string name; io >> name;) {
      long value = 0;
      io >> value;
      if (name == "rchar:") readBytes = value;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmHWM:")) peak = std::atol(line.c_str() + 6);
    }
    if (readBytes < (300L << 20)) usleep(1000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(ended) << "rurovi ended on /dev/zero after reading " << readBytes << " bytes";
  ASSERT_GE(readBytes, 300L << 20) << "rurovi read only " << readBytes << " bytes of /dev/zero";
  EXPECT_LT(peak, small.peakKilobytes + 512) << "after 300 MB of /dev/zero: " << peak << " kB";
}

// What a spreadsheet writes: a byte-order mark, blanks and tabs around cells,
// ';' between cells with decimal commas; and an output read back as input.
TEST(CalcBatch, ReadsWhatSpreadsheetsWrite) {
  const RunResult marked = Calc({"--batch", "-"}, "\xEF\xBB\xBF" + kBatchHeader + " shape1\t, 10 ,\t1,, \n");
  EXPECT_EQ(marked.exitCode, 0) << marked.err;
  EXPECT_EQ(
      marked.out,
      kHeader +
          "2,shape1,10,1,,,39,0.26,,,1.257,0.4082,10.4688,4.688,39,1,39,10.52,0.26,0.4749,71.38,30,33,,\n");
  // Only before the header: elsewhere it is a cell's text.
  const RunResult late = Calc({"--batch", "-"}, kBatchHeader + "\xEF\xBB\xBFshape1,10,1,,\n");
  EXPECT_EQ(late.exitCode, 2);
  EXPECT_NE(late.out.find("unknown kind '\xEF\xBB\xBFshape1'"), std::string::npos) << late.out;

  const std::string semicolons =
      "kind;inductance;diameter;length;wire\r\nshort;100;2;1;0,5\r\nshape3;10;1;\"2,0\";\r\n";
  const RunResult comma = Calc({"--batch", "-"}, semicolons);
  EXPECT_EQ(comma.exitCode, 0) << comma.err;
  EXPECT_EQ(
      comma.out,
      kHeader + "2,short,100,2,1,0.5,69,,10,3,4.717,0.4142,102.121,2.121,20,4,9,24,,,,,,,\n" +
          "3,shape3,10,1,2,,50,0.4,,,1.634,0.2241,10.5484,5.484,50,1,50,10.8,0.4,0.5109,68.56,26,27,,\n");
  std::string semicolonHeader = kHeader;
  for (char& c : semicolonHeader) {
    if (c == ',') c = ';';
  }
  const RunResult written = Calc({"--batch", "-", "--csv-separator", ";"}, semicolons + "bogus;1;2;3;4\n");
  EXPECT_EQ(
      written.out,
      semicolonHeader + "2;short;100;2;1;0,5;69;;10;3;4,717;0,4142;102,121;2,121;20;4;9;24;;;;;;;\n" +
          "3;shape3;10;1;2;;50;0,4;;;1,634;0,2241;10,5484;5,484;50;1;50;10,8;0,4;0,5109;68,56;26;27;;\n" +
          "4;bogus;;;;;;;;;;;;;;;;;;;;;;;unknown kind 'bogus'\n");
  const RunResult one = Calc({"short", "--inductance", "100", "--diameter", "2", "--length", "1", "--wire",
                              "0.5", "--format=csv", "--csv-separator=;"});
  EXPECT_EQ(one.out,
            semicolonHeader + ";short;100;2;1;0,5;69;;10;3;4,717;0,4142;102,121;2,121;20;4;9;24;;;;;;;\n");
  // Read back: the output's columns, in either form, give the same results.
  const RunResult again = Calc({"--batch", "-"}, written.out);
  EXPECT_EQ(again.exitCode, 2) << again.err;
  EXPECT_EQ(again.out, comma.out + "4,bogus,,,,,,,,,,,,,,,,,,,,,,,unknown kind 'bogus'\n");
  EXPECT_EQ(Calc({"--batch", "-"}, comma.out).out, comma.out);
  // A header that names a column twice or none that calc knows, or no kind.
  for (const auto& [header, message] : std::vector<std::pair<std::string, std::string>>{
           {"kind,inductance,inductance_uH,diameter\n", "column 'inductance_uH' given twice"},
           {"kind,inductance,diameter,colour\n",
            "unknown column 'colour' (a header such as kind,inductance,diameter,length,wire)"},
           {"inductance,diameter\n",
            "no kind column (a header such as kind,inductance,diameter,length,wire)"}}) {
    const RunResult refused = Calc({"--batch", "-"}, header + "shape1,10,1,,\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "rurovi: '-' line 1: " + message + "\n" + kUsage);
  }
  for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--batch", "-", "--csv-separator", "\t"}, "unknown csv separator '\\x09' (, or ;)"},
           {{"--batch", "-", "--format", "json", "--csv-separator", ";"},
            "--csv-separator is for the csv format"},
       }) {
    const RunResult refused = Calc(arguments, kBatchHeader);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "rurovi: " + message + "\n" + kUsage);
  }
}

// The fields of one csv record, by the header's names.
std::map<std::string, std::string> CsvRecord(const std::string& out) {
  const std::vector<std::string> lines = SplitLines(out);
  std::map<std::string, std::string> fields;
  if (lines.size() != 2) return fields;
  std::vector<std::string> names, values;
  for (const auto& [line, cells] : {std::pair{lines[0], &names}, std::pair{lines[1], &values}}) {
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
      cells->push_back(line.substr(at, comma - at));
    }
    cells->push_back(line.substr(at));
  }
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) fields[names[i]] = values[i];
  return fields;
}

std::map<std::string, std::string> CalcRecord(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--format", "csv"});
  const RunResult result = Calc(arguments);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return CsvRecord(result.out);
}

// The winding that a design gives is the winding that calc winding computes
// for its turns, former and wire: close wound for a single layer, on the
// screen's turns per layer for a coil of layers. Its layer plan and its
// figures follow from the turns.
TEST(CalcWinding, DesignsAreCheckedAsTheirWindings) {
  struct Case {
    std::vector<std::string> design, winding;
    const char* layers;
    const char* lastLayer;
  };
  const Case cases[] = {
      {{"shape1", "--inductance", "10", "--diameter", "1"},
       {"winding", "--turns", "39", "--diameter", "1", "--wire", "0.26"},
       "1",
       "39"},
      {{"shape3", "--inductance", "10", "--diameter", "1", "--length", "2"},
       {"winding", "--turns", "50", "--diameter", "1", "--wire", "0.4"},
       "1",
       "50"},
      // 69 turns, 20 a layer: layers of 20 at a pitch of the wire and 9 on the last.
      {{"short", "--inductance", "100", "--diameter", "2", "--length", "1", "--wire", "0.5"},
       {"winding", "--turns", "69", "--diameter", "2", "--wire", "0.5", "--length", "1"},
       "4",
       "9"},
      // 40 turns: exactly two full layers.
      {{"short", "--inductance", "33", "--diameter", "2", "--length", "1", "--wire", "0.5"},
       {"winding", "--turns", "40", "--diameter", "2", "--length", "1", "--wire", "0.5"},
       "2",
       "20"},
      {{"multilayer", "--inductance", "1000", "--diameter", "2", "--length", "3", "--wire", "0.5"},
       {"winding", "--turns", "298", "--diameter", "2", "--length", "3", "--wire", "0.5"},
       "5",
       "58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.design));
    std::map<std::string, std::string> design = CalcRecord(c.design), winding = CalcRecord(c.winding);
    EXPECT_EQ(design["layers"], c.layers);
    EXPECT_EQ(design["last_layer_turns"], c.lastLayer);
    for (const char* field :
         {"winding_inductance_uH", "turns_per_layer", "layers", "last_layer_turns", "outer_diameter_mm",
          "pitch_mm", "wire_length_m", "resistance_ohm", "self_capacitance_pF", "self_resonance_MHz"}) {
      EXPECT_EQ(design[field], winding[field]) << field;
    }
    const double asked = std::stod(design["inductance_uH"]),
                 wound = std::stod(design["winding_inductance_uH"]);
    EXPECT_NEAR(std::stod(design["deviation_percent"]), 100 * (wound - asked) / asked, 0.01);
    EXPECT_EQ(winding["deviation_percent"], "");
    EXPECT_EQ(winding["inductance_uH"], "");
    // The outer diameter: the former and two wire diameters a layer.
    const double wire = std::stod(winding["wire_mm"]);
    EXPECT_EQ(design["outer_diameter_mm"],
              FourDigits(10 * std::stod(design["diameter_cm"]) + 2 * wire * std::stod(c.layers)));
    // Self-capacitance and self-resonance only for one layer, and the
    // nearest gauges only for the wire that a single-layer coil computes.
    const bool one = std::string(c.layers) == "1";
    EXPECT_EQ(design["self_capacitance_pF"].empty(), !one);
    EXPECT_EQ(design["pitch_mm"].empty(), !one);
    EXPECT_EQ(design["wire_awg"].empty(), design["wire_diameter_mm"].empty());
    EXPECT_EQ(winding["wire_awg"], "");
  }
  // The text: the screen's lines, then the winding's.
  const RunResult text =
      Calc({"short", "--inductance", "100", "--diameter", "2", "--length", "1", "--wire", "0.5"});
  EXPECT_EQ(text.out,
            " Numero di spire totali  69 \n Lunghezza consigliata  10  mm\n"
            " Numero  3  strati da  20  spire + le restanti.\n"
            " inductance of the winding 102.121 uH, deviation 2.121 %\n"
            " turns per layer 20, layers 4, last layer 9, outer diameter 24 mm\n"
            " wire 4.717 m, resistance 0.4142 ohm\n");
}

TEST(CalcWinding, LayoutsOfAWindingGiven) {
  struct Case {
    std::vector<std::string> arguments;
    const char *perLayer, *layers, *last, *pitch;
  };
  const Case cases[] = {
      // No length: one layer wound close.
      {{"--turns", "20", "--diameter", "2", "--wire", "1"}, "20", "1", "20", "1"},
      // Fewer turns than fit: one layer spread over the length.
      {{"--turns", "20", "--diameter", "2", "--wire", "1", "--length", "2.5"}, "20", "1", "20", "1.25"},
      // Just as many as fit, 30 turns of 0.1 mm in 0.3 cm.
      {{"--turns", "30", "--diameter", "2", "--wire", "0.1", "--length", "0.3"}, "30", "1", "30", "0.1"},
      // One more: a second layer of one turn.
      {{"--turns", "31", "--diameter", "2", "--wire", "0.1", "--length", "0.3"}, "30", "2", "1", ""},
      {{"--turns", "10000", "--diameter", "2", "--wire", "0.1", "--length", "1"}, "100", "100", "100", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"winding"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(testing::PrintToString(arguments));
    std::map<std::string, std::string> record = CalcRecord(arguments);
    EXPECT_EQ(record["turns_per_layer"], c.perLayer);
    EXPECT_EQ(record["layers"], c.layers);
    EXPECT_EQ(record["last_layer_turns"], c.last);
    EXPECT_EQ(record["pitch_mm"], c.pitch);
    EXPECT_NE(record["winding_inductance_uH"], "");
    EXPECT_EQ(record["self_resonance_MHz"].empty(), std::string(c.layers) != "1");
  }
  // A spread winding's self-capacitance takes its length: Medhurst's
  // C = D (0.1126 l/D + 0.08 + 0.27 / sqrt(l/D)) pF, D the turns' diameter.
  std::map<std::string, std::string> spread =
      CalcRecord({"winding", "--turns", "20", "--diameter", "2", "--wire", "1", "--length", "2.5"});
  const double d = 2.1, l = 2.5;
  EXPECT_EQ(spread["self_capacitance_pF"], FourDigits(d * (0.1126 * l / d + 0.08 + 0.27 / std::sqrt(l / d))));
}

TEST(CalcWinding, GaugesNameTheirWire) {
  struct Case {
    const char* gauge;
    double millimetres;
  };
  // AWG by its definition, SWG from the British standard table in inches.
  const Case cases[] = {
      {"24awg", 0.127 * std::pow(92.0, 12 / 39.0)},
      {"24AWG", 0.127 * std::pow(92.0, 12 / 39.0)},
      {"0000awg", 0.46 * 25.4},
      {"40awg", 0.127 * std::pow(92.0, -4 / 39.0)},
      {"30swg", 0.0124 * 25.4},
      {"7/0swg", 0.5 * 25.4},
      {"50swg", 0.001 * 25.4},
      {"18swg", 0.048 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    std::map<std::string, std::string> record =
        CalcRecord({"winding", "--turns", "10", "--diameter", "1", "--wire", c.gauge});
    EXPECT_NEAR(std::stod(record["wire_mm"]), c.millimetres, c.millimetres * 1e-6);
    EXPECT_NEAR(std::stod(record["pitch_mm"]), c.millimetres, c.millimetres * 1e-3);
  }
  // A coil of layers takes the gauge's diameter as if typed.
  std::map<std::string, std::string> byGauge = CalcRecord(
      {"multilayer", "--inductance", "1000", "--diameter", "2", "--length", "3", "--wire", "24awg"});
  std::map<std::string, std::string> byValue =
      CalcRecord({"multilayer", "--inductance", "1000", "--diameter", "2", "--length", "3", "--wire",
                  byGauge["wire_mm"]});
  EXPECT_EQ(byGauge, byValue);
  // The nearest gauges to a computed wire: 0.26 mm lies between 30 AWG
  // (0.2546) and 29 (0.2859), and between 33 SWG (0.254) and 32 (0.274).
  std::map<std::string, std::string> shape = CalcRecord({"shape1", "--inductance", "10", "--diameter", "1"});
  EXPECT_EQ(shape["wire_awg"], "30");
  EXPECT_EQ(shape["wire_swg"], "33");
}

// Values that no winding has are refused with the option that gives them;
// in a batch, each is its row's error and the batch goes on.
TEST(CalcWinding, BadWindingsAreRefused) {
  const std::vector<std::string> good = {"--diameter", "2", "--wire", "1"};
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--turns", "0"}, "--turns: '0' is not a positive whole number"},
      {{"--turns", "-3"}, "--turns: '-3' is not a positive whole number"},
      {{"--turns", "2.5"}, "--turns: '2.5' is not a positive whole number"},
      {{"--turns", "1E30"}, "--turns: '1E30' is not a positive whole number"},
      {{"--turns", "x"}, "--turns: 'x' is not a number"},
      {{"--turns", "5", "--diameter", "0", "--wire", "1"}, "--diameter: '0' is not above 0"},
      {{"--turns", "5", "--diameter", "-2", "--wire", "1"}, "--diameter: '-2' is not above 0"},
      {{"--turns", "5", "--diameter", "2", "--wire", "0"}, "--wire: '0' is not above 0"},
      {{"--turns", "5", "--diameter", "2", "--wire", "1", "--length", "0"}, "--length: '0' is not above 0"},
      {{"--turns", "5", "--diameter", "2", "--wire", "1", "--length", "0.09"},
       "--wire: '1' is thicker than the length allows"},
      {{"--turns", "5", "--diameter", "2", "--wire", "41awg"}, "--wire: '41awg' is not a gauge that exists"},
      {{"--turns", "5", "--diameter", "2", "--wire", "51swg"}, "--wire: '51swg' is not a gauge that exists"},
      {{"--turns", "5", "--diameter", "2", "--wire", "8/0swg"},
       "--wire: '8/0swg' is not a gauge that exists"},
      {{"--turns", "5", "--diameter", "2", "--wire", "awg"}, "--wire: 'awg' is not a number"},
      {{"--turns", "5", "--diameter", "2"}, "winding needs --wire"},
      {{"--turns", "5", "--diameter", "2", "--wire", "1", "--inductance", "3"},
       "winding takes no --inductance"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"winding"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    if (c.arguments.size() == 2) arguments.insert(arguments.end(), good.begin(), good.end());
    SCOPED_TRACE(testing::PrintToString(arguments));
    const RunResult result = Calc(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "rurovi: " + c.message + "\n" + kUsage);
  }
  const RunResult batch = Calc({"--batch", "-"},
                               "kind,turns,diameter,wire,length\n"
                               "winding,0,2,1,\n"
                               "winding,5,2,1,0.09\n"
                               "winding,20,2,1,2.5\n"
                               "shape1,,1,,\n");
  EXPECT_EQ(batch.exitCode, 2);
  const std::vector<std::string> rows = SplitLines(batch.out);
  ASSERT_EQ(rows.size(), 5u) << batch.out;
  EXPECT_TRUE(rows[1].starts_with("2,winding,")) << rows[1];
  EXPECT_TRUE(rows[1].ends_with(",turns: '0' is not a positive whole number")) << rows[1];
  EXPECT_TRUE(rows[2].ends_with(",wire: '1' is thicker than the length allows")) << rows[2];
  EXPECT_EQ(CsvRecord(kHeader + rows[3] + "\n")["pitch_mm"], "1.25");
  EXPECT_TRUE(rows[4].ends_with(",shape1 needs inductance")) << rows[4];

  // A design whose winding cannot exist: a short coil of negative length has
  // negative turns per layer, and no figure of its winding.
  std::map<std::string, std::string> impossible =
      CalcRecord({"short", "--inductance", "100", "--diameter", "2", "--length", "-0.5", "--wire", "0.5"});
  EXPECT_EQ(impossible["turns"], "32");
  EXPECT_EQ(impossible["full_layers"], "-4");
  for (const char* field : {"wire_length_m", "resistance_ohm", "winding_inductance_uH", "deviation_percent",
                            "turns_per_layer", "layers", "last_layer_turns", "outer_diameter_mm", "pitch_mm",
                            "self_capacitance_pF", "self_resonance_MHz"}) {
    EXPECT_EQ(impossible[field], "") << field;
  }
}

// The README's worked examples are what calc writes: each command after
// "    $ rurovi calc" and the indented lines up to the next blank line.
TEST(CalcOutput, TheReadmesWorkedExamples) {
  std::ifstream readme(std::string(RUROVI_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  int examples = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string prompt = "    $ rurovi calc ";
    if (!lines[i].starts_with(prompt)) continue;
    std::vector<std::string> arguments;
    std::string rest = lines[i].substr(prompt.size());
    for (std::size_t at = 0; at <= rest.size();) {
      const std::size_t space = std::min(rest.find(' ', at), rest.size());
      arguments.push_back(rest.substr(at, space - at));
      at = space + 1;
    }
    std::string expected;
    for (++i; i < lines.size() && lines[i].starts_with("    "); ++i) expected += lines[i].substr(4) + "\n";
    SCOPED_TRACE(rest);
    const RunResult result = Calc(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    ++examples;
  }
  EXPECT_GE(examples, 7);
}

}  // namespace
