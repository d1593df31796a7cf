// SPDX-License-Identifier: GPL-3.0-or-later
// The explanation of an entry in SELITYs.MDB: table selitys, the entry
// number in numero (index numerohaku), the text in selitys.
#pragma once

#include "data/database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace data {

// The explanation of entry id as 8-bit codes; empty when it has none or the
// table is unavailable. A read that fails in the engine (a damaged page, a
// lock held past the busy timeout) also gives the empty text, and *error,
// when given, receives the engine's code; it is 0 otherwise.
std::string ReadExplanation(Table& selitys, std::int32_t id, int* error = nullptr);

// Stores text as the explanation of entry id: its row is edited, or one is
// added. 0 when it is durable, else the engine's error code (the file is then
// as it was).
int WriteExplanation(Table& selitys, std::int32_t id, std::string_view text);

}  // namespace data
