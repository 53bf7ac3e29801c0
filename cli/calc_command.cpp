/*
 * Runs the calc command from its arguments to an exit status. Parse sorts the arguments into a
 * CalcRequest, RunRequest settles the output form and checks which options go together, and the
 * work then goes to RunBatch for a file or to RunOne for a single coil. The texts in the request
 * are views into the arguments, which must outlive it. A helper that refuses something returns a
 * message, and its caller turns that into the exit status through Refuse.
 */
#include "cli/calc_command.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "cli/calc_batch.h"
#include "cli/calc_reports.h"
#include "cli/coil_kinds.h"
#include "cli/kind_inputs.h"
#include "cli/result_formats.h"
#include "cli/shown_text.h"
#include "cli/usage_text.h"
#include "console/exit_status.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

namespace {

// What the command line asks for.
struct CalcRequest {
  std::optional<std::string_view> kind;
  GivenInputs inputs;
  std::optional<std::string_view> format;
  std::optional<std::string_view> separator;
  std::optional<std::string_view> batch;
  bool help = false;
};

// The slot of the option named `name`, or null.
std::optional<std::string_view>* SlotOf(std::string_view name, CalcRequest& request) {
  // The input options come from the table behind InfoOf; a pointer to the slot lets Parse treat
  // them just like --format or --batch.
  for (int at = 0; at < kCalcInputs; ++at) {
    if (name == InfoOf(static_cast<CalcInput>(at)).option) return &request.inputs.texts[at];
  }
  if (name == "--format") return &request.format;
  if (name == "--csv-separator") return &request.separator;
  if (name == "--batch") return &request.batch;
  return nullptr;
}

// Parses the arguments after "calc"; a message when they are refused.
std::optional<std::string> Parse(int count, const char* const* arguments, CalcRequest& request) {
  request.inputs.asOptions = true;
  bool options = true;
  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    // A lone "-" is taken as the KIND, not as an option, and after "--" so is whatever comes next.
    if (!options || !argument.starts_with("-") || argument == "-") {
      if (request.kind) return "unexpected argument " + Quoted(argument);
      request.kind = argument;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      // Parsing goes on, so a bad argument after --help is still refused.
      request.help = true;
      continue;
    }
    // Only the first '=' splits: --batch=a=b names the file a=b. Without one, substr takes the
    // whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view>* slot = SlotOf(name, request);
    if (slot == nullptr) return "unknown option " + Quoted(argument);
    if (*slot) return "option " + std::string(name) + " given twice";
    // After '=' the value may be empty; otherwise the next argument is taken whatever it looks
    // like, so one that starts with '-' can be a value.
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

int RunOne(const CalcRequest& request, const OutputForm& form) {
  // RunRequest calls this only with a kind given, so the optional is read without a test.
  const CoilKind* kind = KindNamed(*request.kind);
  if (kind == nullptr) return Refuse("unknown kind " + Quoted(*request.kind) + " (" + KindNames() + ")");
  CoilInputs inputs;
  if (auto refused = ReadInputs(*kind, request.inputs, inputs)) return Refuse(*refused);
  CoilResults results;
  try {
    RunCalculation(*kind, inputs, results);
  } catch (const RunTimeError& error) {
    // Nothing has gone to the standard output yet, so a failed calculation leaves it empty,
    // without even the csv header.
    WriteAllBytes(kStandardError,
                  "rurovi: error " + std::to_string(error.number) + ": " + MessageOf(error.number) + "\n");
    return ExitForError(error.number);
  }
  std::string out;
  if (form.format == OutputFormat::Csv) out = CsvHeader(form.separator);
  ResultRecord record;
  record.kindAsWritten = kind->name;
  record.kind = kind;
  record.inputs = &inputs;
  record.results = &results;
  AppendRecord(out, form, record);
  return WriteAllBytes(kStandardOutput, out) ? kExitSuccess : Unwritable();
}

int RunRequest(int count, const char* const* arguments) {
  CalcRequest request;
  if (auto refused = Parse(count, arguments, request)) return Refuse(*refused);
  if (request.help) return WriteAllBytes(kStandardOutput, CalcHelpText()) ? kExitSuccess : Unwritable();
  OutputForm form;
  // Settled before the separator is checked, so --batch with --csv-separator passes without a
  // --format.
  form.format = request.batch ? OutputFormat::Csv : OutputFormat::Text;
  if (request.format) {
    const std::optional<OutputFormat> format = FormatNamed(*request.format);
    if (!format) return Refuse("unknown format " + Quoted(*request.format) + " (text, csv or json)");
    form.format = *format;
  }
  if (request.separator) {
    if (*request.separator != "," && *request.separator != ";") {
      return Refuse("unknown csv separator " + Quoted(*request.separator) + " (, or ;)");
    }
    if (form.format != OutputFormat::Csv) return Refuse("--csv-separator is for the csv format");
    form.separator = request.separator->front();
  }
  if (request.batch) {
    if (request.kind) return Refuse("--batch takes no KIND: the rows name theirs");
    for (int at = 0; at < kCalcInputs; ++at) {
      if (request.inputs.texts[at]) {
        return Refuse(std::string("--batch takes no ") + InfoOf(static_cast<CalcInput>(at)).option);
      }
    }
    // For a batch, text can only come from an explicit --format text, as the default above is csv.
    if (form.format == OutputFormat::Text) return Refuse("--batch writes csv or json, not text");
    return RunBatch(*request.batch, form);
  }
  if (!request.kind) return Refuse("calc needs a KIND (" + KindNames() + ")");
  return RunOne(request, form);
}

}  // namespace

int RunCalcCommand(int count, const char* const* arguments) {
  // This covers a batch too: rows flushed before the memory ran out have already been written.
  try {
    return RunRequest(count, arguments);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}
