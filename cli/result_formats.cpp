/*
 * Appends one record to the output as text, a csv row or a json object. All three forms walk
 * kResultFields and fill a new FieldValue for each field they consider, so csv and json keep the
 * table's order. AppendRecord picks the form, and CsvHeader must get the same separator as the
 * rows that follow it.
 */
#include "cli/result_formats.h"

#include <algorithm>

namespace {

void AppendCsvText(std::string& out, std::string_view text, char separator) {
  // The final zero only ends the list for find_first_of. A text with none of the characters before
  // it is written bare.
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // A quote inside a quoted cell is doubled, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonText(std::string& out, std::string_view text) {
  constexpr const char* kHex = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 0x20) {
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xFu];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, const FieldValue& value, char decimalMark) {
  const std::size_t at = out.size();
  out.append(value.number, value.length);
  if (decimalMark == '.') return;
  // Starts where this number begins, so that points in earlier cells are left alone.
  for (std::size_t i = at; i < out.size(); ++i) {
    if (out[i] == '.') out[i] = decimalMark;
  }
}

void AppendCsv(std::string& out, char separator, const ResultRecord& record) {
  // A semicolon separator goes with a decimal comma: 2.5 is written 2,5, and the comma cannot be
  // taken for a separator.
  const char decimalMark = separator == ';' ? ',' : '.';
  for (int i = 0; i < kResultFieldCount; ++i) {
    FieldValue value;
    kResultFields[i].fill(record, value);
    // Written even when the value is None, which keeps the later cells under their own columns.
    if (i > 0) out += separator;
    if (value.type == FieldValue::Number) AppendNumber(out, value, decimalMark);
    if (value.type == FieldValue::Text) AppendCsvText(out, value.text, separator);
  }
  out += '\n';
}

void AppendJson(std::string& out, const ResultRecord& record) {
  out += '{';
  for (int i = 0; i < kResultFieldCount; ++i) {
    FieldValue value;
    kResultFields[i].fill(record, value);
    if (i > 0) out += ',';
    out += '"';
    out += kResultFields[i].name;
    out += "\":";
    if (value.type == FieldValue::None) out += "null";
    if (value.type == FieldValue::Number) out.append(value.number, value.length);
    if (value.type == FieldValue::Text) AppendJsonText(out, value.text);
  }
  out += "}\n";
}

void AppendText(std::string& out, const ResultRecord& record) {
  // A record without results adds nothing at all, since every field that has a text line takes its
  // value from them.
  if (record.results != nullptr) out += record.results->lines;
  int lines = 0;
  for (int i = 0; i < kResultFieldCount; ++i) lines = std::max(lines, kResultFields[i].textLine);
  for (int line = 1; line <= lines; ++line) {
    bool shown = false;
    for (int i = 0; i < kResultFieldCount; ++i) {
      const ResultField& field = kResultFields[i];
      if (field.textLine != line) continue;
      FieldValue value;
      field.fill(record, value);
      if (value.type == FieldValue::None) continue;
      out += shown ? ", " : " ";
      out += field.textBefore;
      if (value.type == FieldValue::Number) out.append(value.number, value.length);
      if (value.type == FieldValue::Text) out += value.text;
      out += field.textAfter;
      shown = true;
    }
    // A line whose fields all lack a value is left out rather than printed blank.
    if (shown) out += '\n';
  }
}

}  // namespace

std::string CsvHeader(char separator) {
  std::string header;
  for (int i = 0; i < kResultFieldCount; ++i) {
    if (i > 0) header += separator;
    header += kResultFields[i].name;
  }
  header += '\n';
  return header;
}

void AppendRecord(std::string& out, const OutputForm& form, const ResultRecord& record) {
  switch (form.format) {
    case OutputFormat::Text: AppendText(out, record); break;
    case OutputFormat::Csv: AppendCsv(out, form.separator, record); break;
    case OutputFormat::Json: AppendJson(out, record); break;
  }
}
