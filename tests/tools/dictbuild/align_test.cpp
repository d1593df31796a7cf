// SPDX-License-Identifier: GPL-3.0-or-later
#include "align.h"

#include "text/codepage.h"

#include <gtest/gtest.h>

namespace dictbuild {
namespace {

DictEntry Entry(const char* head, const char* pos, std::vector<Sense> senses, const char* gender = "") {
  return {head, pos, gender, std::move(senses), {}};
}

const Row* FindRow(const Rows& rows, std::size_t lang, const std::string& word) {
  for (const Row& r : rows)
    if (r.word[lang] == word) return &r;
  return nullptr;
}

TEST(Alignment, SwedishJoinsByDefinitionThenOverlapThenSingleSense) {
  Sources s;
  s.fin_eng = {Entry("käsi", "n", {{{"hand"}, "yläraajan kärkiosa"}, {{"arm"}, "koko yläraaja olkapäästä"}}),
               Entry("tyttö", "n", {{{"girl"}, "nuori nainen"}})};
  s.fin_swe = {
      Entry("käsi", "n", {{{"arm"}, "koko yläraaja olkapäästä sormiin"}, {{"hand"}, "yläraajan kärkiosa"}}),
      Entry("tyttö", "n", {{{"flicka"}, "aivan toinen teksti"}}),
      Entry("kala", "n", {{{"fisk"}, "vedessä elävä"}})};
  const auto rows = AlignSources(s);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].word[kSv], "hand");    // identical definition
  EXPECT_EQ(rows[1].word[kSv], "arm");     // overlapping definition
  EXPECT_EQ(rows[2].word[kSv], "flicka");  // one sense on each side
  EXPECT_EQ(rows[3].word[kFi], "kala");    // a row of its own
  EXPECT_EQ(rows[3].word[kSv], "fisk");
  EXPECT_EQ(rows[3].word[kEn], "");
}

TEST(Alignment, TwoSensesWithoutAMatchingDefinitionStayApart) {
  Sources s;
  s.fin_eng = {Entry("kuusi", "n", {{{"spruce"}, "puu"}, {{"six"}, "luku"}})};
  s.fin_swe = {Entry("kuusi", "n", {{{"sex"}, "numero kuusi"}})};
  const auto rows = AlignSources(s);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].word[kSv], "");
  EXPECT_EQ(rows[1].word[kSv], "");
  EXPECT_EQ(rows[2].word[kSv], "sex");
}

TEST(Alignment, ReverseDictionaryFillsAGapWhenConfirmedOrTheOnlyCandidate) {
  Sources s;
  s.fin_eng = {Entry("kala", "n", {{{"fish"}, "eläin"}}),
               Entry("kuusi", "n", {{{"spruce"}, "puu"}, {{"six"}, "luku"}})};
  s.fin_deu = {Entry("kala", "n", {{{"Fisch"}, "eläin"}})};
  s.swe_fin = {Entry("fisk", "n", {{{"kala"}, "djur"}}, "ut"),
               Entry("gädda", "n", {{{"kala"}, "rovfisk"}}, "ut"),
               Entry("gran", "n", {{{"kuusi"}, "träd"}}, "ut")};
  s.deu_swe = {Entry("Fisch", "n", {{{"fisk"}, "Tier"}}, "masc")};
  const auto rows = AlignSources(s);
  EXPECT_EQ(rows[0].word[kSv], "fisk");  // two candidates, German confirms one
  // One candidate, but kuusi has two rows: no guess.
  EXPECT_EQ(rows[1].word[kSv], "");
  EXPECT_EQ(rows[2].word[kSv], "");
}

