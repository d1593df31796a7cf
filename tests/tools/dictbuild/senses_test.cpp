// SPDX-License-Identifier: GPL-3.0-or-later
#include "senses.h"

#include "text/codepage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "check.h"
#include "conventions.h"

namespace dictbuild {
namespace {

Row R(std::array<const char*, kLangs> words, std::vector<std::string> more_en = {}) {
  Row r;
  for (std::size_t l = 0; l < kLangs; ++l) r.word[l] = words[l];
  r.more[kEn] = std::move(more_en);
  return r;
}

// Frequency lists by language, most frequent first, folded as the reader folds them.
SenseEvidence Evidence(const std::vector<std::pair<std::size_t, std::vector<std::string>>>& lists) {
  SenseEvidence ev;
  for (const auto& [lang, words] : lists) {
    const auto page = text::PageOfLanguage(static_cast<int>(lang) + 1);
    for (std::size_t k = 0; k < words.size(); ++k)
      ev.rank[lang].emplace(text::ToLower(text::Utf8ToCodes(words[k], page), page), static_cast<int>(k));
  }
  return ev;
}

std::vector<std::string> Column(const Rows& rows, std::size_t lang) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.word[lang]);
  return out;
}

TEST(Senses, RowsTranslatingAlikeAreMergedRowsMerelySharingAWordAreNot) {
  Rows rows = {R({"vankila", "prison", "fängelse", "Gefängnis", "", ""}),
               R({"vankila", "prison", "", "Gefängnis", "", "тюрьма"}),
               R({"vankila", "", "fängelse", "", "vangla", ""}),
               R({"kuusi", "six", "", "", "", ""}),
               R({"kuusi", "", "gran", "", "", ""}),  // nothing in common beyond the headword
               R({"kuusi", "spruce", "gran", "", "", ""})};
  LayOutSenses(rows, {});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].word, (std::array<std::string, kLangs>{"vankila", "prison", "fängelse", "Gefängnis",
                                                           "vangla", "тюрьма"}));
  EXPECT_EQ(rows[1].word[kEn], "six");
  EXPECT_EQ(rows[2].word[kEn], "spruce");
  EXPECT_EQ(rows[2].word[kSv], "gran");
}

TEST(Senses, RowsAgreeingInThreeLanguagesAreOneSenseUnlessAWordWouldLoseItsPlace) {
  // kuolema: rows apart in one Russian synonym are one sense. The one whose
  // synonym another row still holds merges; the one whose synonym no other row
  // holds merges only where the shared word is a frequent one; the common
  // "конец" keeps its only row.
  auto make = [] {
    Rows rows = {R({"kuolema", "death", "", "Tod", "surm", "смерть"}),
                 R({"kuolema", "death", "", "Tod", "surm", "погибель"}),
                 R({"tuho", "", "", "", "", "погибель"}), R({"kuolema", "death", "", "Tod", "", "кончина"}),
                 R({"kuolema", "death", "", "Tod", "", "конец"})};
    rows[2].word[kSv] = "undergång";
    return rows;
  };
  Rows rows = make();
  LayOutSenses(rows, Evidence({{kRu, {"смерть", "конец"}}}));
  EXPECT_EQ(Column(rows, kRu), (std::vector<std::string>{"смерть", "погибель", "кончина", "конец"}));
  EXPECT_EQ(rows[0].word[kEt], "surm");
  EXPECT_EQ(rows[1].word[kFi], "tuho");
  rows = make();
  LayOutSenses(rows, Evidence({{kRu, {"смерть", "конец"}}, {kEn, {"death"}}, {kDe, {"tod"}}}));
  EXPECT_EQ(Column(rows, kRu), (std::vector<std::string>{"смерть", "погибель", "конец"}));
  EXPECT_EQ(rows[0].more[kRu], (std::vector<std::string>{"погибель", "кончина"}));

  // Four rows of "yrittää" apart in rare Russian verbs that other rows hold
  // are one sense; differing in three columns of five is not.
  rows = {R({"yrittää", "try", "försöka", "versuchen", "proovima", "попытаться"}),
          R({"yrittää", "try", "försöka", "versuchen", "üritama", "пытаться"}),
          R({"yrittää", "try", "försöka", "versuchen", "proovima", "стараться"}),
          R({"koettaa", "", "", "", "", "пытаться"}),
          R({"koettaa", "", "", "", "", "стараться"}),
          R({"yrittää", "attempt", "pröva", "probieren", "proovima", "пытаться"})};
  rows[3].word[kSv] = rows[4].word[kSv] = "pröva";
  LayOutSenses(rows, Evidence({{kFi, {"yrittää"}}, {kEn, {"try"}}}));
  EXPECT_EQ(Column(rows, kFi), (std::vector<std::string>{"yrittää", "koettaa", "koettaa", "yrittää"}));
  EXPECT_EQ(rows[0].word[kRu], "попытаться");
  EXPECT_EQ(rows[3].word[kEn], "attempt");

  // "näin" keeps its first row, though it translates like "niin"'s.
  rows = {R({"niin", "so", "så", "so", "", "так"}), R({"näin", "so", "så", "so", "", "так"}),
          R({"näin", "like so", "", "", "", ""})};
  LayOutSenses(rows, Evidence({{kFi, {"niin", "näin"}}, {kEn, {"so"}}}));
  EXPECT_EQ(Column(rows, kFi), (std::vector<std::string>{"niin", "näin", "näin"}));
}

