// SPDX-License-Identifier: GPL-3.0-or-later
// Fields of CSV records (RFC 4180): a field in double quotes has its quotes
// doubled. The user's own words and the recovery file are written with it.
#pragma once

#include <string>
#include <string_view>

namespace text {

enum class CsvQuoting {
  Always,     // every field in quotes
  WhenNeeded  // only an empty field and one with a comma, a quote or a line break
};

// Appends field to out, quoted as asked.
void AppendCsvField(std::string& out, std::string_view field, CsvQuoting quoting);

}  // namespace text