TEST(Alignment, RussianByPivotWithoutGuessingAmongSenses) {
  Sources s;
  s.fin_eng = {Entry("talo", "n", {{{"house"}, "rakennus"}}),
               Entry("paarma", "n", {{{"gadfly"}, "hyönteinen"}}),
               Entry("jarru", "n", {{{"brake"}, "laite"}}), Entry("kuusi", "numeral", {{{"six"}, "luku"}})};
  s.fin_swe = {Entry("talo", "n", {{{"hus"}, "rakennus"}}),
               Entry("paarma", "n", {{{"broms"}, "hyönteinen"}})};
  s.fin_deu = {
      Entry("talo", "n", {{{"Haus"}, "rakennus"}}), Entry("paarma", "n", {{{"Bremse"}, "hyönteinen"}}),
      Entry("jarru", "n", {{{"Bremse"}, "laite"}}), Entry("kuusi", "numeral", {{{"sechs"}, "luku"}})};
  s.deu_fin = {Entry("Bremse", "n", {{{"paarma"}, "Insekt"}, {{"jarru"}, "Vorrichtung"}}, "fem")};
  s.deu_rus = {Entry("Haus", "n", {{{"здание", "дом"}, "Gebäude"}}, "neut"),
               Entry("Bremse", "n", {{{"тормоз"}, "Vorrichtung"}, {{"слепень"}, "Insekt"}}, "fem"),
               Entry("sechs", "numeral", {{{"шесть"}, "Zahl"}})};
  s.swe_rus = {Entry("hus", "n", {{{"дом"}, "byggnad"}}, "neut"),
               Entry("broms", "n", {{{"тормоз"}, "anordning"}, {{"слепень"}, "insekt"}}, "ut")};
  const auto rows = AlignSources(s);
  EXPECT_EQ(FindRow(rows, kFi, "talo")->word[kRu], "дом");        // the pivots agree
  EXPECT_EQ(FindRow(rows, kFi, "paarma")->word[kRu], "слепень");  // the sense by its definition
  EXPECT_EQ(FindRow(rows, kFi, "kuusi")->word[kRu], "шесть");     // the only sense
  // One pivot with several senses, even with the sense known by its
  // definition, is not enough ("kierros" became the island Runde that way)...
  EXPECT_EQ(FindRow(rows, kFi, "jarru")->word[kRu], "");
  // ... a second, independent pivot that agrees is.
  Sources::Pivot polish;
  polish.from_finnish = {Entry("jarru", "n", {{{"hamulec"}, "laite"}})};
  polish.to_russian = {Entry("hamulec", "n", {{{"тормоз"}, "urządzenie"}, {{"стоп"}, "sygnał"}})};
  s.pivots = {polish};
  EXPECT_EQ(FindRow(AlignSources(s), kFi, "jarru")->word[kRu], "тормоз");
  // Two senses of the second pivot do not agree with each other.
  s.pivots[0].to_russian = {Entry("hamulec", "n", {{{"тормоз", "стоп"}, "urządzenie"}})};
  s.deu_rus.clear();
  EXPECT_EQ(FindRow(AlignSources(s), kFi, "jarru")->word[kRu], "");

  s.pivots.clear();
  s.deu_rus = {Entry("Bremse", "n", {{{"тормоз"}, "Vorrichtung"}, {{"слепень"}, "Insekt"}}, "fem")};
  s.deu_fin.clear();  // no definitions: a guess among Bremse's senses is not taken
  const auto guessless = AlignSources(s);
  EXPECT_EQ(FindRow(guessless, kFi, "jarru")->word[kRu], "");
}

TEST(Alignment, ACommonRussianWordThatNoRowHasTakesOneSourcesKnownSense) {
  // "Bremse" has one sense in German-Russian but two Finnish rows, so no rule
  // takes "тормоз"; as a common word that no row has, it goes to the row with
  // the more languages, once. A pivot sense that is not known gives nothing.
  Sources s;
  s.fin_eng = {Entry("paarma", "n", {{{"gadfly"}, "hyönteinen"}}),
               Entry("jarru", "n", {{{"brake"}, "laite"}}), Entry("kuusi", "n", {{{"spruce"}, "puu"}})};
  s.fin_swe = {Entry("jarru", "n", {{{"broms"}, "laite"}})};
  s.fin_deu = {Entry("paarma", "n", {{{"Bremse"}, "hyönteinen"}}),
               Entry("jarru", "n", {{{"Bremse"}, "laite"}}), Entry("kuusi", "n", {{{"Tanne"}, "puu"}})};
  s.deu_rus = {Entry("Bremse", "n", {{{"тормоз"}, "Vorrichtung"}}, "fem"),
               Entry("Tanne", "n", {{{"ель"}, "Baum"}, {{"пихта"}, "Baum"}}, "fem")};
  const auto page = text::PageOfLanguage(static_cast<int>(kRu) + 1);
  for (const char* w : {"тормоз", "ель"})
    s.common_russian.push_back(std::hash<std::string>()(text::ToLower(text::Utf8ToCodes(w, page), page)));
  std::sort(s.common_russian.begin(), s.common_russian.end());
  auto rows = AlignSources(s);
  EXPECT_EQ(FindRow(rows, kFi, "jarru")->word[kRu], "тормоз");
  EXPECT_EQ(FindRow(rows, kFi, "paarma")->word[kRu], "");
  EXPECT_EQ(FindRow(rows, kFi, "kuusi")->word[kRu], "");

  // A common Finnish word none of whose rows has Russian takes the known
  // sense's first word, common or not.
  s.fin_deu.push_back(Entry("hiljaa", "adv", {{{"leise"}, "äänettömästi"}}));
  s.fin_deu.push_back(Entry("vaiti", "adv", {{{"leise"}, "sanomatta"}}));
  s.fin_eng.push_back(Entry("hiljaa", "adv", {{{"quietly"}, "äänettömästi"}}));
  s.fin_eng.push_back(Entry("vaiti", "adv", {{{"silent"}, "sanomatta"}}));
  s.deu_rus.push_back(Entry("leise", "adv", {{{"тихо"}, "nicht laut"}}));
  const auto fi_page = text::PageOfLanguage(1);
  s.common_finnish = {std::hash<std::string>()(text::ToLower(text::Utf8ToCodes("hiljaa", fi_page), fi_page))};
  rows = AlignSources(s);
  EXPECT_EQ(FindRow(rows, kFi, "hiljaa")->word[kRu], "тихо");
  EXPECT_EQ(FindRow(rows, kFi, "vaiti")->word[kRu], "");
}

