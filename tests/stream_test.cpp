// rurovi with redirected standard streams: bytes in, the exact bytes out and
// the exit status. Every line advance is CR LF, clearing and placing the
// cursor write nothing, and an entry is written once, when its line ends.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using support::InputKind;
using support::OutputKind;
using support::RunOptions;
using support::RunResult;
using support::RunRurovi;

std::string Line(const std::string& text) { return text + "\r\n"; }

const std::string kMenuPrompt = "QUALE <1,2,3,0> ? ";

const std::string kMainMenu = Line(" CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA") +
                              Line("                     Calcolo spire in aria - Vr.1.0") + Line("") +
                              Line("<-1->  RUROVI A UNO STRATO ") + Line("<-2->  RUROVI MULTISTRATO") +
                              Line("<-3->  RUROVI CORTE A 1 O PIU` STRATI") + Line("<-0->  PER FINIRE") +
                              Line("") + Line("") + kMenuPrompt;

const std::string kShapeMenu = Line(" <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO") +
                               Line(" <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO") +
                               Line(" <3> BOBINA CON d/2 < l < 10 d") + Line(" <0> TORNA ALL' INIZIO") +
                               Line("") + kMenuPrompt;

const std::string kContinue = Line("ENTER X CONTINUARE");
const std::string kRetry = Line("") + Line("Ricominciare da capo");

// The code location is masked: it is fixed but the program's own choice.
const std::string kMaskedAddress = "####:####";
const std::regex kAddress("all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}");

std::string Masked(const std::string& bytes) {
  return std::regex_replace(bytes, kAddress, "all'indirizzo " + kMaskedAddress);
}

std::string AddressIn(const std::string& bytes) {
  std::smatch match;
  if (!std::regex_search(bytes, match, kAddress)) return {};
  return match.str().substr(std::string("all'indirizzo ").size());
}

// The error report as the program writes it, with the masked location.
std::string Report(const std::string& message) {
  return Line("") + Line(message + " nel riga Manca il numero di riga in modulo RUROVI   all'indirizzo " +
                         kMaskedAddress);
}

// The prompts of each calculation with the entries typed at them.
std::string ShortPrompts(const std::string& l, const std::string& d, const std::string& shownD,
                         const std::string& len, const std::string& w) {
  return Line(" Valore induttanza in micro Henry (> 20uH) ? " + l) +
         Line(" Valore diametro supporto in cm (max 3 l) ? " + d) +
         Line(" Lunghezza desiderata (max " + shownD + " cm)? " + len) +
         Line(" Diametro del filo smaltato in mm ? " + w);
}

std::string MultilayerPrompts(const std::string& l, const std::string& d, const std::string& maxLength,
                              const std::string& len, const std::string& w) {
  return Line(" Valore induttanza in micro Henry (> 20uH) ? " + l) +
         Line(" Valore diametro supporto in cm ? " + d) +
         Line(" Lunghezza desiderata (max " + maxLength + " cm)? " + len) +
         Line(" Diametro del filo smaltato in mm ? " + w);
}

std::string FixedPrompts(const std::string& l, const std::string& d) {
  return Line(" Valore induttanza in micro Henry ? " + l) + Line(" Valore diametro supporto in cm ? " + d);
}

std::string ChosenPrompts(const std::string& l, const std::string& d, const std::string& len) {
  return FixedPrompts(l, d) + Line(" Lunghezza desiderata (min d/2 max 10d) in cm ? " + len);
}

// Whole calculations, from the choice at the main menu to the continue prompt.
const std::string kShortCoilInput = "3\r100\r2\r1\r0.5\r";
const std::string kShortCoilResults = Line("") + Line(" Numero di spire totali  69 ") +
                                      Line(" Lunghezza consigliata  10  mm") +
                                      Line(" Numero  3  strati da  20  spire + le restanti.") + kContinue;
const std::string kShortCoil = "3\r\n" + ShortPrompts("100", "2", " 2 ", "1", "0.5") + kShortCoilResults;

