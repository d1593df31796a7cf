// SPDX-License-Identifier: GPL-3.0-or-later
#include "conventions.h"

#include "text/codepage.h"
#include "text/entrymarks.h"

#include <gtest/gtest.h>

namespace dictbuild {
namespace {

TEST(RowConventions, SwedishDefiniteEndingsAndGermanGenderMarks) {
  const struct {
    const char* word;
    const char* gender;
    const char* ipa;
    const char* ending;
  } swedish[] = {{"flicka", "ut", "", " -n"},
                 {"bil", "ut", "", " -en"},
                 {"hus", "neut", "hˈʉːs", " -et"},
                 {"äpple", "neut", "", " -t"},
                 {"ö", "ut", "", " -n"},
                 {"hus", "masc", "", ""},
                 // Unstressed -el/-er/-en: excentern, rektangeln; klistret and
                 // öknen change the stem, so no appended ending fits.
                 {"excenter", "ut", "ˈɛkssəntər", " -n"},
                 {"rektangel", "ut", "rˈɛktaŋəl", " -n"},
                 {"klister", "neut", "klˈɪstər", ""},
                 {"öken", "ut", "ˈøːkən", ""},
                 // Stressed: the plain rule (kamelen, ingenjören).
                 {"kamel", "ut", "kamˈeːl", " -en"},
                 {"bäver", "ut", "bˈɛːvər", " -n"},
                 {"lekamen", "ut", "lˈeːkamɛn", ""},
                 // Stress unknown: no mark rather than a guess.
                 {"cylinder", "ut", "", ""},
                 {"ben", "neut", "", " -et"}};
  for (const auto& c : swedish)
    EXPECT_EQ(SwedishDefiniteEnding(c.word, c.gender, c.ipa), c.ending) << c.word << " " << c.gender;
  EXPECT_EQ(GermanGenderMark("masc"), " m");
  EXPECT_EQ(GermanGenderMark("fem"), " f");
  EXPECT_EQ(GermanGenderMark("neut"), " n");
  EXPECT_EQ(GermanGenderMark("ut"), "");
}

Row Noun(const char* fi, const char* sv, const char* de) {
  Row r;
  r.word[kFi] = fi;
  r.word[kSv] = sv;
  r.word[kDe] = de;
  r.pos = "n";
  return r;
}

TEST(RowConventions, HomonymDigitsComeAfterTheMarksAndStopAtFour) {
  Rows rows;
  for (int i = 0; i < 6; ++i) rows.push_back(Noun("kuusi", "", ""));
  rows.push_back(Noun("talo", "hus", "Haus"));
  rows.push_back(Noun("Talo", "hus", "Haus"));  // case does not make a word of its own
  rows.push_back(Noun("tyttö", "flicka", "Mädchen"));
  rows.back().pos = "v";  // marks only on nouns
  const GenderMap sv = {{"hus", "neut"}, {"flicka", "ut"}};
  const GenderMap de = {{"Haus", "neut"}, {"Mädchen", "neut"}};
  rows.push_back(Noun("ruumis", "lekamen", ""));
  rows.push_back(Noun("lintu", "fågel", ""));
  const GenderMap sv_plus = {{"hus", "neut"}, {"flicka", "ut"}, {"lekamen", "ut"}, {"fågel", "ut"}};
  const GenderMap ipa = {{"lekamen", "lˈeːkamɛn"}, {"fågel", "fˈoːjəl"}};
  const auto f = FormatRows(rows, sv_plus, de, ipa);
  EXPECT_EQ(f[10][kSv], "fågel -n");  // the pronunciation reaches the rule
  rows.resize(9);
  (void)sv;

  const char* kuusi[] = {"kuusi 1", "kuusi 2", "kuusi 3", "kuusi 4", "kuusi 4", "kuusi 4"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i][kFi], kuusi[i]) << i;
  EXPECT_EQ(f[6][kFi], "talo 1");
  EXPECT_EQ(f[7][kFi], "Talo 2");
  EXPECT_EQ(f[6][kSv], "hus -et 1");
  EXPECT_EQ(f[7][kDe], "Haus n 2");
  EXPECT_EQ(f[8][kSv], "flicka");
  EXPECT_EQ(f[8][kDe], "Mädchen");
  EXPECT_EQ(f[0][kEn], "-");  // missing translations
  EXPECT_EQ(f[0][kRu], "-");

  // The program's mark stripping gives the bare word back.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t l : {kFi, kSv, kDe}) {
      if (rows[i].word[l].empty()) continue;
      const std::string codes = text::Utf8ToCodes(f[i][l], text::CodePage::Western1252);
      EXPECT_EQ(text::StripEntryMarks(codes, text::BlankRule::Off),
                text::Utf8ToCodes(rows[i].word[l], text::CodePage::Western1252))
          << f[i][l];
    }
}

TEST(RowConventions, ExplanationHoldsPartOfSpeechDefinitionAndFurtherTranslations) {
  Row r = Noun("talo", "hus", "Haus");
  r.definition = "eräs rakennus () asumista varten";
  r.more[kEn] = {"home", "dwelling"};
  r.more[kRu] = {"здание"};
  EXPECT_EQ(Explanation(r), "s. eräs rakennus asumista varten\nen: home, dwelling");

  Row bare = Noun("talo", "", "");
  EXPECT_EQ(Explanation(bare), "");
  bare.more[kDe] = {"Gebäude"};
  EXPECT_EQ(Explanation(bare), "s.\nde: Gebäude");
}

TEST(RowConventions, AnExplanationFitsTheTwoLineBoxCutAtAWord) {
  Row r = Noun("piirtää", "", "");
  r.pos = "v";
  r.definition =
      "tehdä viiva, viivoja tai niiden muodostama kuva kynällä tai muulla jälkeä jättävällä esineellä";
  r.more[kEn] = {"draw", "sketch", "trace", "delineate", "outline", "depict", "portray", "chart"};
  r.more[kSv] = {"rita", "teckna"};
  r.more[kDe] = {"zeichnen", "skizzieren", "abzeichnen"};
  const std::string e = Explanation(r);
  const std::size_t nl = e.find('\n');
  ASSERT_NE(nl, std::string::npos);
  EXPECT_EQ(e.find('\n', nl + 1), std::string::npos);  // two lines, none after
  EXPECT_EQ(e.substr(0, nl), "v. tehdä viiva, viivoja tai niiden muodostama kuva kynällä tai");
  EXPECT_EQ(e.substr(nl + 1), "en: draw, sketch, trace, delineate, outline, depict, portray, chart");
  // Without a definition the translations take both lines, as one text.
  Row bare = Noun("talo", "", "");
  bare.pos.clear();
  for (int i = 0; i < 40; ++i) bare.more[kEn].push_back("word" + std::to_string(i));
  const std::string b = Explanation(bare);
  EXPECT_EQ(b.find('\n'), std::string::npos);
  EXPECT_LE(b.size(), 2 * kExplanationLine);
  EXPECT_NE(b.back(), ',');
}

}  // namespace
}  // namespace dictbuild