TEST(Senses, AtMostFourRowsPerWordTheCommonestKeepItTheOthersTakeTheirNextWord) {
  // "olla" in six rows: the four whose other words are commonest keep it; of
  // the other two, one has a next Finnish word of its sense, one has none and
  // keeps its other columns.
  Rows rows;
  const char* english[] = {"be", "exist", "have", "lie", "stay", "remain"};
  for (const char* en : english) rows.push_back(R({"olla", en, "x", "", "", ""}));
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].word[kSv] = std::string("sv") + char('a' + i);
  rows[5].more[kFi] = {"pysyä"};
  rows[2].word[kDe] = "haben";
  const SenseEvidence ev = Evidence({{kEn, {"have", "be", "stay", "exist", "lie"}}, {kDe, {"haben"}}});
  LayOutSenses(rows, ev);
  ASSERT_EQ(rows.size(), 6u);
  // The two commonest keep the word whatever, then the heavier of the others.
  EXPECT_EQ(Column(rows, kFi), (std::vector<std::string>{"olla", "olla", "olla", "", "olla", "pysyä"}));
  EXPECT_EQ(rows[3].word[kEn], "lie");
  // Digits by weight: "have", with German too, is the commonest sense; the
  // source's order decides between senses the frequencies leave close.
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[2][kFi], "olla 1");
  EXPECT_EQ(fields[0][kFi], "olla 2");
  EXPECT_EQ(fields[1][kFi], "olla 3");
  EXPECT_EQ(fields[4][kFi], "olla 4");
  EXPECT_EQ(fields[3][kFi], "-");
  EXPECT_EQ(fields[5][kFi], "pysyä");
}

TEST(Senses, ARareCompoundDoesNotPushOutASenseButACommonLemmaStaysFindable) {
  // Six rows of "service": four senses with Swedish, two Finnish words that
  // only this row holds. A rare compound loses the word (and, left with one
  // language, goes); a word among the commonest lemmas keeps its row.
  auto make = [] {
    Rows rows;
    const char* fi[] = {"palvelu", "huolto", "jumalanpalvelus", "tarjoilu"};
    const char* sv[] = {"tjänst", "service", "gudstjänst", "servering"};
    for (int i = 0; i < 4; ++i) rows.push_back(R({fi[i], "service", sv[i], "", "", ""}));
    rows.push_back(R({"palvelutasosopimus", "service", "", "", "", ""}));
    rows.push_back(R({"kirkkomusiikkiteos", "service", "", "", "", ""}));
    return rows;
  };
  SenseEvidence ev = Evidence({{kEn, {"service"}}, {kFi, {"palvelu", "huolto"}}});
  Rows rows = make();
  LayOutSenses(rows, ev);
  EXPECT_EQ(Column(rows, kFi),
            (std::vector<std::string>{"palvelu", "huolto", "jumalanpalvelus", "tarjoilu"}));
  ev.common[kFi].push_back(std::hash<std::string>()(text::ToLower(
      text::Utf8ToCodes("palvelutasosopimus", text::PageOfLanguage(1)), text::PageOfLanguage(1))));
  rows = make();
  LayOutSenses(rows, ev);
  const std::vector<std::string> fi = Column(rows, kFi);
  EXPECT_NE(std::find(fi.begin(), fi.end(), "palvelutasosopimus"), fi.end());
  EXPECT_EQ(std::find(fi.begin(), fi.end(), "kirkkomusiikkiteos"), fi.end());
}