const std::string kMultilayerInput = "2\r1000\r2\r3\r0.5\r";
const std::string kMultilayer = "2\r\n" + MultilayerPrompts("1000", "2", " 3 ", "3", "0.5") + Line("") +
                                Line(" Numero spire totali  298 ") + Line(" Lunghezza consigliata  30  mm") +
                                Line(" Numero  4  strati da  60  spire + le restanti") + kContinue;

// Failing inputs, all after the trap is armed: back to the main menu, silently.
const std::string kShortZeroWireInput = "3\r100\r2\r1\r0\r";
const std::string kShortZeroWire = "3\r\n" + ShortPrompts("100", "2", " 2 ", "1", "0");
const std::string kTooShortLengthInput = "1\r3\r10\r1\r0.1\r";
const std::string kTooShortLength = "1\r\n" + kShapeMenu + "3\r\n" + ChosenPrompts("10", "1", "0.1");
// S is 0, so the first pass of the layer loop divides by zero, midway.
const std::string kNoTurnsPerLayerInput = "2\r1000\r2\r0.01\r0.5\r";
const std::string kNoTurnsPerLayer = "2\r\n" + MultilayerPrompts("1000", "2", " 3 ", "0.01", "0.5");

struct Transcript {
  const char* name;
  std::string input;
  std::string output;  // with the code location masked
  int status;
  InputKind inputKind = InputKind::Pipe;
  std::chrono::seconds timeout{30};  // a hang fails the test after this
};

void PrintTo(const Transcript& transcript, std::ostream* out) { *out << transcript.name; }

class StreamTranscript : public testing::TestWithParam<Transcript> {};

std::string TranscriptName(const testing::TestParamInfo<Transcript>& info) { return info.param.name; }

TEST_P(StreamTranscript, WritesExactBytesAndEnds) {
  const Transcript& t = GetParam();
  RunOptions options;
  options.input = t.input;
  options.inputKind = t.inputKind;
  options.timeout = t.timeout;
  const RunResult result = RunRurovi(options);
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(Masked(result.out), t.output) << support::Visible(result.out);
  EXPECT_EQ(result.exitCode, t.status) << result;
  EXPECT_EQ(result.err, "");
}

const std::string k62 = Report("Input oltre la fine del file");

INSTANTIATE_TEST_SUITE_P(
    Menus, StreamTranscript,
    testing::Values(
        Transcript{"QuitChoice", "0\r", kMainMenu + "0\r\n", 0},
        Transcript{"UnknownEntriesRedrawTheMenu", "4\r\r01\r1.0\rA\r0\r",
                   kMainMenu + "4\r\n" + kMainMenu + "\r\n" + kMainMenu + "01\r\n" + kMainMenu + "1.0\r\n" +
                       kMainMenu + "A\r\n" + kMainMenu + "0\r\n",
                   0},
        Transcript{"CommaIsRejected", "1,2\r0\r", kMainMenu + "1,2\r\n" + kRetry + kMenuPrompt + "0\r\n", 0},
        Transcript{"BlanksAndQuotesAroundTheChoice", " 1 \r0\r\"0\"\r",
                   kMainMenu + " 1 \r\n" + kShapeMenu + "0\r\n" + kMainMenu + "\"0\"\r\n", 0},
        Transcript{"LineFeedEndsALine", "4\n0\n", kMainMenu + "4\r\n" + kMainMenu + "0\r\n", 0},
        Transcript{"CrLfIsOneLineEnd", "4\r\n0\r\n", kMainMenu + "4\r\n" + kMainMenu + "0\r\n", 0},
        Transcript{"SecondLineFeedIsAnEmptyLine", "4\n\n0\n",
                   kMainMenu + "4\r\n" + kMainMenu + "\r\n" + kMainMenu + "0\r\n", 0},
        Transcript{"LongEntryIsWrittenWhole", std::string(100, 'x') + "\r0\r",
                   kMainMenu + std::string(100, 'x') + "\r\n" + kMainMenu + "0\r\n", 0},
        Transcript{"ShapeMenuRedrawsAndReturns", "1\r4\r\r0\r0\r",
                   kMainMenu + "1\r\n" + kShapeMenu + "4\r\n" + kShapeMenu + "\r\n" + kShapeMenu + "0\r\n" +
                       kMainMenu + "0\r\n",
                   0}),
    TranscriptName);

