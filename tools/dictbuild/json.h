// SPDX-License-Identifier: GPL-3.0-or-later
// A small JSON reader for the CLDR data files: enough of RFC 8259 for them
// (objects, arrays, strings with escapes, numbers kept as text, literals).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dictbuild {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  std::string text;  // a string's value, a number's or a literal's text
  std::vector<Json> items;
  std::map<std::string, Json, std::less<>> members;

  // The member of that name, or a shared null value when there is none (also
  // when this is not an object), so that lookups can be chained.
  const Json& operator[](std::string_view name) const;
  bool IsString() const { return kind == Kind::String; }
};

// Parses a whole document; false with a message (and the byte offset) on error.
bool ParseJson(std::string_view text, Json& out, std::string& error);

}  // namespace dictbuild
