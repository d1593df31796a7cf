// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

namespace dictbuild {
namespace {

// A recursive descent parser over one cursor, pos_. Value skips leading blanks and picks the
// method by the first character; Object, Array and String start with the cursor on their opening
// character and leave it behind the closing one. A false return passes straight up to Document,
// with the cursor still near the fault for the message.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  bool Document(Json& out, std::string& error) {
    // After the value only blanks may follow: "1 2" fails at byte 2, where the second number
    // starts.
    if (!Value(out, 0) || (Space(), pos_ != s_.size())) {
      error = "invalid JSON at byte " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  void Space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
      ++pos_;
  }

  bool Value(Json& v, int depth) {
    // The outermost value has depth 0 and each array or object adds one, so this bounds the
    // recursion and with it the stack that deeply nested input can use.
    if (depth > 64) return false;
    Space();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.kind = Json::Kind::String;
      return String(v.text);
    }
    for (const char* lit : {"true", "false", "null"}) {
      const std::string_view l(lit);
      // Only the prefix is compared; in "truex" the leftover x is rejected by whoever reads on
      // after the value.
      if (s_.substr(pos_, l.size()) == l) {
        v.kind = l == "null" ? Json::Kind::Null : Json::Kind::Bool;
        v.text = std::string(l);
        pos_ += l.size();
        return true;
      }
    }
    const std::size_t start = pos_;
    while (pos_ < s_.size() && (std::string_view("+-.eE").find(s_[pos_]) != std::string_view::npos ||
                                (s_[pos_] >= '0' && s_[pos_] <= '9')))
      ++pos_;
    // No number character here means that no value starts here. This also rejects "[1,]", where
    // Value meets the bracket after the comma.
    if (pos_ == start) return false;
    v.kind = Json::Kind::Number;
    // The number stays as its source text; nothing is converted or rounded here.
    v.text = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  bool Object(Json& v, int depth) {
    v.kind = Json::Kind::Object;
    ++pos_;
    Space();
    // The empty object is settled before the loop, which insists on a key each round, so a comma
    // before the closing brace fails.
    if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
    for (;;) {
      Space();
      std::string key;
      if (pos_ >= s_.size() || s_[pos_] != '"' || !String(key)) return false;
      Space();
      if (pos_ >= s_.size() || s_[pos_] != ':') return false;
      ++pos_;
      Json member;
      if (!Value(member, depth + 1)) return false;
      // With a repeated key the last value wins: {"a":1,"a":2} keeps 2.
      v.members.insert_or_assign(std::move(key), std::move(member));
      Space();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == '}') return ++pos_, true;
      return false;
    }
  }

  bool Array(Json& v, int depth) {
    v.kind = Json::Kind::Array;
    ++pos_;
    Space();
    if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
    for (;;) {
      Json item;
      if (!Value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      Space();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == ']') return ++pos_, true;
      return false;
    }
  }

  // Appends one code point as one to four bytes, the lead byte carrying the top bits and each
  // later byte six more. U+00E4 gives 0xC0|3 and 0x80|0x24, the bytes C3 A4.
  static void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  bool Hex4(char32_t& c) {
    // Checking all four digits at once lets the loop read without a bounds test.
    if (pos_ + 4 > s_.size()) return false;
    c = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[pos_++];
      c <<= 4;
      if (h >= '0' && h <= '9')
        c |= static_cast<char32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        c |= static_cast<char32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        c |= static_cast<char32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Appends to out without clearing it, so callers pass an empty string. Unescaped bytes are
  // copied as they are, and UTF-8 passes through whole because its multi-byte sequences never
  // contain a quote or backslash byte.
  bool String(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t u = 0;
          if (!Hex4(u)) return false;
          if (u >= 0xD800 && u < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            char32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(out, u);
          break;
        }
        default:
          return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // A view, so the text must outlive the parser. pos_ never passes its size, which keeps the
  // substr calls from throwing.
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

const Json& Json::operator[](std::string_view name) const {
  // One shared empty value answers for a missing name and for a value that is no object, so
  // lookups can be chained without a test at each step.
  static const Json kNull;
  if (kind != Kind::Object) return kNull;
  const auto it = members.find(name);
  return it == members.end() ? kNull : it->second;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  // The reset matters because the parser appends to what it is given. After a failure out may hold
  // the part read so far.
  out = Json{};
  return Parser(text).Document(out, error);
}

}  // namespace dictbuild