// Editing bytes with their Ctrl meanings; only the finished entry is written.
INSTANTIATE_TEST_SUITE_P(
    Editing, StreamTranscript,
    testing::Values(Transcript{"EscErases",
                               "ab\x1b"
                               "0\r",
                               kMainMenu + "0\r\n", 0},
                    Transcript{"BackspaceDeletesBackwards", "01\b\r", kMainMenu + "0\r\n", 0},
                    Transcript{"BackspaceAtStartDeletesForwards", "a0\x0b\b\r", kMainMenu + "0\r\n", 0},
                    Transcript{"HomeThenInsert",
                               "0\x0b\x12"
                               "1\r0\r",
                               kMainMenu + "10\r\n" + kMainMenu + "0\r\n", 0},
                    Transcript{"HomeThenOverwrite",
                               "1\x0b"
                               "0\r",
                               kMainMenu + "0\r\n", 0},
                    Transcript{"TabTypesBlanks", "\t0\r", kMainMenu + "        0\r\n", 0},
                    Transcript{"RightAtTheEndTypesABlank", "0\x1c\r", kMainMenu + "0 \r\n", 0},
                    // Beeps and the function-key row leave no byte in the stream.
                    Transcript{"BeepsAndFunctionKeyRowWriteNothing",
                               "\x07\x0c\x14\x1e\x1f"
                               "4\r0\r",
                               kMainMenu + "4\r\n" + kMainMenu + "0\r\n", 0},
                    Transcript{"EntryStopsAt255Characters", std::string(256, 'x') + "\r0\r",
                               kMainMenu + std::string(255, 'x') + "\r\n" + kMainMenu + "0\r\n", 0}),
    TranscriptName);

INSTANTIATE_TEST_SUITE_P(
    Ends, StreamTranscript,
    testing::Values(
        Transcript{"EndOfInputAtFirstPrompt", "", kMainMenu + k62, 62},
        Transcript{"EndOfInputDropsThePartLine", "12", kMainMenu + k62, 62},
        Transcript{"EndOfInputFromAFile", "4\r", kMainMenu + "4\r\n" + kMainMenu + k62, 62, InputKind::File},
        Transcript{"Interrupt", "12\x03", kMainMenu + "12*Interruzione*", 130},
        Transcript{"InterruptWithThePositionInside", "12\x0b\x03", kMainMenu + "12*Interruzione*", 130},
        Transcript{"InterruptEndsDespiteMoreInput",
                   "1\x03"
                   "0\r",
                   kMainMenu + "1*Interruzione*", 130},
        Transcript{"InterruptAfterTheTrapIsArmed", kShortZeroWireInput + "3\r5\x03",
                   kMainMenu + kShortZeroWire + kMainMenu + "3\r\n" +
                       " Valore induttanza in micro Henry (> 20uH) ? 5*Interruzione*",
                   130},
        Transcript{"EndOfInputAtContinuePrompt", kShortCoilInput, kMainMenu + kShortCoil, 0},
        // The trap is armed, but an end of input is never trapped: no endless menu.
        Transcript{"EndOfInputAtMenuAfterTheTrapIsArmed", kShortZeroWireInput,
                   kMainMenu + kShortZeroWire + kMainMenu + k62, 62},
        Transcript{"EndOfInputAtNumberPromptAfterTheTrapIsArmed", kShortZeroWireInput + "3\r1",
                   kMainMenu + kShortZeroWire + kMainMenu + "3\r\n" +
                       " Valore induttanza in micro Henry (> 20uH) ? " + k62,
                   62},
        // D x 1.5 overflows before the multilayer calculation arms the trap.
        Transcript{"OverflowBeforeTheTrapIsReported", "2\r1\r3E38\r0\r",
                   kMainMenu + "2\r\n" + Line(" Valore induttanza in micro Henry (> 20uH) ? 1") +
                       Line(" Valore diametro supporto in cm ? 3E38") + " Lunghezza desiderata (max " +
                       Report("Overflow"),
                   6}),
    TranscriptName);

