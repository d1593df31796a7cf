// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the text helpers and checks the properties their
// headers promise: the code tables round-trip every 8-bit text through UTF-8
// in both code pages and never fail on arbitrary UTF-8; EncodeWord and
// DecodeWord undo each other except for the one text of each that maps to
// "-"; StripEntryMarks only cuts from the end and drops everything from the
// own-word marker on; case conversion keeps the length and follows the
// per-code tables; the leading-number reader keeps its digit rules.
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/leadingnumber.h"
#include "text/wordtext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  for (const text::CodePage page : {text::CodePage::Western1252, text::CodePage::Cyrillic1251}) {
    Check(text::Utf8ToCodes(text::CodesToUtf8(in, page), page) == in,
          "8-bit -> UTF-8 -> 8-bit is the identity");
    // Every input byte yields at most one code.
    Check(text::Utf8ToCodes(in, page).size() <= in.size(), "arbitrary UTF-8 gives at most one code a byte");
  }

  const std::string encoded = text::EncodeWord(in);
  const std::string decoded = text::DecodeWord(in);
  Check(encoded.size() == in.size() && decoded.size() == in.size(), "the stored form keeps the length");
  const char encodesToDash = static_cast<char>('-' + text::kScrambleOffset);
  const char decodesToDash = static_cast<char>('-' - text::kScrambleOffset);
  if (in != std::string_view(&encodesToDash, 1))
    Check(text::DecodeWord(encoded) == in, "DecodeWord undoes EncodeWord");
  if (in != std::string_view(&decodesToDash, 1))
    Check(text::EncodeWord(decoded) == in, "EncodeWord undoes DecodeWord");

  for (const text::BlankRule rule : {text::BlankRule::Off, text::BlankRule::On}) {
    const std::string stripped = text::StripEntryMarks(in, rule);
    Check(in.substr(0, stripped.size()) == stripped, "StripEntryMarks only cuts from the end");
    Check(stripped.find(text::kOwnWordMarker) == std::string::npos, "no own-word marker is left");
    const std::size_t marker = in.find(text::kOwnWordMarker);
    if (marker != std::string_view::npos)
      Check(stripped == text::StripEntryMarks(in.substr(0, marker), rule),
            "everything from the marker on goes");
  }

  const std::string lower = text::ToLower(in);
  const std::string upper = text::ToUpper(in);
  Check(lower.size() == in.size() && upper.size() == in.size(), "case conversion keeps the length");
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(in[i]);
    Check(static_cast<std::uint8_t>(lower[i]) == text::ToLowerCode(c), "ToLower follows ToLowerCode");
    Check(text::ToLowerCode(text::ToUpperCode(c)) == text::ToLowerCode(c), "upper and lower are pairs");
  }

  const text::LeadingNumber number = text::ReadLeadingNumber(in);
  Check(AllDigits(number.whole) && AllDigits(number.fraction), "a number holds digits only");
  Check(number.whole.empty() || number.whole.front() != '0', "no leading zeros");
  Check(number.fraction.empty() || number.fraction.back() != '0', "no trailing zeros");
  Check(number.found || (number.whole.empty() && number.fraction.empty()), "nothing found, no digits");
  const std::int64_t rounded = text::RoundHalfEven(number);
  Check(rounded >= -text::kRoundLimit && rounded <= text::kRoundLimit, "rounded within the limit");
  return 0;
}
