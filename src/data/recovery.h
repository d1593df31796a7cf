// SPDX-License-Identifier: GPL-3.0-or-later
// Explanations that could not be saved in SELITYs.MDB when the program was
// left, kept in a CSV file beside it (UTF-8, "numero,selitys", every field in
// double quotes with its quotes doubled), so that nothing typed is lost. The
// file is only ever appended to; the next start offers its texts back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

inline constexpr const char* kRecoveryFile = "SELITYs-unsaved.csv";

// The file in the current directory, as a full path for the messages that
// name it (the bare name when the directory cannot be determined).
std::string RecoveryPath();

// Appends one record (text as 8-bit codes of code page 1252) to the file at
// path, with the header first when the file is new, and flushes it to the
// disk. False when the record is not safely there.
bool AppendRecovery(const std::string& path, std::int32_t id, std::string_view codes);

// The records of the file, texts as 8-bit codes; nothing when it cannot be
// read or is not such a file.
std::optional<std::vector<std::pair<std::int32_t, std::string>>> ReadRecovery(const std::string& path);

}  // namespace data