// The continue key is the LF after the last CR, or a typed x.
INSTANTIATE_TEST_SUITE_P(
    Calculations, StreamTranscript,
    testing::Values(
        Transcript{"ShortCoil", "3\r\n100\r\n2\r\n1\r\n0.5\r\n0\r\n",
                   kMainMenu + kShortCoil + kMainMenu + "0\r\n", 0},
        Transcript{"ShortCoilFromAFile", kShortCoilInput + "x0\r",
                   kMainMenu + kShortCoil + kMainMenu + "0\r\n", 0, InputKind::File},
        // Ctrl+C at the continue prompt is just a key.
        Transcript{"ContinueTakesCtrlC",
                   kShortCoilInput + "\x03"
                                     "0\r",
                   kMainMenu + kShortCoil + kMainMenu + "0\r\n", 0},
        Transcript{"Multilayer", kMultilayerInput + "x0\r", kMainMenu + kMultilayer + kMainMenu + "0\r\n", 0},
        Transcript{"SameLengthShape", "1\r1\r10\r1\rx0\r0\r",
                   kMainMenu + "1\r\n" + kShapeMenu + "1\r\n" + FixedPrompts("10", "1") + Line("") +
                       Line("Totale spire  39 ") + Line("Diametro filo smaltato  .26  mm") + kContinue +
                       kShapeMenu + "0\r\n" + kMainMenu + "0\r\n",
                   0},
        Transcript{"DoubleLengthShape", "1\r\n2\r\n10\r\n1\r\n0\r\n0\r\n",
                   kMainMenu + "1\r\n" + kShapeMenu + "2\r\n" + FixedPrompts("10", "1") + Line("") +
                       Line("Totale spire  50 ") + Line("Diametro filo smaltato  .4  mm") + kContinue +
                       kShapeMenu + "0\r\n" + kMainMenu + "0\r\n",
                   0},
        // A 0 at the continue prompt is only the key that continues.
        Transcript{"ChosenLengthShape", "1\r3\r10\r1\r2\r00\r0\r",
                   kMainMenu + "1\r\n" + kShapeMenu + "3\r\n" + ChosenPrompts("10", "1", "2") + Line("") +
                       Line("Spire totali  50 ") + Line("diametro del filo  .4  mm") + kContinue +
                       kShapeMenu + "0\r\n" + kMainMenu + "0\r\n",
                   0},
        Transcript{"ShapeCalculationsReturnToTheShapeMenu", "1\r1\r10\r1\rx2\r10\r1\rx9\r0\r0\r",
                   kMainMenu + "1\r\n" + kShapeMenu + "1\r\n" + FixedPrompts("10", "1") + Line("") +
                       Line("Totale spire  39 ") + Line("Diametro filo smaltato  .26  mm") + kContinue +
                       kShapeMenu + "2\r\n" + FixedPrompts("10", "1") + Line("") + Line("Totale spire  50 ") +
                       Line("Diametro filo smaltato  .4  mm") + kContinue + kShapeMenu + "9\r\n" +
                       kShapeMenu + "0\r\n" + kMainMenu + "0\r\n",
                   0}),
    TranscriptName);

