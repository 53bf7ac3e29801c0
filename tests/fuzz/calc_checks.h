// The check of the calc target: a batch file made from the input, run by
// `rurovi calc --batch` in csv and in json and, for its first row, by the
// command line, with every result checked against the coil model and
// written as the screens write their numbers.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc_command.h"
#include "fuzz/coil_model.h"
#include "fuzz/item_reference.h"
#include "fuzz/number_reference.h"
#include "fuzz/session_model.h"

namespace calc_checks {

// A number as the screens print it, in the standard syntax: no sign
// position, a 0 before a leading point.
inline std::string Standard(float value) {
  std::string text = number_reference::Format(value);
  if (text[0] == ' ') text.erase(0, 1);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (text[digits] == '.') text.insert(digits, "0");
  return text;
}

// What calc wrote to the standard output and the standard error, and its
// status, run on `arguments` with `input` as its standard input.
struct CalcRun {
  int status = 0;
  std::string out;
  std::string err;
};

// What a file holds from `offset` on; `offset` moves past it.
inline std::string ReadFrom(int fd, off_t& offset) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return bytes;
}

inline std::string ReadAll(int fd) {
  off_t offset = 0;
  return ReadFrom(fd, offset);
}

inline CalcRun RunCalc(const std::vector<std::string>& arguments, std::string_view input) {
  static const int in = memfd_create("rurovi-calc-in", MFD_CLOEXEC);
  static const int out = memfd_create("rurovi-calc-out", MFD_CLOEXEC);
  static const int err = memfd_create("rurovi-calc-err", MFD_CLOEXEC);
  CalcRun run;
  if (in < 0 || out < 0 || err < 0 || ftruncate(in, 0) != 0 || ftruncate(out, 0) != 0 ||
      ftruncate(err, 0) != 0 ||
      pwrite(in, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size())) {
    run.status = -1;
    return run;
  }
  lseek(in, 0, SEEK_SET);
  lseek(out, 0, SEEK_SET);
  lseek(err, 0, SEEK_SET);
  const int saved[3] = {dup(0), dup(1), dup(2)};
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  run.status = RunCalcCommand(static_cast<int>(argv.size()), argv.data());
  for (int fd = 0; fd < 3; ++fd) {
    dup2(saved[fd], fd);
    close(saved[fd]);
  }
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// The cells of a csv line that calc writes (quoted when they hold a comma,
// a quote or a line end).
inline std::vector<std::string> CsvCells(std::string_view line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// A flat json object of numbers, texts and nulls, by field name; a null as
// an empty text. Nothing when it is not such an object.
inline std::optional<std::map<std::string, std::string>> JsonFields(std::string_view line) {
  std::map<std::string, std::string> fields;
  std::size_t i = 0;
  const auto text = [&](std::string& into) {
    if (i >= line.size() || line[i] != '"') return false;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\') {
        if (++i >= line.size()) return false;
        if (line[i] == 'u') {
          if (i + 4 >= line.size()) return false;
          into += static_cast<char>(std::stoi(std::string(line.substr(i + 1, 4)), nullptr, 16));
          i += 4;
          continue;
        }
      }
      into += line[i];
    }
    return i++ < line.size();
  };
  if (line.empty() || line[i++] != '{') return std::nullopt;
  while (i < line.size() && line[i] != '}') {
    std::string name;
    if (!text(name) || i >= line.size() || line[i++] != ':') return std::nullopt;
    std::string value;
    if (line.substr(i, 4) == "null") {
      i += 4;
    } else if (i < line.size() && line[i] == '"') {
      if (!text(value)) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ',' && line[i] != '}') value += line[i++];
    }
    fields[name] = value;
    if (i < line.size() && line[i] == ',') ++i;
  }
  if (i + 1 != line.size()) return std::nullopt;
  return fields;
}

inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The kinds of calc, with the inputs each takes.
struct Kind {
  const char* name;
  int inputs;
};
inline constexpr Kind kKinds[] = {
    {"shape1", 2}, {"shape2", 2}, {"shape3", 3}, {"multilayer", 4}, {"short", 4}};
inline constexpr const char* kInputNames[4] = {"inductance", "diameter", "length", "wire"};
inline constexpr const char* kInputFields[4] = {"inductance_uH", "diameter_cm", "length_cm", "wire_mm"};

// A row of the batch as the model has it.
struct Row {
  int kind = -1;                   // into kKinds; -1 for a kind calc does not know
  std::string cells[4];            // the value cells as written
  std::optional<float> values[4];  // as a prompt reads them; none when it cannot
  long line = 0;
};