TEST(Alignment, WordsOnlyAReverseDictionaryOrAWordnetHasGetRowsOfTheirOwn) {
  Sources s;
  s.fin_eng = {Entry("ei", "v", {{{"not"}, "kieltoverbi"}})};
  s.swe_fin = {Entry("inte", "adv", {{{"ei"}, "för fullständig mening"}, {{"ei lainkaan"}, "x"}}),
               Entry("icke", "adv", {{{"ei ollenkaan vielä"}, "tre ord"}})};
  Synset make;
  make.pos = "v";
  make.lemmas[kFi] = {"tehdä"};
  make.lemmas[kEn] = {"make", "do"};
  make.lemmas[kRu] = {"сделать", "делать"};
  s.wordnet = {{"01617192-v", make}};
  const auto rows = AlignSources(s);
  // "inte" is no Swedish word of the Finnish rows (ei is a verb there): a row
  // with the first translation of its first sense; a text of three words is none.
  const Row* inte = FindRow(rows, kSv, "inte");
  ASSERT_NE(inte, nullptr);
  EXPECT_EQ(inte->word[kFi], "ei");
  EXPECT_EQ(FindRow(rows, kSv, "icke"), nullptr);
  EXPECT_EQ(FindRow(rows, kFi, "ei")->word[kSv], "");  // the verb row stays as it was
  // Each Russian lemma of a synset with Finnish becomes findable.
  for (const char* ru : {"сделать", "делать"}) {
    const Row* r = FindRow(rows, kRu, ru);
    ASSERT_NE(r, nullptr) << ru;
    EXPECT_EQ(r->word[kFi], "tehdä");
    EXPECT_EQ(r->word[kEn], "make");
  }
}

TEST(Alignment, PairDictionaryWordsJoinARowOnlyWhenTheHeadwordHasOneSense) {
  Sources s;
  s.fin_eng = {Entry("lintu", "n", {{{"bird"}, "eläin"}}), Entry("kala", "n", {{{"fish"}, "eläin"}})};
  s.fin_deu = {Entry("lintu", "n", {{{"Vogel"}, "eläin"}}), Entry("kala", "n", {{{"Fisch"}, "eläin"}})};
  // Two entries of Vogel, the bird and the surname, one sense each.
  s.deu_rus = {Entry("Vogel", "n", {{{"Фогель"}, "Nachname"}}), Entry("Vogel", "n", {{{"птица"}, "Tier"}}),
               Entry("Fisch", "n", {{{"рыба"}, "Tier"}})};
  const auto rows = AlignSources(s);
  EXPECT_EQ(FindRow(rows, kFi, "kala")->word[kRu], "рыба");  // one sense: the row takes it
  const Row* surname = FindRow(rows, kRu, "Фогель");
  ASSERT_NE(surname, nullptr);
  EXPECT_EQ(surname->word[kFi], "");  // a row of the two words, not the bird's
  EXPECT_EQ(surname->word[kDe], "Vogel");
}