INSTANTIATE_TEST_SUITE_P(
    TrappedErrors, StreamTranscript,
    testing::Values(Transcript{"ShortCoilZeroWire", kShortZeroWireInput + "0\r",
                               kMainMenu + kShortZeroWire + kMainMenu + "0\r\n", 0},
                    // Error 9 in a shape calculation leads to the main menu, not the shape menu.
                    Transcript{"ChosenLengthBelowHalfTheDiameter", kTooShortLengthInput + "0\r",
                               kMainMenu + kTooShortLength + kMainMenu + "0\r\n", 0},
                    Transcript{"MultilayerThatNeverHoldsItsTurns", "2\r1E20\r1\r0.1\r1\r0\r",
                               kMainMenu + "2\r\n" + MultilayerPrompts("1E20", "1", " 1.5 ", "0.1", "1") +
                                   kMainMenu + "0\r\n",
                               0, InputKind::Pipe, std::chrono::seconds(100)},
                    // Nothing of the abandoned calculation leaks into the next one.
                    Transcript{"SameCalculationAfterATrappedError",
                               kNoTurnsPerLayerInput + kMultilayerInput + "x0\r",
                               kMainMenu + kNoTurnsPerLayer + kMainMenu + kMultilayer + kMainMenu + "0\r\n",
                               0},
                    Transcript{"ShortCoilAfterATrappedError", kShortZeroWireInput + kShortCoilInput + "x0\r",
                               kMainMenu + kShortZeroWire + kMainMenu + kShortCoil + kMainMenu + "0\r\n", 0},
                    Transcript{"TrapFiresAgainAndAgain",
                               kShortZeroWireInput + kTooShortLengthInput + kNoTurnsPerLayerInput + "0\r",
                               kMainMenu + kShortZeroWire + kMainMenu + kTooShortLength + kMainMenu +
                                   kNoTurnsPerLayer + kMainMenu + "0\r\n",
                               0},
                    // The same overflow once the trap is armed: the main menu, whose
                    // title no longer fits on the stream's row after the unended text.
                    Transcript{"OverflowAfterTheTrapIsArmed", kShortZeroWireInput + "2\r1\r3E38\r0\r",
                               kMainMenu + kShortZeroWire + kMainMenu + "2\r\n" +
                                   Line(" Valore induttanza in micro Henry (> 20uH) ? 1") +
                                   Line(" Valore diametro supporto in cm ? 3E38") +
                                   Line(" Lunghezza desiderata (max ") + kMainMenu + "0\r\n",
                               0}),
    TranscriptName);

