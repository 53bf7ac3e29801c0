#include "coils/calc_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coils/batch_reader.h"
#include "coils/coil_kinds.h"
#include "coils/descriptor_writes.h"
#include "coils/result_formats.h"
#include "coils/shown_text.h"
#include "coils/usage_text.h"
#include "coils/value_reading.h"
#include "console/code_page.h"
#include "console/run_time_error.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kUnwritableStatus = 1;
constexpr int kUnreadableStatus = 66;  // EX_NOINPUT

constexpr const char* kInputOptions[kCoilInputs] = {"--inductance", "--diameter", "--length", "--wire"};
constexpr const char* kInputNames[kCoilInputs] = {"inductance", "diameter", "length", "wire"};
constexpr std::string_view kBatchHeader = "kind,inductance,diameter,length,wire";

// What the command line asks for.
struct CalcRequest {
  std::optional<std::string_view> kind;
  std::optional<std::string_view> values[kCoilInputs];
  std::optional<std::string_view> format;
  std::optional<std::string_view> batch;
  bool help = false;
};

// A refused command line: the message and the usage on the standard error.
int Refuse(const std::string& message) {
  WriteAll(STDERR_FILENO, "rurovi: " + message + "\n" + std::string(kUsage));
  return kUsageStatus;
}

std::string Quoted(std::string_view text) { return "'" + Shown(text) + "'"; }

// The message of a run-time error in UTF-8.
std::string MessageOf(int number) {
  std::string text;
  for (const char* c = ErrorMessage(number); *c; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    if (code < 128) {
      text += *c;
    } else {
      text += GlyphUtf8(code);
    }
  }
  return text;
}

// Parses the arguments after "calc"; a message when they are refused.
std::optional<std::string> Parse(int count, const char* const* arguments, CalcRequest& request) {
  bool options = true;
  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (!options || !argument.starts_with("-") || argument == "-") {
      if (request.kind) return "unexpected argument " + Quoted(argument);
      request.kind = argument;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      request.help = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view>* slot = nullptr;
    for (int input = 0; input < kCoilInputs; ++input) {
      if (name == kInputOptions[input]) slot = &request.values[input];
    }
    if (name == "--format") slot = &request.format;
    if (name == "--batch") slot = &request.batch;
    if (slot == nullptr) return "unknown option " + Quoted(argument);
    if (*slot) return "option " + std::string(name) + " given twice";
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

// Reads the values that `kind` takes from `given` into `inputs`; the message
// of the first that is missing, not taken, or not a number.
std::optional<std::string> ReadInputs(const CoilKindInfo& kind, const std::optional<std::string_view>* given,
                                      const char* const* names, CoilInputs& inputs) {
  for (int input = 0; input < kCoilInputs; ++input) {
    const bool takes = Takes(kind, static_cast<CoilInput>(input));
    if (takes && !given[input]) return std::string(kind.name) + " needs " + names[input];
    if (!takes && given[input]) return std::string(kind.name) + " takes no " + names[input];
    inputs.values[input] = 0;
    if (!takes) continue;
    const ValueRead read = ReadValue(*given[input]);
    if (!read.read) return std::string(names[input]) + ": " + Quoted(*given[input]) + " " + read.problem;
    inputs.values[input] = read.value;
  }
  return std::nullopt;
}

int Unwritable() {
  const int error = errno;
  WriteAll(STDERR_FILENO, std::string("rurovi: cannot write the results: ") + std::strerror(error) + "\n");
  return kUnwritableStatus;
}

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
    WriteAll(STDERR_FILENO,
             "rurovi: error " + std::to_string(error.number) + ": " + MessageOf(error.number) + "\n");
    return error.number;
  }
  std::string out;
  if (format == OutputFormat::Text) {
    out = results.lines;
  } else {
    if (format == OutputFormat::Csv) out = CsvHeader();
    ResultRecord record;
    record.kindAsWritten = kind->name;
    record.kind = kind;
    record.inputs = &inputs;
    record.results = &results;
    AppendRecord(out, format, record);
  }
  return WriteAll(STDOUT_FILENO, out) ? 0 : Unwritable();
}

// A batch: the rows of the file one at a time, each result written as it
// comes through a buffer of fixed size.
struct Batch {
  std::string_view name;
  OutputFormat format;
  LineReader reader;
  std::string out;
  std::vector<std::string> cells;
  CoilResults results;
  int status = 0;
  bool headerRead = false;
};