std::size_t CommonLemmaHash(const std::string& w, std::size_t lang) {
  const auto page = text::PageOfLanguage(static_cast<int>(lang) + 1);
  return std::hash<std::string>()(text::ToLower(text::Utf8ToCodes(w, page), page));
}

TEST(Senses, TheCapKeepsAWordsOnlyRowAndOnlyTranslationBeforeARowThatLosesNothing) {
  // German "abnehmen" in five rows. The pair "abnehmen | взять" is heavy but
  // loses nothing ("взять" has "nehmen" too); "снять", "принять" and
  // "поверить" have no other row, and keep theirs.
  Rows rows = {R({"laihtua", "lose weight", "", "abnehmen", "", "худеть"}),
               R({"", "", "", "abnehmen", "", "взять"}),
               R({"", "", "", "abnehmen", "", "поверить"}),
               R({"", "", "", "abnehmen", "", "принять"}),
               R({"", "", "", "abnehmen", "", "снять"}),
               R({"ottaa", "take", "", "nehmen", "", "взять"})};
  SenseEvidence ev = Evidence({{kRu, {"взять", "поверить", "принять", "снять", "худеть"}}});
  LayOutSenses(rows, ev);
  std::vector<std::string> ru;
  for (const Row& r : rows)
    if (r.word[kDe] == "abnehmen") ru.push_back(r.word[kRu]);
  std::sort(ru.begin(), ru.end());
  EXPECT_EQ(ru, (std::vector<std::string>{"поверить", "принять", "снять", "худеть"}));
  EXPECT_EQ(Column(rows, kRu).back(), "взять");

  // Russian "глупый" in five rows: the common "typerä" has no other Russian
  // word, so one of its rows keeps it before the heavier rows of rarer words.
  rows = {R({"tyhmä", "stupid", "dum", "dumm", "", "глупый"}),
          R({"hölmö", "silly", "fånig", "albern", "", "глупый"}),
          R({"älytön", "senseless", "vettlös", "sinnlos", "", "глупый"}),
          R({"järjetön", "absurd", "orimlig", "unsinnig", "", "глупый"}),
          R({"typerä", "idiotic", "", "", "", "глупый"})};
  rows[4].word[kSv] = "korkad";
  ev = Evidence({{kEn, {"stupid", "silly", "senseless", "absurd"}},
                 {kSv, {"dum", "fånig", "vettlös", "orimlig"}},
                 {kDe, {"dumm", "albern", "sinnlos", "unsinnig"}}});
  Rows without = rows;
  LayOutSenses(without, ev);
  EXPECT_EQ(without.back().word[kRu], "");  // a rare word: the lightest row loses it
  ev.common[kFi] = {CommonLemmaHash("typerä", kFi)};
  LayOutSenses(rows, ev);
  EXPECT_EQ(rows.back().word[kRu], "глупый");
  const std::vector<std::string> after = Column(rows, kRu);
  EXPECT_EQ(std::count(after.begin(), after.end(), "глупый"), 4);
}

TEST(Senses, TheCommonestSenseIsNumberedFirstWhateverTheSourceOrder) {
  Rows rows = {R({"kalaparvi", "school", "stim", "Schwarm", "", ""}),
               R({"koulu", "school", "skola", "Schule", "kool", "школа"})};
  const SenseEvidence ev =
      Evidence({{kFi, {"koulu"}}, {kSv, {"skola"}}, {kDe, {"Schule"}}, {kEt, {"kool"}}, {kRu, {"школа"}}});
  LayOutSenses(rows, ev);
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[1][kEn], "school 1");
  EXPECT_EQ(fields[0][kEn], "school 2");
}

