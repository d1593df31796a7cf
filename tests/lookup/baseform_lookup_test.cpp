// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup's base-form step on a real PRO.MDB, with base forms from a
// table: only base forms that are entries count, the first of them is looked
// up, the typed word stays in its box.
#include "data/database.h"
#include "lookup/baseform_step.h"
#include "lookup/lookup.h"
#include "text/codepage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/dictionary_files.h"
#include "support/fake_finder.h"

namespace lookup {
namespace {

using baseforms::BaseForm;
using baseforms::Origin;
using fixture::Entry;

std::string We(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Western1252);
}

const std::vector<Entry> kDictionary = {
    {1, {"talo", "house", "hus", "Haus", "maja", "-"}},
    {2, {"talo 2", "firm", "firma", "Firma", "firma", "-"}},
    {3, {"kirja", "book", "bok", "Buch", "raamat", "-"}},
    {4, {"olla", "be", "vara", "sein", "olema", "-"}},
};
const std::vector<Entry> kOwn = {
    {1001, {We("mökki"), "cottage", "stuga", We("Hütte"), "suvila", "-"}},
};

class BaseFormLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_.path() / "PRO.MDB").string();
    ASSERT_NO_THROW(fixture::MakeDictionary(path_, kDictionary, kOwn));
    int error = 0;
    db_ = data::Database::Open(path_, data::OpenMode::SharedReadWrite, error);
    ASSERT_TRUE(db_) << error;
    kaikki_ = db_->OpenTable("kaikki");
    omat_ = db_->OpenTable("omat");
  }

  LookupResult Look(const std::string& typed, baseforms::Finder* finder) {
    return LookUpWithBaseForms(*kaikki_, *omat_, {0, 1, 2, 3, 4}, 1, typed, 10, finder);
  }

  fixture::TempDir dir_;
  std::string path_;
  std::unique_ptr<data::Database> db_;
  std::unique_ptr<data::Table> kaikki_, omat_;
  fixture::FakeFinder finder_{{
      {{1, "talossa"}, {{"talossa", Origin::Voikko}, {"talo", Origin::Voikko}}},
      {{1, We("mökissä")}, {{We("mökki"), Origin::Voikko}}},
      {{1, "kirjat"}, {{"kirjo", Origin::Hunspell}, {"kirja", Origin::Voikko}}},
      {{1, "sanakirjassa"}, {{"sanakirja", Origin::Voikko}, {"kirja", Origin::CompoundPart}}},
      {{1, "talo"}, {{"tal", Origin::Voikko}}},
      {{1, "xyz"}, {{"xy", Origin::Voikko}}},
  }};
};

TEST_F(BaseFormLookup, NoExactMatchGoesOnWithTheFirstBaseFormThatIsAnEntry) {
  const LookupResult r = Look("Talossa", &finder_);
  ASSERT_TRUE(r.baseForm.has_value());
  EXPECT_EQ(r.baseForm->typed, "talossa");
  EXPECT_EQ(r.baseForm->used, (BaseForm{"talo", Origin::Voikko}));
  EXPECT_TRUE(r.exactMatch);
  EXPECT_EQ(r.currentEntryId, 1);
  EXPECT_EQ(r.wordBoxes[1], "talossa");
  EXPECT_EQ(r.wordBoxes[2], "house");
  EXPECT_EQ(r.wordBoxes[4], "Haus");
  ASSERT_FALSE(r.rows.empty());
  EXPECT_EQ(r.rows[0].panels[1], "talo");
}

TEST_F(BaseFormLookup, OnlyEntriesCountOwnWordsIncluded) {
  // kirjo is no entry: kirja, second, is used.
  const LookupResult kirjat = Look("kirjat", &finder_);
  ASSERT_TRUE(kirjat.baseForm.has_value());
  EXPECT_EQ(kirjat.baseForm->used.word, "kirja");
  EXPECT_EQ(kirjat.baseForm->entries.size(), 1u);
  // An own word is an entry too.
  const LookupResult mokki = Look(We("mökissä"), &finder_);
  ASSERT_TRUE(mokki.baseForm.has_value());
  EXPECT_EQ(mokki.wordBoxes[2], "cottage %");
  // A compound's last part is used, and says so.
  const LookupResult compound = Look("sanakirjassa", &finder_);
  ASSERT_TRUE(compound.baseForm.has_value());
  EXPECT_EQ(compound.baseForm->used, (BaseForm{"kirja", Origin::CompoundPart}));
}

TEST_F(BaseFormLookup, ThePlainLookupWhenExactWithoutFinderOrWithoutEntryBaseForm) {
  const LookupResult plain = LookUpWord(*kaikki_, *omat_, {0, 1, 2, 3, 4}, 1, "talossa", 10);
  // Off: exactly the plain lookup, and nobody is asked.
  const LookupResult off = Look("talossa", nullptr);
  EXPECT_FALSE(off.baseForm.has_value());
  EXPECT_FALSE(off.exactMatch);
  EXPECT_EQ(off.wordBoxes, plain.wordBoxes);
  EXPECT_EQ(off.rows.size(), plain.rows.size());
  // An exact match asks no finder.
  const int before = finder_.asked;
  const LookupResult exact = Look("talo", &finder_);
  EXPECT_EQ(finder_.asked, before);
  EXPECT_FALSE(exact.baseForm.has_value());
  EXPECT_EQ(exact.currentEntryId, 1);
  // Base forms that are no entries leave the plain lookup's result.
  const LookupResult missing = Look("xyz", &finder_);
  EXPECT_FALSE(missing.baseForm.has_value());
  EXPECT_FALSE(missing.exactMatch);
  EXPECT_EQ(missing.wordBoxes[2], "?");
}

TEST_F(BaseFormLookup, IsEntryTakesHomonymsAndMarksAndNotNearWords) {
  EXPECT_TRUE(IsEntry(kaikki_.get(), omat_.get(), 1, "talo"));
  EXPECT_TRUE(IsEntry(kaikki_.get(), omat_.get(), 2, "firm"));
  EXPECT_FALSE(IsEntry(kaikki_.get(), omat_.get(), 1, "tal"));
  EXPECT_FALSE(IsEntry(kaikki_.get(), omat_.get(), 1, "zzz"));
  EXPECT_FALSE(IsEntry(nullptr, nullptr, 1, "talo"));
  EXPECT_FALSE(IsEntry(kaikki_.get(), omat_.get(), 9, "talo"));
}

}  // namespace
}  // namespace lookup