// A bad number never leaves its prompt, before the trap is armed as well,
// and leaves the variable as it was: the results are those of 100.
std::vector<Transcript> RetryCases() {
  const std::string prompt = " Valore induttanza in micro Henry (> 20uH) ? ";
  const std::string overflow = Line("") + Line("Overflow") + Line("Ricominciare da capo");
  const std::string mismatch =
      Line("") + Line("Mancata corrispondenza dei tipi") + Line("Ricominciare da capo");
  struct Bad {
    const char* name;
    const char* entry;
    std::string shown;
  };
  const std::vector<Bad> bad = {
      {"TooLarge", "1E39", overflow},           {"AboveSingleRange", "3.5E38", overflow},
      {"PercentOnAFraction", "5.5%", mismatch}, {"PercentOutOfRange", "40000%", mismatch},
      {"DecimalComma", "1,5", kRetry},          {"TrailingLetters", "12abc", kRetry},
  };
  std::vector<Transcript> cases;
  for (const auto& b : bad) {
    cases.push_back(Transcript{b.name, std::string("3\r") + b.entry + "\r100\r2\r1\r0.5\rx0\r",
                               kMainMenu + "3\r\n" + prompt + b.entry + "\r\n" + b.shown +
                                   ShortPrompts("100", "2", " 2 ", "1", "0.5") + kShortCoilResults +
                                   kMainMenu + "0\r\n",
                               0});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(NumberRetries, StreamTranscript, testing::ValuesIn(RetryCases()), TranscriptName);

// The code location names the failing statement: the same statement gives
// the same location, whatever happened before it, and others differ.
TEST(StreamReport, LocationIdentifiesTheStatement) {
  const std::string atMenu = AddressIn(RunRurovi("").out);
  const std::string atMenuAfterTrap = AddressIn(RunRurovi(kShortZeroWireInput).out);
  const std::string atMenuAfterRedraws = AddressIn(RunRurovi("4\r1\r0\r").out);
  const std::string atInductance = AddressIn(RunRurovi("3\r").out);
  const std::string overflow = AddressIn(RunRurovi("2\r1\r3E38\r").out);
  ASSERT_FALSE(atMenu.empty());
  EXPECT_EQ(atMenuAfterTrap, atMenu);
  EXPECT_EQ(atMenuAfterRedraws, atMenu);
  ASSERT_FALSE(atInductance.empty());
  ASSERT_FALSE(overflow.empty());
  EXPECT_NE(atInductance, atMenu);
  EXPECT_NE(overflow, atMenu);
  EXPECT_NE(overflow, atInductance);
}

// Each statement's location is its own, fixed in the program's code: the
// input ends at each prompt, or the first calculation overflows, before the
// trap is armed.
TEST(StreamReport, LocationsAreTheStatementsOwn) {
  const struct {
    const char* input;
    const char* location;
  } cases[] = {
      {"", "2C8C:002E"},                // the main menu
      {"1\r", "2C8C:0040"},             // the shape menu
      {"1\r1\r", "6B33:0018"},          // shape 1: the inductance
      {"1\r2\r10\r", "6B33:0019"},      // shape 2: the diameter
      {"1\r3\r", "80BF:003D"},          // shape 3: the inductance
      {"1\r3\r10\r1\r", "80BF:003F"},   // shape 3: the length
      {"2\r", "B158:003C"},             // multilayer: the inductance
      {"2\r100\r2\r1\r", "B158:0041"},  // multilayer: the wire
      {"2\r1\r3E38\r", "B158:003F"},    // multilayer: its maximum length overflows
      {"3\r", "CFCA:0018"},             // short: the inductance
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddressIn(RunRurovi(c.input).out), c.location) << support::Visible(c.input);
  }
}

// A failed write is never trapped: its report goes to the standard error and
// the status is the error's number. The input stays open, so a program that
// went on after the failure would wait for it until the test's deadline.
struct OutputFailure {
  const char* name;
  std::string input;
  OutputKind outputKind;
  std::optional<std::size_t> closeOutputAfter;
  int status;
  const char* message;
};

void PrintTo(const OutputFailure& failure, std::ostream* out) { *out << failure.name; }

class StreamOutputFailure : public testing::TestWithParam<OutputFailure> {};

std::string FailureName(const testing::TestParamInfo<OutputFailure>& info) { return info.param.name; }

TEST_P(StreamOutputFailure, EndsWithTheErrorsNumber) {
  const OutputFailure& f = GetParam();
  RunOptions options;
  options.input = f.input;
  options.keepInputOpen = true;
  options.outputKind = f.outputKind;
  options.closeOutputAfter = f.closeOutputAfter;
  const RunResult result = RunRurovi(options);
  ASSERT_TRUE(result.exited()) << result;
  EXPECT_EQ(result.exitCode, f.status) << result;
  EXPECT_EQ(Masked(result.err), Report(f.message)) << result;
  if (f.closeOutputAfter && *f.closeOutputAfter > 0) {
    EXPECT_EQ(result.out.substr(0, *f.closeOutputAfter), kMainMenu.substr(0, *f.closeOutputAfter));
  }
}

std::string ManyRedraws() {
  std::string input;
  for (int i = 0; i < 1000; ++i) input += "4\r";
  return input;
}

INSTANTIATE_TEST_SUITE_P(Failures, StreamOutputFailure,
                         testing::Values(OutputFailure{"DevFullAtOnce", "", OutputKind::DevFull, std::nullopt,
                                                       61, "Disco pieno"},
                                         OutputFailure{"DevFullWithInput", "4\r0\r", OutputKind::DevFull,
                                                       std::nullopt, 61, "Disco pieno"},
                                         OutputFailure{"ReaderGoneBeforeStart", "", OutputKind::Pipe, 0, 57,
                                                       "Errore di I/O su periferica"},
                                         OutputFailure{"ReaderStopsEarly", ManyRedraws(), OutputKind::Pipe,
                                                       100, 57, "Errore di I/O su periferica"}),
                         FailureName);

}  // namespace