TEST(Senses, TheSwedishGermanAndEstonianColumnsKeepTheirDictionariesSenseOrder) {
  // "tack" is "kiitos" first in the Swedish-Finnish dictionary, though the
  // row of "please" has the commoner words; its noun and verb entries each
  // start their own count.
  Rows rows = {R({"olkaa hyvä", "please", "tack", "bitte", "", ""}),
               R({"kiitos", "thank you", "tack", "danke", "", ""}), R({"tahto", "will", "vilja", "", "", ""}),
               R({"tahtoa", "want", "vilja", "", "", ""})};
  SenseEvidence ev = Evidence({{kEn, {"please", "thank", "want", "will"}}, {kDe, {"bitte", "danke"}}});
  DictEntry tack{"tack", "interj", "", {{{"kiitos", "kiitoksia"}, ""}}, ""};
  DictEntry vilja_n{"vilja", "n", "ut", {{{"tahto", "halu"}, ""}}, ""};
  DictEntry vilja_v{"vilja", "v", "", {{{"tahtoa", "haluta"}, ""}}, ""};
  AddSourceOrder(kSv, {tack, vilja_n, vilja_v}, ev);
  LayOutSenses(rows, ev);
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[1][kSv], "tack 1");
  EXPECT_EQ(fields[0][kSv], "tack 2");
  EXPECT_EQ(fields[3][kSv], "vilja 1");  // "want" is the commoner, the places being equal
  EXPECT_EQ(fields[2][kSv], "vilja 2");

  // Estonian keeps Wiktionary's order of the word's senses, by the English word.
  rows = {R({"", "league", "", "", "liiga", "лига"}), R({"", "too", "", "", "liiga", "слишком"})};
  ev = Evidence({{kEn, {"league", "too"}}});
  AddWiktionaryOrder({{"liiga", "too", "adv", 1}, {"liiga", "league", "n", 2}}, ev);
  LayOutSenses(rows, ev);
  const auto et = FormatRows(rows, {}, {});
  EXPECT_EQ(et[1][kEt], "liiga 1");
  EXPECT_EQ(et[0][kEt], "liiga 2");
}

TEST(Senses, FieldsThatAreNoTranslationsGo) {
  struct Case {
    Row in;
    std::size_t lang;
    const char* word;               // the field afterwards
    std::vector<std::string> more;  // its further translations afterwards
  };
  Rows known = {R({"kuorma-auto", "lorry", "", "", "", ""}),
                R({"pakettiauto", "van", "", "", "", ""}),
                R({"palo", "fire", "", "", "", ""}),
                R({"moottori", "engine", "", "", "", ""}),
                R({"päivä", "day", "dag", "", "", ""}),
                R({"auto", "car", "", "", "", ""}, {"lorry", "van"}),
                R({"lennonjohto", "air traffic", "", "", "", ""}),
                R({"ohjain", "controller", "", "", "", ""}),
                R({"ilma", "air", "", "", "", ""}),
                R({"liikenne", "traffic", "", "", "", ""})};
  const Case cases[] = {
      // A run-together list of words that the row's word has elsewhere too:
      // its first word, the others as further translations.
      {R({"auto", "lorry van fire engine", "bil", "", "", ""}), kEn, "lorry", {"van", "fire", "engine"}},
      // Words of the column that the row's word has nowhere else are a compound...
      {R({"lennonjohtaja", "air traffic controller", "flygledare", "", "", ""}),
       kEn,
       "air traffic controller",
       {}},
      // ... and words in capitals a name.
      {R({"ilmaliikenne", "Air Traffic", "", "", "", ""}, {"air", "traffic"}),
       kEn,
       "Air Traffic",
       {"air", "traffic"}},
      // A phrase with little words stays.
      {R({"palokunta", "fire in the engine", "", "", "", ""}), kEn, "fire in the engine", {}},
      // A definition beside one-word translations; its next short word replaces it.
      {R({"arvio", "assessment on the basis of income", "bedömning", "", "", ""}, {"estimate"}),
       kEn,
       "estimate",
       {}},
      // A Finnish name takes no common word.
      {R({"Nizza", "Nice", "Nice", "nett", "", ""}), kDe, "", {}},
      // A hyponym: a compound of another row's word.
      {R({"päivä", "Anzac Day", "", "", "", "День АНЗАК"}), kEn, "", {}},
      // Link markup of the source.
      {R({"[[vasta-alkaja]]n onni", "beginner's luck", "", "", "", ""}), kFi, "vasta-alkajan onni", {}},
      {R({"[[-lla|x]] on", "have", "", "", "", ""}), kFi, "x on", {}},
  };
  for (const Case& c : cases) {
    Rows rows = known;
    rows.push_back(c.in);
    LayOutSenses(rows, {});
    ASSERT_EQ(rows.size(), known.size() + 1) << c.in.word[kEn];
    EXPECT_EQ(rows.back().word[c.lang], c.word) << c.in.word[kEn];
    EXPECT_EQ(rows.back().more[c.lang], c.more) << c.in.word[kEn];
  }
}