// A value's text from three bytes: a whole number, a power of ten, a sign,
// and at times quotes or blanks around it or a text that is no number.
inline std::string ValueText(unsigned a, unsigned b, unsigned c) {
  std::string text = std::to_string(b << 8 | c);
  const int exponent = static_cast<int>(a % 14) - 9;
  if (exponent != 0) text += "E" + std::to_string(exponent);
  if ((a & 0x10) != 0) text = "-" + text;
  if ((a & 0xE0) == 0x20) text = "\"" + text + "\"";
  if ((a & 0xE0) == 0x40) text = " " + text + "\t";
  if ((a & 0xE0) == 0x60) text = "1,5";  // a decimal comma: no number
  if ((a & 0xE0) == 0x80) text = "";
  return text;
}

inline std::optional<float> Read(const std::string& cell) {
  std::string text = cell;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  // calc takes an empty cell for a value left out, not for 0.
  if (text == "1,5" || text.empty()) return std::nullopt;
  const item_reference::NumberReading reading = item_reference::ReadNumber(text, 0);
  if (reading.error != 0 || reading.next != 0) return std::nullopt;
  return reading.value;
}

// The model's outcome of a row whose values are all read.
inline coil_model::Outcome Model(const Row& row) {
  const auto v = [&](int i) { return *row.values[i]; };
  switch (row.kind) {
    case 0:
      return coil_model::FixedRatio(v(0), v(1), session_model::kSameLength.shapeConstant,
                                    session_model::kSameLength.lengthPerDiameter);
    case 1:
      return coil_model::FixedRatio(v(0), v(1), session_model::kDoubleLength.shapeConstant,
                                    session_model::kDoubleLength.lengthPerDiameter);
    case 2: return coil_model::ChosenLength(v(0), v(1), v(2));
    case 3: return coil_model::Multilayer(v(0), v(1), v(2), v(3));
    default: return coil_model::Short(v(0), v(1), v(2), v(3));
  }
}

// The fields of one result, by name, checked against the row's model.
inline std::string CheckFields(const Row& row, const std::map<std::string, std::string>& got) {
  const auto field = [&](const char* name) {
    const auto found = got.find(name);
    return found == got.end() ? std::string("(missing)") : found->second;
  };
  const std::string at = " (row " + std::to_string(row.line) + ")";
  if (field("row") != std::to_string(row.line)) return "the row field is " + field("row") + at;
  if (row.kind < 0) return field("error").empty() ? "an unknown kind without an error" + at : std::string();
  const Kind& kind = kKinds[row.kind];
  bool read = true;
  for (int i = 0; i < kind.inputs; ++i) read = read && row.values[i].has_value();
  if (!read) {
    if (field("error").empty() || !field("turns").empty())
      return "a value that cannot be read gave results" + at;
    return {};
  }
  for (int i = 0; i < kind.inputs; ++i) {
    if (field(kInputFields[i]) != Standard(*row.values[i]))
      return std::string(kInputFields[i]) + " is " + field(kInputFields[i]) + ", read as " +
             Standard(*row.values[i]) + at;
  }
  const coil_model::Outcome outcome = Model(row);
  if (!outcome.decided) return {};
  if (outcome.faulted) {
    if (field("error_number").empty() || !field("turns").empty())
      return "no run-time error where the model has one (turns " + field("turns") + ")" + at;
    return {};
  }
  if (!field("error").empty()) return "the error \"" + field("error") + "\" where the model has results" + at;
  const auto expect = [&](const char* name, const std::string& want) -> std::string {
    return field(name) == want ? std::string()
                               : std::string(name) + " is " + field(name) + ", expected " + want + at;
  };
  std::string failure = expect("turns", Standard(outcome.turns));
  if (failure.empty() && outcome.layered)
    failure = expect("winding_length_mm", Standard(outcome.millimetres));
  if (failure.empty() && outcome.layered) failure = expect("full_layers", Standard(outcome.layers));
  if (failure.empty() && !outcome.layered) failure = expect("wire_diameter_mm", Standard(outcome.wire));
  return failure;
}