TEST(Alignment, CldrNamesMatchExactlyOrMakeRowsOfTheirOwn) {
  Row talo;
  talo.word[kFi] = "talo";
  talo.word[kEn] = "house";
  talo.word[kSv] = "hus";
  Concept house{"emoji", {"talo", "house", "hus", "Haus", "maja", "дом"}};
  Concept other{"emoji", {"talo", "home", "", "", "kodu", ""}};
  Concept case_only{"emoji", {"Talo", "house", "hus", "", "maja", ""}};
  // The genie emoji shares only the Swedish "ande" with the row henki (spirit).
  Concept genie{"emoji", {"talo", "genie", "hus", "Flaschengeist", "džinn", ""}};
  EXPECT_TRUE(ConceptMatchesRow(house, talo));
  EXPECT_FALSE(ConceptMatchesRow(other, talo));      // no language but Finnish agrees
  EXPECT_FALSE(ConceptMatchesRow(genie, talo));      // one language besides Finnish is not enough
  EXPECT_FALSE(ConceptMatchesRow(case_only, talo));  // exact, case included

  Sources s;
  s.fin_eng = {Entry("talo", "n", {{{"house"}, "rakennus"}})};
  s.fin_swe = {Entry("talo", "n", {{{"hus"}, "rakennus"}})};
  s.cldr = {house, other, genie};
  const auto rows = AlignSources(s);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].word[kEt], "maja");
  EXPECT_EQ(rows[0].word[kDe], "Haus");  // empty columns of a matched row are filled too
  EXPECT_EQ(rows[1].word[kEn], "home");
  EXPECT_EQ(rows[1].word[kEt], "kodu");
  EXPECT_EQ(rows[2].word[kEn], "genie");
  EXPECT_EQ(rows[2].word[kEt], "džinn");
}

TEST(Alignment, WordsTheColumnCannotHoldAreSkipped) {
  EXPECT_TRUE(FitsColumn("Mädchen", kDe));
  EXPECT_TRUE(FitsColumn("šakki", kFi));
  EXPECT_FALSE(FitsColumn("Łódź", kEn));
  EXPECT_TRUE(FitsColumn("ёж", kRu));
  EXPECT_FALSE(FitsColumn("Straße", kRu));
  Sources s;
  s.fin_eng = {Entry("Łódź", "pn", {{{"Lodz"}, "kaupunki"}}),
               Entry("kaupunki", "n", {{{"Łódź", "city"}, "x"}})};
  const auto rows = AlignSources(s);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].word[kEn], "city");
}

