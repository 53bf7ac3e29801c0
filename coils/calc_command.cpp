/*
 * Carries out the calc command. Parse sorts the arguments into a CalcRequest without judging their
 * values, RunCalcCommand checks which of them may stand together, and then RunBatch handles a file
 * or RunOne a single coil. Refusals return through Refuse before anything is computed.
 */
#include "coils/calc_command.h"

#include <optional>
#include <string>
#include <string_view>

#include "coils/calc_batch.h"
#include "coils/calc_reports.h"
#include "coils/coil_kinds.h"
#include "coils/kind_inputs.h"
#include "coils/result_formats.h"
#include "coils/usage_text.h"
#include "console/exit_status.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

namespace {

// The position in this list is also the index into CalcRequest::values, and ReadInputs gets both,
// so the orders must agree.
constexpr const char* kInputOptions[kCoilInputs] = {"--inductance", "--diameter", "--length", "--wire"};

// What the command line asks for.
struct CalcRequest {
  // Views of the argument strings, which must outlive the request. An empty optional means not
  // given, unlike --wire= which gives an empty text.
  std::optional<std::string_view> kind;
  std::optional<std::string_view> values[kCoilInputs];
  std::optional<std::string_view> format;
  std::optional<std::string_view> batch;
  bool help = false;
};

// Parses the arguments after "calc"; a message when they are refused.
std::optional<std::string> Parse(int count, const char* const* arguments, CalcRequest& request) {
  bool options = true;
  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    // A lone "-" counts as a plain argument, and after "--" everything does. The only plain
    // argument taken is the KIND.
    if (!options || !argument.starts_with("-") || argument == "-") {
      if (request.kind) return "unexpected argument " + Quoted(argument);
      request.kind = argument;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      // Parsing goes on, so a wrong argument after --help is still refused.
      request.help = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without an equals sign the name is the whole argument. Otherwise the first one splits it:
    // --wire=0.5 gives --wire and 0.5.
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view>* slot = nullptr;
    for (int input = 0; input < kCoilInputs; ++input) {
      if (name == kInputOptions[input]) slot = &request.values[input];
    }
    if (name == "--format") slot = &request.format;
    if (name == "--batch") slot = &request.batch;
    if (slot == nullptr) return "unknown option " + Quoted(argument);
    // Tests whether a value was stored, not what it is, so --wire= followed by --wire 1 is refused
    // as well.
    if (*slot) return "option " + std::string(name) + " given twice";
    // A separate value is taken whatever it starts with, so --length -5 stores "-5" and --batch -
    // stores "-"; stepping `i` keeps it from being parsed as an argument.
    if (equals != std::string_view::npos) {
      *slot = argument.substr(equals + 1);
    } else if (i + 1 < count) {
      *slot = std::string_view(arguments[++i]);
    } else {
      return "option " + std::string(name) + " needs a value";
    }
  }
  return std::nullopt;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

// Needs request.kind to be set, which RunCalcCommand checks before the call.
int RunOne(const CalcRequest& request, OutputFormat format) {
  const CoilKindInfo* kind = KindNamed(*request.kind);
  if (kind == nullptr) {
    return Refuse("unknown kind " + Quoted(*request.kind) + " (shape1, shape2, shape3, multilayer or short)");
  }
  CoilInputs inputs;
  if (auto refused = ReadInputs(*kind, request.values, kInputOptions, inputs)) return Refuse(*refused);
  CoilResults results;
  try {
    RunCalculation(kind->kind, inputs, results);
  } catch (const RunTimeError& error) {
    // Nothing has gone to the standard output yet. In contrast to a batch, the error is not
    // written as a csv or json record.
    WriteAllBytes(kStandardError,
                  "rurovi: error " + std::to_string(error.number) + ": " + MessageOf(error.number) + "\n");
    return ExitForError(error.number);
  }
  std::string out;
  if (format == OutputFormat::Text) {
    out = results.lines;
  } else {
    // The header has to come first, as AppendRecord adds to the end of `out`.
    if (format == OutputFormat::Csv) out = CsvHeader();
    ResultRecord record;
    record.kindAsWritten = kind->name;
    record.kind = kind;
    record.inputs = &inputs;
    record.results = &results;
    AppendRecord(out, format, record);
  }
  return WriteAllBytes(kStandardOutput, out) ? kExitSuccess : Unwritable();
}

}  // namespace

int RunCalcCommand(int count, const char* const* arguments) {
  CalcRequest request;
  if (auto refused = Parse(count, arguments, request)) return Refuse(*refused);
  // Comes before the checks on KIND and --batch, so calc --help works with neither.
  if (request.help) {
    return WriteAllBytes(kStandardOutput, std::string(kUsage) + std::string(kCalcHelp)) ? kExitSuccess
                                                                                        : Unwritable();
  }
  // The default depends on --batch, so the refusal of text further down can only meet a format
  // that was asked for by name.
  std::optional<OutputFormat> format = request.batch ? OutputFormat::Csv : OutputFormat::Text;
  if (request.format) {
    format = FormatNamed(*request.format);
    if (!format) return Refuse("unknown format " + Quoted(*request.format) + " (text, csv or json)");
  }
  if (request.batch) {
    if (request.kind) return Refuse("--batch takes no KIND: the rows name theirs");
    for (int input = 0; input < kCoilInputs; ++input) {
      if (request.values[input]) return Refuse(std::string("--batch takes no ") + kInputOptions[input]);
    }
    if (*format == OutputFormat::Text) return Refuse("--batch writes csv or json, not text");
    return RunBatch(*request.batch, *format);
  }
  // RunOne reads the kind without a test of its own, so a missing one must be stopped here.
  if (!request.kind) return Refuse("calc needs a KIND (shape1, shape2, shape3, multilayer or short)");
  return RunOne(request, *format);
}
