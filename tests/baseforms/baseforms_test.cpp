// SPDX-License-Identifier: GPL-3.0-or-later
// Every backend on real Debian data: a table of words with the base form
// expected first, the traps where a stemmer's first guess changes the
// meaning, and a backend whose data is missing.
#include "baseforms/baseforms.h"

#include "text/codepage.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using baseforms::BaseForm;
using baseforms::Origin;

// Words of the tests are written in UTF-8; the module takes and gives codes.
std::vector<BaseForm> Of(baseforms::Finder& f, int language, const std::string& utf8) {
  const text::CodePage page = text::PageOfLanguage(language);
  std::vector<BaseForm> out = f.Of(language, text::Utf8ToCodes(utf8, page));
  for (BaseForm& b : out) b.word = text::CodesToUtf8(b.word, page);
  return out;
}

std::string Words(const std::vector<BaseForm>& forms) {
  std::string s;
  for (const BaseForm& b : forms)
    s += (s.empty() ? "" : " ") + b.word + "(" + std::string(OriginName(b.origin)) + ")";
  return s;
}

struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the rows read
  int language;
  const char* word;
  const char* first;  // expected first base form; "" for none
  Origin origin;
  const char* notAmong = "";  // a wrong base form that must not be offered
};

class BaseFormsTest : public ::testing::Test {
 protected:
  static baseforms::BaseForms& Finder() {
    static baseforms::BaseForms finder;
    return finder;
  }
};

TEST_F(BaseFormsTest, FirstBaseFormOfEachBackend) {
  const Case cases[] = {
      // Finnish: Voikko, a participle's verb after the participle itself.
      {1, "talossa", "talo", Origin::Voikko},
      {1, "taloissa", "talo", Origin::Voikko},
      {1, "on", "olla", Origin::Voikko},
      {1, "kirjoitettu", "kirjoittaa", Origin::Voikko},
      {1, "sanakirjassa", "sanakirja", Origin::Voikko},
      {1, "annat", "antaa", Origin::Voikko, "anna"},  // not the name Anna
      // A derived verb's participle gives that verb, not the one it is built on.
      {1, "määriteltynä", "määritelty", Origin::Voikko, "määrittää"},
      // English: the irregular table before morphy (is -> i, has -> ha).
      {2, "is", "be", Origin::Irregular, "i"},
      {2, "has", "have", Origin::Irregular, "ha"},
      {2, "houses", "house", Origin::Morphy},
      {2, "running", "run", Origin::Morphy},
      {2, "geese", "goose", Origin::Morphy},
      {2, "bigger", "big", Origin::Morphy},
      // Swedish: är is no form of ära, finns none of fin.
      {3, "är", "vara", Origin::Irregular, "ära"},
      {3, "finns", "finnas", Origin::Irregular, "fin"},
      {3, "huset", "hus", Origin::Hunspell},
      {3, "bilarna", "bil", Origin::Hunspell},
      {3, "använder", "använda", Origin::Hunspell},
      // A compound the stemmer cuts to its first part: the last part, as a hint.
      {3, "buffertstorlek", "storlek", Origin::CompoundPart, "buffert"},
      {3, "värdepar", "par", Origin::CompoundPart, "värde"},
      {3, "programmen", "program", Origin::Hunspell, "men"},  // an ending, no last part
      // German: the prefix the stemmer dropped comes back; the stem that
      // keeps the word's beginning comes first.
      {4, "ungültiger", "ungültig", Origin::Hunspell, "gültig"},
      {4, "verwendet", "verwenden", Origin::Hunspell},
      {4, "häuser", "haus", Origin::Hunspell},
      {4, "dateien", "datei", Origin::Hunspell},
      {4, "ging", "gehen", Origin::Irregular},
      {4, "zum", "zu", Origin::Irregular},
      // A noun's plural before a verb's form.
      {4, "punkte", "punkt", Origin::Hunspell},
      // Estonian: the forms table.
      {5, "majas", "maja", Origin::FormsTable},
      {5, "olid", "olema", Origin::FormsTable},
      // Russian.
      {6, "файлов", "файл", Origin::Hunspell},
      {6, "работает", "работать", Origin::Hunspell},
      {6, "была", "быть", Origin::Irregular},
  };
  for (const Case& c : cases) {
    const std::vector<BaseForm> got = Of(Finder(), c.language, c.word);
    ASSERT_FALSE(got.empty()) << c.word;
    EXPECT_EQ(got[0].word, c.first) << c.word << ": " << Words(got);
    EXPECT_EQ(got[0].origin, c.origin) << c.word << ": " << Words(got);
    for (const BaseForm& b : got) EXPECT_NE(b.word, c.notAmong) << c.word << ": " << Words(got);
  }
}