bool Flush(Batch& b) {
  const bool written = WriteAll(STDOUT_FILENO, b.out);
  b.out.clear();
  return written;
}

bool IsSkipped(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return text.empty() || text.front() == '#';
}

void Failed(Batch& b, int status) {
  if (b.status == 0) b.status = status;
}

// A row refused before it is computed.
void BadRow(Batch& b, std::string_view kind, const std::string& message) {
  const std::string shownKind = Shown(kind);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.error = message;
  AppendRecord(b.out, b.format, record);
  Failed(b, kUsageStatus);
}

void RunRow(Batch& b, std::string_view line) {
  if (!SplitCells(line, b.cells)) return BadRow(b, "", "a quoted cell is not closed");
  const std::string_view kindCell = b.cells[0];
  if (b.cells.size() != 1 + kCoilInputs) {
    return BadRow(b, kindCell, "the row has " + std::to_string(b.cells.size()) + " cells, not 5");
  }
  const CoilKindInfo* kind = KindNamed(Trimmed(kindCell));
  if (kind == nullptr) return BadRow(b, kindCell, "unknown kind " + Quoted(kindCell));
  std::optional<std::string_view> given[kCoilInputs];
  for (int input = 0; input < kCoilInputs; ++input) {
    const std::string_view cell = b.cells[static_cast<std::size_t>(input) + 1];
    if (!Trimmed(cell).empty()) given[input] = cell;
  }
  CoilInputs inputs;
  if (auto refused = ReadInputs(*kind, given, kInputNames, inputs)) return BadRow(b, kindCell, *refused);
  const std::string shownKind = Shown(kindCell);
  ResultRecord record;
  record.kindAsWritten = shownKind;
  record.row = b.reader.lineNumber;
  record.kind = kind;
  record.inputs = &inputs;
  std::string message;
  try {
    RunCalculation(kind->kind, inputs, b.results);
    record.results = &b.results;
  } catch (const RunTimeError& error) {
    message = MessageOf(error.number);
    record.errorNumber = error.number;
    record.error = message;
    Failed(b, error.number);
  }
  AppendRecord(b.out, b.format, record);
}

int Unreadable(std::string_view name, int error) {
  WriteAll(STDERR_FILENO, "rurovi: cannot read " + Quoted(name) + ": " + std::strerror(error) + "\n");
  return kUnreadableStatus;
}

int RunBatch(std::string_view name, OutputFormat format) {
  int fd = STDIN_FILENO;
  if (name != "-") {
    fd = open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Unreadable(name, errno);
  }
  Batch b;
  b.name = name;
  b.format = format;
  b.reader.fd = fd;
  constexpr std::size_t kFlushAt = 1 << 16;
  b.out.reserve(kFlushAt + 4096);
  std::string_view line;
  while (NextLine(b.reader, line)) {
    if (IsSkipped(line)) continue;
    if (!b.headerRead) {
      if (line != kBatchHeader) {
        return Refuse(Quoted(name) + " line " + std::to_string(b.reader.lineNumber) +
                      ": the header must be " + std::string(kBatchHeader));
      }
      b.headerRead = true;
      if (format == OutputFormat::Csv) b.out = CsvHeader();
      continue;
    }
    RunRow(b, line);
    if (b.out.size() >= kFlushAt && !Flush(b)) return Unwritable();
  }
  if (fd != STDIN_FILENO) close(fd);
  if (!Flush(b)) return Unwritable();
  if (b.reader.error != 0) return Unreadable(name, b.reader.error);
  if (!b.headerRead) return Refuse(Quoted(name) + " has no header " + std::string(kBatchHeader));
  return b.status;
}

}  // namespace

int RunCalcCommand(int count, const char* const* arguments) {
  CalcRequest request;
  if (auto refused = Parse(count, arguments, request)) return Refuse(*refused);
  if (request.help) {
    return WriteAll(STDOUT_FILENO, std::string(kUsage) + std::string(kCalcHelp)) ? 0 : Unwritable();
  }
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
  if (!request.kind) return Refuse("calc needs a KIND (shape1, shape2, shape3, multilayer or short)");
  return RunOne(request, *format);
}