TEST(Senses, SentencesStayOnlyAsIdiomsOfAFinnishPhraseAndNoPhraseSplitsAsAList) {
  Rows rows = {R({"kukaan", "", "ingen", "", "", ""}), R({"savu", "", "rök", "", "", ""}),
               R({"ilman", "", "utan", "", "", ""}), R({"tuli", "", "eld", "", "", ""}),
               // A proverb pair without Finnish: no short phrase of the dictionary.
               R({"", "", "inte se skogen för alla träd", "den Wald vor lauter Bäumen nicht sehen", "", ""}),
               // An idiom translated by idioms stays whole.
               R({"takoa kun rauta on kuuma", "strike while the iron is hot", "smida medan järnet är varmt",
                  "", "", ""}),
               // Beside a phrase, words of the column are a phrase, not a list.
               R({"ei savua ilman tulta", "", "ingen rök utan eld", "wo Rauch ist, ist auch Feuer", "", ""})};
  LayOutSenses(rows, {});
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[4].word[kEn], "strike while the iron is hot");
  EXPECT_EQ(rows[4].word[kSv], "smida medan järnet är varmt");
  EXPECT_EQ(rows[5].word[kSv], "ingen rök utan eld");
  EXPECT_EQ(rows[5].word[kDe], "wo Rauch ist, ist auch Feuer");
}

TEST(Senses, ACommonWordWithOnlyThinRowsGetsTheSenseThatListsIt) {
  // "several" had only a stray row; "usea"'s row lists it among its further
  // translations, and "usea", among the commonest lemmas, outweighs the stray
  // Finnish word. A rare word, or one with a row of three languages, gets none.
  Rows rows = {R({"omaperäismaa", "several", "", "", "", ""}),
               R({"usea", "many", "många", "mehrere", "", ""}, {"several", "numerous"}),
               R({"moni", "many", "mången", "", "", ""})};
  SenseEvidence ev = Evidence({{kEn, {"many"}}});
  auto common = [&](std::size_t lang, const char* w) {
    const auto page = text::PageOfLanguage(static_cast<int>(lang) + 1);
    ev.common[lang].push_back(std::hash<std::string>()(text::ToLower(text::Utf8ToCodes(w, page), page)));
    std::sort(ev.common[lang].begin(), ev.common[lang].end());
  };
  common(kEn, "several");
  common(kEn, "many");
  common(kFi, "usea");
  LayOutSenses(rows, ev);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].word, (std::array<std::string, kLangs>{"usea", "several", "", "", "", ""}));
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[3][kEn], "several 1");
  EXPECT_EQ(fields[0][kEn], "several 2");
}

TEST(Senses, RowsLeftWithOneLanguageGo) {
  Rows rows = {R({"Irish coffee", "", "", "", "", ""}), R({"", "", "", "hin", "", "-"}),
               R({"talo", "house", "", "", "", ""})};
  LayOutSenses(rows, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].word[kFi], "talo");
}

