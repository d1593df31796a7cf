// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-dictbuild: makes the default dictionary PRO.MDB and the
// explanations SELITYs.MDB from the FreeDict dictd files and Unicode CLDR data.
#include <chrono>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "align.h"
#include "carry.h"
#include "check.h"
#include "conventions.h"
#include "dictd.h"
#include "edits.h"
#include "estonian.h"
#include "senses.h"
#include "wordnet.h"
#include "writer.h"

namespace {

using namespace dictbuild;
namespace fs = std::filesystem;

// A build takes half a minute: each step says on stderr what it makes.
void Progress(const std::string& step) {
  // Both the main thread and Build's reading thread call this. Writing the whole line in one
  // fprintf keeps their messages from mixing within a line, and stderr leaves stdout to the
  // figures.
  std::fprintf(stderr, "%s...\n", step.c_str());
}

// Callers write "return Usage(), 2", so a command line that is not understood ends with status 2,
// apart from 1 for a failed run.
void Usage() {
  std::fputs(
      "usage: polyglotta-dictbuild [--dictd-dir DIR] [--cldr-dir DIR] [--omw-dir DIR] [--wordnet-dir DIR]\n"
      "                            [--wiktionary-et-dir DIR] [--panlex-dir DIR] [--edits-dir DIR]\n"
      "                            [--edits-left-out FILE] [--out DIR]\n"
      "       polyglotta-dictbuild --stats DIR\n"
      "       polyglotta-dictbuild --show DIR LANG WORD...   (LANG: fi en sv de et ru)\n"
      "       polyglotta-dictbuild --sample DIR COUNT [SEED]\n"
      "       polyglotta-dictbuild --coverage DIR LANG FILE   (FILE: one word a line)\n"
      "       polyglotta-dictbuild --check DIR   (the rules of the senses over every entry)\n"
      "Builds PRO.MDB and SELITYs.MDB in --out (default: data). Sources: the dictd files of the\n"
      "dict-freedict-* packages (default /usr/share/dictd) and a node_modules folder with the cldr-*\n"
      "npm packages (default: node_modules), the Wiktionary wordnets wn-wikt-*.tab.xz (default\n"
      "tools/dictbuild/omw-wikt), Princeton WordNet's data files (default /usr/share/wordnet), and the\n"
      "Estonian pairs of Wiktionary and PanLex (default: wikt-et-en and panlex-et-fi beside --omw-dir),\n"
      "and the hand edits of the commonest words' rows (default: edits beside --omw-dir); --edits-left-out\n"
      "lists the edits that found no row or broke a rule.\n",
      stderr);
}

// Finds the index and dict files of one dictionary and hands them to ReadDictionary with keep, a
// bit mask of the optional parts to hold on to. When neither name has both files, the error names
// the Debian form.
bool ReadSource(const std::string& dir, const std::string& name, std::vector<DictEntry>& out,
                std::string& error, unsigned keep) {
  // Debian installs freedict-NAME.*; a plain NAME.* is accepted as well.
  const std::string folder = dir + "/";
  for (const std::string& stem : {"freedict-" + name, name}) {
    const std::string index = folder + stem + ".index";
    const std::string dict = folder + stem + ".dict.dz";
    // A stem counts only when both of its files exist, so a lone index falls through to the plain
    // name. Once a pair is found its result is final: a failed read does not try the next stem.
    if (fs::exists(index) && fs::exists(dict)) return ReadDictionary(index, dict, out, error, keep);
  }
  error = "missing source " + dir + "/freedict-" + name +
          ".index and .dict.dz (Debian package dict-freedict-" + name + ")";
  return false;
}

// One decimal, so 1 of 3 gives "33.3%". A whole of zero gives "0.0%" instead of a division by
// zero, which an empty dictionary would otherwise cause.
std::string Share(long part, long whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%",
                whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return buf;
}

// Build and --stats share this, so both report in the same form. The shares are of all entries,
// and a megabyte here is 1,000,000 bytes.
void PrintFigures(const Figures& f) {
  std::printf("entries: %ld\n", f.entries);
  for (std::size_t l = 0; l < kLangs; ++l)
    std::printf("  %s: %ld filled (%s), %ld distinct findable words\n", kLangCodes[l], f.filled[l],
                Share(f.filled[l], f.entries).c_str(), f.distinct[l]);
  std::printf("rows with fi, en, sv, de and ru: %ld\n", f.five);
  std::printf("rows with all six: %ld\n", f.six);
  std::printf("explanations: %ld\n", f.explanations);
  std::printf("file size, both files: %lld bytes (%.2f MB)\n", f.bytes, static_cast<double>(f.bytes) / 1e6);
}

// Empty columns still get their separator, so a text's position in the line tells its language.
void PrintRow(const FieldTexts& fields) {
  for (std::size_t l = 0; l < kLangs; ++l) std::printf("%s%s", l ? " | " : "", fields[l].c_str());
  std::printf("\n");
}

// Runs the whole pipeline: read, align, lay out the senses, edit, format, carry over the user's
// own data, write, then count. Returns 0 or 1. Large data is dropped as soon as the last step that
// needs it is done, so a new use of s, evidence or rows must come before that point.
int Build(const std::string& dictd_dir, const std::string& cldr_dir, const std::string& omw_dir,
          const std::string& wordnet_dir, const std::string& wiktionary_et_dir, const std::string& panlex_dir,
          const std::string& frequency_dir, const std::string& edits_dir, const std::string& left_out_path,
          const std::string& out_dir) {
  const auto start = std::chrono::steady_clock::now();
  Sources s;
  std::string error;
  std::vector<HandEdit> edits;
  // The edits are read first, so an error in them ends the build before the large sources are
  // loaded.
  if (!ReadHandEdits(edits_dir, edits, error)) {
    std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
    return 1;
  }
  // Definitions are read where the alignment compares them, pronunciations
  // where Swedish endings need them.
  constexpr unsigned kDef = kKeepDefinitions, kPron = kKeepPronunciations;
  // The table points into s, which must stay where it is until the loop below has filled it. The
  // reading thread fills other members of s at the same time, so the two do not touch the same
  // data.
  const std::tuple<const char*, std::vector<DictEntry>*, unsigned> files[] = {
      {"fin-eng", &s.fin_eng, kDef},
      {"fin-swe", &s.fin_swe, kDef},
      {"fin-deu", &s.fin_deu, kDef},
      {"swe-fin", &s.swe_fin, kDef | kPron},
      {"deu-fin", &s.deu_fin, kDef},
      {"swe-deu", &s.swe_deu, kPron},
      {"deu-swe", &s.deu_swe, 0},
      {"deu-rus", &s.deu_rus, kDef},
      {"swe-rus", &s.swe_rus, kDef | kPron},
      {"eng-fin", &s.eng_fin, 0}};
  // The wordnets, the Estonian pairs and the CLDR data are read on a thread of
  // their own meanwhile. WordNet's senses need the synsets, which the
  // alignment lets go; the frequency lists are read after it and let go with
  // the senses laid out.
  SenseEvidence evidence;
  // The thread has its own error text because both sides can fail at once. The main thread may
  // look at this and other_ok only after the join.
  std::string other_error;
  bool other_ok = false;
  // The lambda works on locals by reference. As a jthread declared after them, it is joined before
  // they are destroyed, even on the early returns below; a plain std::thread still running there
  // would end the program.
  std::jthread others([&] {
    Progress("Reading the wordnets and the CLDR data");
    // The chain stops at the first failure, so other_error tells of that one. ReadWordnetSenses
    // comes after ReadWordnets because it looks its synsets up in s.wordnet.
    other_ok = ReadWordnets(omw_dir, wordnet_dir, s.wordnet, other_error) &&
               ReadEstonianSources(wiktionary_et_dir, panlex_dir, s.estonian, other_error) &&
               ReadCldr(cldr_dir, s.cldr, other_error) &&
               ReadWordnetSenses(wordnet_dir, s.wordnet, evidence, other_error);
  });
  for (const auto& [name, target, keep] : files) {
    Progress(std::string("Reading FreeDict ") + name);
    if (!ReadSource(dictd_dir, name, *target, error, keep)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
  }
  // Each of these languages is a bridge from Finnish to Russian, and both halves must be present.
  // The reference p is used only within its own turn, so a later emplace_back may move the
  // elements.
  for (const char* via : {"pol", "fra", "ita", "nld"}) {
    Sources::Pivot& p = s.pivots.emplace_back();
    Progress(std::string("Reading FreeDict fin-") + via + " and " + via + "-rus");
    if (!ReadSource(dictd_dir, std::string("fin-") + via, p.from_finnish, error, kDef) ||
        !ReadSource(dictd_dir, std::string(via) + "-rus", p.to_russian, error, 0)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
  }
  // From here the main thread may use what the reading thread filled: s.wordnet, s.estonian,
  // s.cldr and evidence.
  others.join();
  if (!other_ok) {
    std::fprintf(stderr, "polyglotta-dictbuild: %s\n", other_error.c_str());
    return 1;
  }
  // The source order needs the dictionaries, which the alignment lets go; the
  // Russian column's rules need the commonest Russian lemmas.
  ReadCommonLemmas(frequency_dir, evidence);
  // Copies, because AlignSources receives only s while evidence is needed again later. A lemma
  // list that cannot be opened is no error: it just leaves that language's list empty.
  s.common_russian = evidence.common[kRu];
  s.common_finnish = evidence.common[kFi];
  // An entry's translations are numbered from 0 across its senses, and LayOutSenses later adds 1 /
  // (1 + place) to the row's weight in that column: 1 for the first, 0.5 for the second, 0.25 for
  // the fourth. A pair found twice keeps its lowest place.
  AddSourceOrder(kSv, s.swe_fin, evidence);
  AddSourceOrder(kDe, s.deu_fin, evidence);
  // Here the place is the sense number less one, so a pair under sense 3 gets place 2 and adds a
  // third to the Estonian weight.
  AddWiktionaryOrder(s.estonian.wiktionary, evidence);
  // The sources are let go as soon as their rows, genders and pronunciations
  // are out of them, and the rows once they are field texts: peak memory.
  std::vector<FieldTexts> fields;
  std::vector<std::string> explanations;
  EditReport edit_report;
  {
    // The maps must be collected before s is moved into AlignSources, though FormatRows uses them
    // only at the end.
    const GenderMap swedish = CollectGenders({&s.swe_fin, &s.swe_deu, &s.swe_rus});
    const GenderMap german = CollectGenders({&s.deu_fin, &s.deu_swe, &s.deu_rus});
    // These are the three dictionaries read with kPron above; one added here needs that flag in
    // the table too.
    const GenderMap swedish_ipa = CollectPronunciations({&s.swe_fin, &s.swe_deu, &s.swe_rus});
    Progress("Aligning senses");
    // s is given away here and nothing below reads it.
    Rows rows = AlignSources(std::move(s));
    // This fills the frequency ranks that WordScore looks up, so it must precede LayOutSenses.
    // Unlike the lemma lists, a missing frequency list ends the build.
    if (!ReadSenseEvidence(cldr_dir, evidence, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    // The edits come after this, so they meet the rows already merged, capped and renewed. The
    // layout is not run again afterwards.
    LayOutSenses(rows, evidence);
    if (!edits.empty()) {
      Progress("Applying the hand edits");
      // Both functions refer to evidence, so they must not be called once it is emptied below.
      // WordScore runs from 1 for the first word of a list to about 0.5 for the hundredth; a
      // phrase scores 0.
      const WordFacts facts{
          [&](std::size_t lang, const std::string& word) { return WordScore(evidence, lang, word); },
          [&](std::size_t lang, const std::string& word) { return CommonWord(evidence, lang, word); }};
      edit_report = ApplyHandEdits(rows, edits, facts);
      edits = {};
    }
    evidence = {};
    // Explanations first; then the rows keep only what the fields need.
    explanations.reserve(rows.size());
    // One explanation is pushed for each row, in row order, so the two lists match by index.
    // Reordering or removing rows after this would attach explanations to the wrong words.
    for (Row& r : rows) {
      explanations.push_back(Explanation(r));
      r.more = {};
      // Swapping with a temporary gives up the string's buffer; clear() would keep its capacity.
      std::string().swap(r.definition);
    }
#ifdef __GLIBC__
    // Freed memory may stay with the allocator; this glibc call hands unused pages back to the
    // system before the field texts are built.
    malloc_trim(0);
#endif
    Progress("Formatting the entries");
    fields = FormatRows(rows, swedish, german, swedish_ipa);
  }
#ifdef __GLIBC__
  malloc_trim(0);  // the rows' pages, before the writers take theirs
#endif
  // Entries are numbered from 1 and own words from kOwnIdBase up, so even a count equal to the
  // base would put the last entry on an own word's number. The test comes before any database is
  // written.
  if (static_cast<std::int64_t>(fields.size()) >= kOwnIdBase) {
    std::fprintf(stderr, "polyglotta-dictbuild: %zu entries do not fit below the own words' numbers\n",
                 fields.size());
    return 1;
  }
  // What the user wrote in the files being replaced, and what of it has no place.
  Carried carried;
  std::string unplaced_path;
  // Either file is enough. This only chooses the wording of the message; CarryOver is called in
  // both cases.
  const bool old_files = fs::exists(out_dir + "/PRO.MDB") || fs::exists(out_dir + "/SELITYs.MDB");
  Progress(std::string(old_files ? "Keeping your own words and explanations, writing" : "Writing") +
           " PRO.MDB and SELITYs.MDB in " + out_dir);
  // The order protects the user's data: the old files are read first, explanations without a place
  // are saved next, and only then are the databases replaced. If one of the first two steps fails,
  // WriteDatabases is not reached.
  if (!CarryOver(out_dir, fields, explanations, carried, error) ||
      (!carried.unplaced.empty() && !WriteUnplaced(out_dir, carried.unplaced, unplaced_path, error)) ||
      !WriteDatabases(out_dir, fields, explanations, carried, error)) {
    std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
    return 1;
  }
  fields = {};
  explanations = {};
  // The time includes writing the files but not counting them again below.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Figures f;
  // The figures are read back from the files on disk rather than from memory. A failure here
  // returns 1 although the databases have already been written.
  if (!ReadFigures(out_dir, f, error)) {
    std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s/PRO.MDB and %s/SELITYs.MDB\n", out_dir.c_str(), out_dir.c_str());
  // carried.explanations holds both kinds, so those on own words are the difference: 10 carried
  // with 7 on entries leaves 3.
  if (carried.had_files) {
    std::printf(
        "kept from the old files (edition %d%s): %zu own words (%zu renumbered from %lld up), %ld changed "
        "explanations on entries, %zu on own words\n",
        carried.edition, carried.had_record ? "" : ", without a record of the explanations written",
        carried.own.size(), carried.renumbered.size(), static_cast<long long>(kOwnIdBase),
        carried.placed_on_entries,
        carried.explanations.size() - static_cast<std::size_t>(carried.placed_on_entries));
    for (const auto& [from, to] : carried.renumbered)
      std::printf("  own word %lld is now %lld\n", static_cast<long long>(from), static_cast<long long>(to));
  }
  if (!carried.unplaced.empty())
    std::printf("%zu explanations found no entry with the same words; they are in %s\n",
                carried.unplaced.size(), unplaced_path.c_str());
  if (edit_report.applied || !edit_report.unmatched.empty()) {
    std::printf(
        "hand edits: %ld applied, %zu left out; %ld rows merged, %ld rows left with one language gone\n",
        edit_report.applied, edit_report.unmatched.size(), edit_report.merged, edit_report.dropped);
    // Failing to write this list only gives a warning, since the databases are done, and the
    // status stays 0. When every edit was applied, the list comes out empty.
    if (!left_out_path.empty()) {
      std::ofstream left_out(left_out_path);
      for (const std::string& u : edit_report.unmatched) left_out << u << '\n';
      if (!left_out) std::fprintf(stderr, "polyglotta-dictbuild: cannot write %s\n", left_out_path.c_str());
    }
  }
  PrintFigures(f);
  std::printf("time: %.2f s\n", seconds);
  return 0;
}

}  // namespace

// The reading modes are recognised only as the first argument and with the right number of
// arguments. Otherwise they reach the option loop, which does not know them: "--stats" without DIR
// prints the usage and returns 2. Everything else is a build.
int main(int argc, char** argv) {
#ifdef __GLIBC__
  // One heap for every thread: the rows grow into the memory that the sources
  // they are made from let go, which a reading thread's own heap would keep
  // apart (peak memory).
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dictd_dir = "/usr/share/dictd", cldr_dir = "node_modules", out_dir = "data";
  std::string omw_dir = "tools/dictbuild/omw-wikt", wordnet_dir = "/usr/share/wordnet";
  // Empty means not given. The three folders get their defaults after the options are read,
  // because these depend on --omw-dir; an empty left_out_path means that no list is written.
  std::string wiktionary_et_dir, panlex_dir, edits_dir, left_out_path;
  std::string error;
  if (!args.empty() && args[0] == "--stats" && args.size() == 2) {
    Figures f;
    if (!ReadFigures(args[1], f, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    PrintFigures(f);
    return 0;
  }
  if (!args.empty() && args[0] == "--check" && args.size() == 2) {
    CheckFigures c;
    if (!CheckDictionary(args[1], c, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    std::printf("entries: %ld\n", c.entries);
    std::printf("rows sharing headword and digit in a column: %ld\n", c.shared_digit);
    std::printf("headwords in more than four rows of a column: %ld\n", c.over_four);
    std::printf("headwords not numbered 1 to n: %ld\n", c.digit_gaps);
    std::printf("homonym rows that translate alike: %ld\n", c.alike);
    std::printf("rows with fewer than two languages: %ld\n", c.one_language);
    std::printf("fields of six or more words: %ld\n", c.long_fields);
    for (const std::string& e : c.examples) std::printf("  %s\n", e.c_str());
    for (const std::string& t : c.long_texts) std::printf("  long: %s\n", t.c_str());
    // Long fields are tolerated up to 100, while the other counts must be zero. Status 3 means
    // that the dictionary was read but breaks a rule, 1 that it could not be checked.
    const bool ok = c.shared_digit == 0 && c.over_four == 0 && c.digit_gaps == 0 && c.alike == 0 &&
                    c.one_language == 0 && c.long_fields <= 100;
    return ok ? 0 : 3;
  }
  if (!args.empty() && args[0] == "--show" && args.size() >= 4) {
    // kLangs stands for "no such language" until a code matches exactly; "FI" for "fi" leads to
    // the usage text.
    std::size_t lang = kLangs;
    for (std::size_t l = 0; l < kLangs; ++l)
      if (args[2] == kLangCodes[l]) lang = l;
    if (lang == kLangs) return Usage(), 2;
    for (std::size_t i = 3; i < args.size(); ++i) {
      std::vector<std::pair<FieldTexts, std::string>> found;
      if (!FindRows(args[1], lang, args[i], found, error)) {
        std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
        return 1;
      }
      // A word without rows is reported but is no error, and the remaining words are still looked
      // up.
      if (found.empty()) std::printf("%s: no row\n", args[i].c_str());
      for (const auto& [fields, expl] : found) PrintRow(fields);
    }
    return 0;
  }
  if (!args.empty() && args[0] == "--coverage" && args.size() == 4) {
    std::size_t lang = kLangs;
    for (std::size_t l = 0; l < kLangs; ++l)
      if (args[2] == kLangCodes[l]) lang = l;
    if (lang == kLangs) return Usage(), 2;
    std::ifstream in(args[3], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "polyglotta-dictbuild: cannot read %s\n", args[3].c_str());
      return 1;
    }
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
      // The carriage return goes first, so that a blank line of a CRLF file becomes empty and is
      // skipped instead of counting as a missed word.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) words.push_back(line);
    }
    Coverage c;
    if (!ReadCoverage(args[1], lang, words, c, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %ld of %ld found as an entry", kLangCodes[lang], c.found, c.words);
    if (lang == kFi) std::printf("; with Estonian %ld, with Russian %ld", c.with_et, c.with_ru);
    std::printf("\nmissed:");
    for (const std::string& w : c.missed) std::printf(" %s", w.c_str());
    std::printf("\n");
    if (lang == kFi) {
      std::printf("found without Russian:");
      for (const std::string& w : c.without_ru) std::printf(" %s", w.c_str());
      std::printf("\n");
    }
    return 0;
  }
  if (!args.empty() && args[0] == "--sample" && (args.size() == 3 || args.size() == 4)) {
    Figures f;
    if (!ReadFigures(args[1], f, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    // Without SEED the generator starts from 1, so repeated runs over the same dictionary show the
    // same rows.
    std::mt19937 rng(args.size() == 4 ? static_cast<unsigned>(std::stoul(args[3])) : 1u);
    std::uniform_int_distribution<long> pick(1, f.entries);
    std::vector<long> ids;
    // Each number is drawn independently, so a row can appear twice. A COUNT of zero or less draws
    // none.
    for (long n = std::stol(args[2]); n > 0; --n) ids.push_back(pick(rng));
    std::vector<FieldTexts> rows;
    if (!RowsById(args[1], ids, rows, error)) {
      std::fprintf(stderr, "polyglotta-dictbuild: %s\n", error.c_str());
      return 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Pairing by index relies on RowsById giving the rows in the order of ids.
      std::printf("%ld: ", ids[i]);
      PrintRow(rows[i]);
    }
    return 0;
  }
  // Taking a value moves i past it, whatever it looks like. A repeated option keeps its last
  // value, and an unknown one, or one at the end without its value, stops before anything is
  // built.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--dictd-dir" && has_value)
      dictd_dir = args[++i];
    else if (args[i] == "--cldr-dir" && has_value)
      cldr_dir = args[++i];
    else if (args[i] == "--omw-dir" && has_value)
      omw_dir = args[++i];
    else if (args[i] == "--wordnet-dir" && has_value)
      wordnet_dir = args[++i];
    else if (args[i] == "--wiktionary-et-dir" && has_value)
      wiktionary_et_dir = args[++i];
    else if (args[i] == "--panlex-dir" && has_value)
      panlex_dir = args[++i];
    else if (args[i] == "--edits-dir" && has_value)
      edits_dir = args[++i];
    else if (args[i] == "--edits-left-out" && has_value)
      left_out_path = args[++i];
    else if (args[i] == "--out" && has_value)
      out_dir = args[++i];
    else
      return Usage(), 2;
  }
  // The Estonian sources and the lists of the commonest lemmas are kept
  // beside the wordnets, in the repository and where the package installs the
  // builder's sources.
  fs::path omw = fs::path(omw_dir).lexically_normal();
  // With a trailing slash the first parent_path removes only the slash: "a/omw-wikt/" becomes
  // "a/omw-wikt", and the next line then gives "a". Without this step the defaults would be sought
  // inside the wordnet folder.
  if (!omw.has_filename()) omw = omw.parent_path();  // "omw-wikt/"
  const fs::path sources = omw.parent_path();
  if (wiktionary_et_dir.empty()) wiktionary_et_dir = (sources / "wikt-et-en").string();
  if (panlex_dir.empty()) panlex_dir = (sources / "panlex-et-fi").string();
  if (edits_dir.empty()) edits_dir = (sources / "edits").string();
  // The frequency folder has no option of its own, so it follows --omw-dir even when the other
  // folders are given.
  return Build(dictd_dir, cldr_dir, omw_dir, wordnet_dir, wiktionary_et_dir, panlex_dir,
               (sources / "frequency").string(), edits_dir, left_out_path, out_dir);
}