// The bytes as batch rows of thirteen bytes each, at most six: a kind (one
// that calc does not know now and then), then three bytes for each value
// cell. The batch in csv: the header, one line per row with the row's line
// number, its values as read and its results as the model computes them
// and the screens write them, an error where the model faults; the status
// 0 exactly when no row failed. In json the same fields. The first row on
// the command line gives the same fields but the row number.
inline std::string CheckCalc(std::string_view bytes) {
  std::vector<Row> rows;
  std::string batch = "# from the fuzzer\nkind,inductance,diameter,length,wire\n";
  for (std::size_t i = 0; i + 13 <= bytes.size() && rows.size() < 6; i += 13) {
    const auto byte = [&](std::size_t k) {
      return static_cast<unsigned>(static_cast<unsigned char>(bytes[i + k]));
    };
    Row& row = rows.emplace_back();
    const unsigned kind = byte(0) % 11;
    row.kind = kind < 10 ? static_cast<int>(kind % 5) : -1;
    row.line = static_cast<long>(rows.size()) + 2;
    std::string line = row.kind < 0 ? "coil" : kKinds[row.kind].name;
    const int inputs = row.kind < 0 ? 4 : kKinds[row.kind].inputs;
    for (int k = 0; k < 4; ++k) {
      if (k < inputs) {
        row.cells[k] =
            ValueText(byte(1 + 3 * static_cast<std::size_t>(k)), byte(2 + 3 * static_cast<std::size_t>(k)),
                      byte(3 + 3 * static_cast<std::size_t>(k)));
        row.values[k] = Read(row.cells[k]);
      }
      // A cell with a comma is quoted, as a csv writer writes it.
      line += ',';
      if (row.cells[k].find(',') != std::string::npos) {
        line += '"';
        line += row.cells[k];
        line += '"';
      } else {
        line += row.cells[k];
      }
    }
    batch += line + "\n";
  }
  if (rows.empty()) return {};

  const CalcRun csv = RunCalc({"--batch", "-", "--format", "csv"}, batch);
  const std::string in = " (batch " + batch + ")";
  const std::vector<std::string> lines = Lines(csv.out);
  if (lines.size() != rows.size() + 1) return std::to_string(lines.size()) + " lines of csv" + in;
  const std::vector<std::string> header = CsvCells(lines[0]);
  bool failed = false;
  std::vector<std::map<std::string, std::string>> records;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> cells = CsvCells(lines[r + 1]);
    if (cells.size() != header.size()) return "a csv line of " + std::to_string(cells.size()) + " cells" + in;
    std::map<std::string, std::string>& fields = records.emplace_back();
    for (std::size_t c = 0; c < cells.size(); ++c) fields[header[c]] = cells[c];
    if (std::string failure = CheckFields(rows[r], fields); !failure.empty()) return "csv: " + failure + in;
    failed = failed || !fields["error"].empty();
  }
  if ((csv.status == 0) == failed) return "status " + std::to_string(csv.status) + in;

  const CalcRun json = RunCalc({"--batch=-", "--format=json"}, batch);
  const std::vector<std::string> objects = Lines(json.out);
  if (objects.size() != rows.size() || json.status != csv.status) return "json differs from csv" + in;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto fields = JsonFields(objects[r]);
    if (!fields) return "not a json object: " + objects[r] + in;
    if (*fields != records[r])
      return "the json object " + objects[r] + " holds other fields than the csv line" + in;
  }

  // The first row on the command line. There a value given empty is read as
  // an empty entry at a prompt is, as 0, where a batch takes an empty cell
  // for a value left out: such a row is not compared.
  const Row& first = rows[0];
  if (first.kind < 0) return {};
  for (int k = 0; k < kKinds[first.kind].inputs; ++k) {
    if (first.cells[k].empty()) return {};
  }
  std::vector<std::string> arguments = {kKinds[first.kind].name, "--format=csv"};
  for (int k = 0; k < kKinds[first.kind].inputs; ++k) {
    std::string value = first.cells[k];
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    arguments.push_back("--" + std::string(kInputNames[k]) + "=" + value);
  }
  const CalcRun one = RunCalc(arguments, "");
  const std::vector<std::string> oneLines = Lines(one.out);
  if (!first.values[0] || !first.values[1] || (kKinds[first.kind].inputs > 2 && !first.values[2]) ||
      (kKinds[first.kind].inputs > 3 && !first.values[3]))
    return one.status == 0 ? "a command line with a bad value ran" + in : std::string();
  if (oneLines.size() == 2 && oneLines[0] == lines[0]) {
    const std::vector<std::string> cells = CsvCells(oneLines[1]);
    std::map<std::string, std::string> fields;
    for (std::size_t c = 0; c < cells.size() && c < header.size(); ++c) fields[header[c]] = cells[c];
    fields["row"] = records[0]["row"];
    if (fields != records[0])
      return "the command line gives other fields than the batch: " + oneLines[1] + in;
  } else if (records[0]["error"].empty()) {
    return "the command line wrote " + one.out + in;
  }
  return {};
}

}  // namespace calc_checks
