// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/csv.h"

namespace text {

// Appends one CSV field to out and leaves separators and line ends to the caller; an empty field
// becomes "" in both modes.
void AppendCsvField(std::string& out, std::string_view field, CsvQuoting quoting) {
  if (quoting == CsvQuoting::WhenNeeded && !field.empty() &&
      field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace text