TEST(Check, CountsEachFaultOverEveryEntry) {
  const std::vector<FieldTexts> rows = {
      {"kuusi 1", "six", "sex", "-", "-", "-"},
      {"kuusi 2", "spruce", "gran", "-", "-", "-"},
      {"kuusi 2", "spruce", "-", "-", "-", "-"},  // shares the digit, and translates as the row above
      {"talo 1", "house", "-", "-", "-", "-"},
      {"talo 3", "home", "-", "-", "-", "-"},  // a gap
      {"a 1", "b", "-", "-", "-", "-"},
      {"a 2", "c", "-", "-", "-", "-"},
      {"a 3", "d", "-", "-", "-", "-"},
      {"a 4", "e", "-", "-", "-", "-"},
      {"a 4", "f", "-", "-", "-", "-"},  // a fifth row, and a shared digit
      {"lonely", "-", "-", "-", "-", "-"},
      {"sanonta", "the devil can cite scripture for his purpose", "-", "-", "-", "-"},
  };
  const CheckFigures f = CheckRows(rows);
  EXPECT_EQ(f.entries, 12);
  // kuusi 2 twice, a 4 twice, and English "spruce" twice without a digit.
  EXPECT_EQ(f.shared_digit, 6);
  EXPECT_EQ(f.over_four, 1);
  EXPECT_EQ(f.digit_gaps, 4);  // talo (1 3), a (1 2 3 4 4), kuusi (1 2 2), spruce
  EXPECT_EQ(f.alike, 2);
  EXPECT_EQ(f.one_language, 1);
  EXPECT_EQ(f.long_fields, 1);
  EXPECT_EQ(CheckRows({{"talo", "house", "-", "-", "-", "-"},
                       {"kuusi 1", "six", "-", "-", "-", "-"},
                       {"kuusi 2", "spruce", "-", "-", "-", "-"}})
                .digit_gaps,
            0);
}

TEST(Senses, AWordThatTheStrippingWouldCutCarriesItsDigitAndTheCheckReadsItRight) {
  // "MP3" alone reads as "m" with digit 3, "ROT13" as "rot": written with a
  // digit they read as themselves, and "ROT13" is no row of "rot".
  Rows rows = {R({"MP3", "MP3", "", "", "", ""}), R({"ROT13", "ROT13", "", "", "", ""}),
               R({"mätä", "rot", "", "", "", ""}), R({"talo", "house", "", "", "", ""})};
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[0][kFi], "MP3 1");
  EXPECT_EQ(fields[1][kEn], "ROT13 1");
  EXPECT_EQ(fields[2][kEn], "rot");
  EXPECT_EQ(fields[3][kFi], "talo");
  const CheckFigures ok = CheckRows(fields);
  EXPECT_EQ(ok.digit_gaps + ok.shared_digit + ok.alike, 0);
  // Written bare, the check sees "m 3" alone and "rot" twice.
  const CheckFigures bad = CheckRows({{"MP3", "MP3 1", "-", "-", "-", "-"},
                                      {"ROT13 1", "ROT13", "-", "-", "-", "-"},
                                      {"mätä", "rot", "-", "-", "-", "-"}});
  EXPECT_EQ(bad.digit_gaps, 2);  // fi "m" (digit 3 alone), en "rot" (none and 3)
}

TEST(Senses, WordnetsSenseOrderAndTagCountsNumberTheEnglishWordsRows) {
  // "date": sense 1 the day (23 tags), sense 2 the fruit (none); the Finnish
  // lemmas of the two synsets tell which row is which, whatever the row order.
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "wordnet-senses";
  fs::create_directories(dir);
  std::ofstream(dir / "index.noun") << "  1 licence\ndate n 2 1 @ 2 1 15159583 07765073  \n";
  std::ofstream(dir / "cntlist.rev") << "date%1:28:00:: 1 23\n";
  for (const char* f : {"index.verb", "index.adj", "index.adv"}) std::ofstream(dir / f) << "";
  Wordnet wn;
  wn["15159583-n"].lemmas[kFi] = {"päivämäärä"};
  wn["07765073-n"].lemmas[kFi] = {"taateli"};
  SenseEvidence ev;
  std::string error;
  ASSERT_TRUE(ReadWordnetSenses(dir.string(), wn, ev, error)) << error;
  EXPECT_NEAR(WordnetSense(ev, kFi, "Date", "päivämäärä"), 1.0, 1e-3);
  EXPECT_NEAR(WordnetSense(ev, kFi, "date", "taateli"), 0.25, 1e-3);
  EXPECT_EQ(WordnetSense(ev, kFi, "date", "talo"), 0.0);
  Rows rows = {R({"taateli", "date", "", "", "", ""}), R({"päivämäärä", "date", "", "", "", ""})};
  LayOutSenses(rows, ev);
  const auto fields = FormatRows(rows, {}, {});
  EXPECT_EQ(fields[1][kEn], "date 1");
  EXPECT_EQ(fields[0][kEn], "date 2");
  fs::remove(dir / "cntlist.rev");
  EXPECT_FALSE(ReadWordnetSenses(dir.string(), wn, ev, error));
  EXPECT_NE(error.find("cntlist.rev"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dictbuild