TEST(Alignment, EstonianTakesAWordTwoSourcesAgreeOnBeforeAWordOfOne) {
  Sources s;
  s.fin_eng = {Entry("koulu", "n", {{{"school"}, "opetuslaitos"}}),
               Entry("parvi", "n", {{{"school"}, "kalojen joukko"}}),
               Entry("aika", "n", {{{"time"}, "kesto"}}),
               Entry("aika", "adv", {{{"pretty"}, "melko"}}),
               Entry("talo", "n", {{{"house"}, "rakennus"}}),
               Entry("koira", "n", {{{"dog"}, "eläin"}}),
               Entry("kissa", "n", {{{"cat"}, "eläin"}}),
               Entry("tapa", "n", {{{"way"}, "keino"}, {{"custom"}, "tottumus"}})};
  s.estonian.wiktionary = {{"kool", "school", "n", 1}, {"parv", "flock", "n", 1},  {"parv", "school", "n", 2},
                           {"koer", "dog", "n", 1},    {"toit", "food", "n", 1},   {"toit", "meal", "n", 1},
                           {"Aada", "Adah", "pn", 1},  {"komme", "custom", "n", 1}};
  s.estonian.panlex = {{"kool", "koulu", true, false},    {"parv", "parvi", false, true},
                       {"aeg", "aika", true, true},       {"maja", "talo", true, false},
                       {"kiisu", "kissa", true, false},   {"kass", "kissa", true, true},
                       {"hoone", "rakennus", true, true}, {"ilus", "kaunis", true, false},
                       {"Priit", "Veeti", true, true},    {"komme", "tapa", true, true}};
  const auto rows = AlignSources(s);
  auto et_of = [&](const char* fi, const char* en) {
    for (const Row& r : rows)
      if (r.word[kFi] == fi && r.word[kEn] == en) return r.word[kEt];
    return std::string("(no row)");
  };
  const struct {
    const char *fi, *en, *et, *why;
  } cases[] = {
      {"koulu", "school", "kool", "Wiktionary and PanLex agree"},
      {"parvi", "school", "parv", "agreed, before Wiktionary's first sense of school"},
      {"aika", "time", "aeg", "both PanLex directions, the Finnish word's first row"},
      {"aika", "pretty", "", "a PanLex pair names no sense: not every row of aika"},
      {"talo", "house", "maja", "one PanLex direction, talo has one row"},
      {"koira", "dog", "koer", "Wiktionary alone, dog has one row"},
      {"kissa", "cat", "kass", "both directions before one"},
      {"tapa", "way", "", "PanLex's word, whose Wiktionary senses are all another"},
      {"tapa", "custom", "komme", "Wiktionary and PanLex agree"},
  };
  for (const auto& c : cases) EXPECT_EQ(et_of(c.fi, c.en), c.et) << c.fi << " " << c.en << ": " << c.why;
  // Words left: a Wiktionary sense is a row with its English words; a PanLex
  // pair in both directions is one; one direction, or two different names, none.
  const Row* toit = FindRow(rows, kEt, "toit");
  ASSERT_NE(toit, nullptr);
  EXPECT_EQ(toit->word[kEn], "food");
  EXPECT_EQ(toit->more[kEn], std::vector<std::string>{"meal"});
  ASSERT_NE(FindRow(rows, kEt, "hoone"), nullptr);
  EXPECT_EQ(FindRow(rows, kEt, "hoone")->word[kFi], "rakennus");
  for (const char* none : {"ilus", "Priit", "Aada", "kiisu"})
    EXPECT_EQ(FindRow(rows, kEt, none), nullptr) << none;

  // A synset's Estonian lemma whose Wiktionary senses are all another gives
  // way to the next lemma.
  Synset way;
  way.pos = "n";
  way.lemmas[kFi] = {"tapa"};
  way.lemmas[kEn] = {"way"};
  way.lemmas[kEt] = {"komme", "viis"};
  s.wordnet = {{"00001-n", way}};
  s.estonian.panlex.clear();
  EXPECT_EQ(FindRow(AlignSources(s), kEn, "way")->word[kEt], "viis");
}

}  // namespace
}  // namespace dictbuild

namespace dictbuild {
namespace {

TEST(Alignment, TranslationsJoinedByABlankAreSplit) {
  Sources s;
  s.fin_eng = {Entry("tulla", "v", {{{"come"}, "saapua"}}), Entry("kynsi", "n", {{{"nail fingernail"}, "x"}}),
               Entry("äiti", "n", {{{"mother superior"}, "y"}})};
  s.fin_deu = {Entry("tulla", "v", {{{"kommen herkommen"}, "saapua"}})};
  s.fin_swe = {Entry("tulla", "v", {{{"ända ände", "sig själv"}, "saapua"}})};
  s.swe_fin = {Entry("ända", "n", {{{"pää"}, "z"}}), Entry("ände", "n", {{{"pää"}, "z"}}),
               Entry("sig", "pronoun", {{{"itse"}, "z"}}), Entry("själv", "pronoun", {{{"itse"}, "z"}})};
  const auto rows = AlignSources(s);
  EXPECT_EQ(rows[0].word[kDe], "kommen");
  EXPECT_EQ(rows[0].more[kDe], std::vector<std::string>{"herkommen"});
  EXPECT_EQ(rows[0].word[kSv], "ända");
  EXPECT_EQ(rows[0].more[kSv], (std::vector<std::string>{"ände", "sig själv"}));  // a phrase stays whole
  EXPECT_EQ(rows[1].word[kEn], "nail");
  EXPECT_EQ(rows[2].word[kEn], "mother superior");

  // German words of mixed case are an adjective and its noun, whatever the lexicon knows.
  s.fin_deu = {Entry("tulla", "v", {{{"psychologisch Kriegsführung"}, "saapua"}})};
  s.deu_fin = {Entry("psychologisch", "adj", {{{"psykologinen"}, "z"}}),
               Entry("Kriegsführung", "n", {{{"sodankäynti"}, "z"}})};
  EXPECT_EQ(AlignSources(s)[0].word[kDe], "psychologisch Kriegsführung");
}

}  // namespace
}  // namespace dictbuild
