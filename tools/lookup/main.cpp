// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-lookup: looks one word up in PRO.MDB of the current folder the
// way the main window does, and prints the four result lists, the word boxes
// and the current entry. A word that is no entry is looked up through its
// first base form that is one, and the tool says so first ("base form: talo
// (voikko)"); --no-base-forms gives the plain lookup. Terminal text is UTF-8; each panel's text is
// converted with the code table of its language. A failed read of the file
// is told on stderr with the engine's number and text, and exits with 1.
#include "data/database.h"
#include "data/schema.h"
#include "lookup/lookup.h"
#include "platform/user_folder.h"
#include "text/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

#include "baseforms/baseforms.h"

namespace {

constexpr const char* kUsage =
    "usage: polyglotta-lookup [--no-base-forms] WORD [PANEL [L1 L2 L3 L4 [LENGTH]]]\n"
    "\n"
    "Looks WORD up in PRO.MDB of the current folder, as typed into the word box of\n"
    "PANEL (1 to 4, default 1) while the four panels show the languages L1 to L4\n"
    "(1 Finska, 2 Engelska, 3 Svenska, 4 Tyska, 5 Estniska, 6 Ryska; default\n"
    "1 2 3 4), taking at most LENGTH rows (1 to 200, default 10) from each table.\n"
    "Prints the four result lists, the word boxes and the current entry. A WORD\n"
    "that is no entry is looked up through its first base form that is one\n"
    "(\"base form: talo (voikko)\" is printed first); --no-base-forms looks up\n"
    "WORD alone.\n";

constexpr const char* kLanguageNames[] = {"Finska", "Engelska", "Svenska", "Tyska", "Estniska", "Ryska"};

text::CodePage PageOf(int language) {
  return text::PageOfLanguage(language);
}

// A whole decimal argument within [low, high].
std::optional<int> ReadInt(std::string_view arg, int low, int high) {
  if (arg.empty() || arg.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : arg) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Characters, not bytes: the columns are padded for the terminal.
std::size_t Width(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void Cell(std::string& line, std::string_view utf8, std::size_t width) {
  line += utf8;
  const std::size_t w = Width(utf8);
  if (w < width) line.append(width - w, ' ');
}

int Fail(const std::string& message, int code) {
  std::cerr << "polyglotta-lookup: " << message << "\n";
  return code;
}

// The engine's number and its text, as every failure of the file is told.
std::string EngineError(int error) {
  return "error " + std::to_string(error) + ": " + sqlite3_errstr(error);
}

// Without PRO.MDB in the current folder, works in the user's folder of the
// polyglotta command ($XDG_DATA_HOME/polyglotta, else ~/.local/share/polyglotta)
// when that has one, and says so.
void UseUserFolderWithoutLocalDictionary() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(data::kDictionaryFile, ec)) return;
  const fs::path dir = platform::UserDataFolder();
  if (dir.empty() || !fs::exists(dir / data::kDictionaryFile, ec)) return;
  fs::current_path(dir, ec);
  if (!ec) std::cerr << "polyglotta-lookup: using the folder " << dir.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  UseUserFolderWithoutLocalDictionary();
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool useBaseForms = true;
  if (!args.empty() && args[0] == "--no-base-forms") {
    useBaseForms = false;
    args.erase(args.begin());
  }
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() != 1 && args.size() != 2 && args.size() != 6 && args.size() != 7) {
    std::cerr << kUsage;
    return 2;
  }
  if (args[0].empty()) return Fail("WORD is empty", 2);
  int panel = 1;
  lookup::PanelLanguages langs{0, 1, 2, 3, 4};
  int length = 10;
  if (args.size() >= 2) {
    const auto p = ReadInt(args[1], 1, 4);
    if (!p) return Fail("PANEL must be 1, 2, 3 or 4, not \"" + std::string(args[1]) + "\"", 2);
    panel = *p;
  }
  if (args.size() >= 6) {
    for (std::size_t i = 1; i < langs.size(); ++i) {
      const auto l = ReadInt(args[1 + i], 1, data::kLanguageCount);
      if (!l) return Fail("a language must be 1 to 6, not \"" + std::string(args[1 + i]) + "\"", 2);
      langs[i] = static_cast<std::int16_t>(*l);
    }
  }
  if (args.size() == 7) {
    const auto n = ReadInt(args[6], 1, 200);
    if (!n) return Fail("LENGTH must be 1 to 200, not \"" + std::string(args[6]) + "\"", 2);
    length = *n;
  }

  int error = 0;
  std::unique_ptr<data::Database> db =
      data::Database::Open(data::kDictionaryFile, data::OpenMode::ExclusiveReadOnly, error);
  if (!db) {
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::current_path(ec) / data::kDictionaryFile;
    const bool missing = !std::filesystem::exists(where, ec);
    return Fail(
        "cannot open " + where.string() + (missing ? ": no such file" : " (" + EngineError(error) + ")"), 1);
  }
  std::unique_ptr<data::Table> kaikki = db->OpenTable("kaikki");
  std::unique_ptr<data::Table> omat = db->OpenTable("omat");
  if (!kaikki->Available() || !omat->Available())
    return Fail(std::string(data::kDictionaryFile) + " lacks the table kaikki or omat", 1);

  const auto page = [&](std::size_t i) { return PageOf(langs[i]); };
  const std::string typed = text::Utf8ToCodes(args[0], page(static_cast<std::size_t>(panel)));
  baseforms::BaseForms finder;
  const lookup::LookupResult r = lookup::LookUpWithBaseForms(*kaikki, *omat, langs, panel, typed, length,
                                                             useBaseForms ? &finder : nullptr);

  // One table: a header, the rows, then the word boxes.
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> header{"", "ID"};
  for (std::size_t i = 1; i < langs.size(); ++i)
    header.push_back(std::to_string(i) + " " + kLanguageNames[langs[i] - 1]);
  cells.push_back(std::move(header));
  for (std::size_t row = 0; row < r.rows.size(); ++row) {
    std::vector<std::string> line{std::to_string(row), std::to_string(r.rows[row].id)};
    for (std::size_t i = 1; i < langs.size(); ++i)
      line.push_back(text::CodesToUtf8(r.rows[row].panels[i], page(i)));
    cells.push_back(std::move(line));
  }
  std::vector<std::string> boxes{"box", ""};
  for (std::size_t i = 1; i < langs.size(); ++i) boxes.push_back(text::CodesToUtf8(r.wordBoxes[i], page(i)));
  cells.push_back(std::move(boxes));

  std::vector<std::size_t> widths(cells[0].size(), 0);
  for (const auto& line : cells)
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], Width(line[c]));
  std::string out;
  if (r.baseForm)
    out += "base form: " + text::CodesToUtf8(r.baseForm->used.word, page(static_cast<std::size_t>(panel))) +
           " (" + std::string(baseforms::OriginName(r.baseForm->used.origin)) + ")\n";
  for (std::size_t l = 0; l < cells.size(); ++l) {
    if (l + 1 == cells.size() && r.rows.empty()) out += "(no rows)\n";
    std::string line;
    for (std::size_t c = 0; c < cells[l].size(); ++c) {
      if (c > 0) line += "  ";
      Cell(line, cells[l][c], widths[c]);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  out +=
      "current entry: " + std::to_string(r.currentEntryId) + (r.exactMatch ? "" : " (no exact match)") + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The rows read before a failed read are printed, but the lookup did not
  // finish: an empty list here does not mean the word is missing.
  if (r.error != 0)
    return Fail("reading " + std::string(data::kDictionaryFile) + " failed (" + EngineError(r.error) + ")",
                1);
  return 0;
}