TEST_F(BaseFormsTest, SeveralReadingsAndCompoundParts) {
  // Näytä is a form of both näkyä and näyttää.
  const std::vector<BaseForm> naytta = Of(Finder(), 1, "näytä");
  ASSERT_GE(naytta.size(), 2u) << Words(naytta);
  EXPECT_EQ(naytta[0].word, "näkyä");
  EXPECT_EQ(naytta[1].word, "näyttää");
  // teed: tee and tegema.
  const std::vector<BaseForm> teed = Of(Finder(), 5, "teed");
  EXPECT_EQ(Words(teed), "tee(forms table) tegema(forms table)");
  // Of several lemmas, the one that keeps more of the form comes first.
  EXPECT_EQ(Of(Finder(), 5, "keele").front().word, "keel");
  EXPECT_EQ(Of(Finder(), 5, "sellele").front().word, "see");
  // A compound's last part comes after the whole word's base form, marked.
  const std::vector<BaseForm> compound = Of(Finder(), 1, "sanakirjassa");
  ASSERT_EQ(compound.size(), 2u) << Words(compound);
  EXPECT_EQ(compound[1], (BaseForm{"kirja", Origin::CompoundPart}));
  // A derived last part keeps its ending (viisaus, not viisas).
  const std::vector<BaseForm> derived = Of(Finder(), 1, "elämänviisaudet");
  ASSERT_EQ(derived.size(), 2u) << Words(derived);
  EXPECT_EQ(derived[1], (BaseForm{"viisaus", Origin::CompoundPart}));
  EXPECT_FALSE(baseforms::Reliable(Origin::CompoundPart));
  EXPECT_FALSE(baseforms::Reliable(Origin::Hunspell));
  EXPECT_TRUE(baseforms::Reliable(Origin::Voikko));
}

TEST_F(BaseFormsTest, NothingForBaseFormsUnknownWordsAndBadInput) {
  EXPECT_EQ(Words(Of(Finder(), 1, "talo")), "");   // already a base form
  EXPECT_EQ(Words(Of(Finder(), 2, "xqzzv")), "");  // no word
  EXPECT_EQ(Words(Of(Finder(), 2, "as")), "");     // not "a"
  EXPECT_EQ(Words(Of(Finder(), 5, "kuid")), "");   // "but", not kuu
  // A derived word is never cut to the word it is derived from.
  EXPECT_EQ(Words(Of(Finder(), 4, "meldungen")).find("melden"), std::string::npos);
  EXPECT_EQ(Words(Of(Finder(), 4, "erkennbare")).find("erkennen"), std::string::npos);
  EXPECT_EQ(Words(Of(Finder(), 3, "alfabetiska")).find("alfabet("), std::string::npos);
  EXPECT_EQ(Words(Of(Finder(), 3, "meddelandes")).find("meddela("), std::string::npos);
  EXPECT_EQ(Words(Of(Finder(), 3, "filerna")).find("fila("), std::string::npos);  // a noun's plural
  EXPECT_EQ(Words(Of(Finder(), 0, "talossa")), "");                               // no such language
  EXPECT_EQ(Words(Of(Finder(), 7, "talossa")), "");
  EXPECT_EQ(Words(Of(Finder(), 3, "")), "");
  // Bytes that are no UTF-8 in the analyser's eyes must not crash it.
  EXPECT_NO_FATAL_FAILURE(Finder().Of(6, std::string("\x81\x98\xff", 3)));
}

TEST(BaseFormsMissingData, LanguageWithoutDataHasNoBaseFormsToldOnce) {
  baseforms::DataPaths paths;
  paths.hunspellDirectory = "/nonexistent";
  paths.wordnetDirectory = "/nonexistent";
  paths.voikkoLibrary = "libvoikko-not-there.so";
  std::ostringstream notes;
  baseforms::BaseForms finder(paths, notes);
  EXPECT_TRUE(Of(finder, 3, "huset").empty());
  EXPECT_TRUE(Of(finder, 3, "bilarna").empty());
  EXPECT_TRUE(Of(finder, 3, "är").empty());  // not even the irregular table
  EXPECT_TRUE(Of(finder, 2, "houses").empty());
  EXPECT_TRUE(Of(finder, 1, "talossa").empty());
  const std::string told = notes.str();
  EXPECT_EQ(told.find("Swedish"), told.rfind("Swedish")) << told;
  EXPECT_NE(told.find("/nonexistent/sv_SE.dic is missing"), std::string::npos) << told;
  EXPECT_NE(told.find("English"), std::string::npos) << told;
  EXPECT_NE(told.find("Finnish"), std::string::npos) << told;
  // Estonian needs nothing outside the program.
  EXPECT_EQ(Words(Of(finder, 5, "majas")), "maja(forms table)");
}

}  // namespace
