// SPDX-License-Identifier: GPL-3.0-or-later
#include "estonian.h"

#include <gtest/gtest.h>

namespace dictbuild {
namespace {

TEST(EstonianSources, PairsKeepTheirSenseAndPartOfSpeechAndInflectedPanlexWordsGo) {
  EstonianSources s;
  AddWiktionaryPairs(
      "# et\tpos\tsense\ten\n"
      "kool\tnoun\t1\tschool\r\n"
      "tahtma\tverb\t2\twish\n"
      "A\tcharacter\t1\tA\n"
      "broken line\n",
      s);
  ASSERT_EQ(s.wiktionary.size(), 2u);
  EXPECT_EQ(s.wiktionary[0].pos, "n");
  EXPECT_EQ(s.wiktionary[1].pos, "v");
  EXPECT_EQ(s.wiktionary[1].sense, 2);
  EXPECT_EQ(s.wiktionary[1].en, "wish");
  // "koolid" is a form of kool; "kool" itself, a headword, is no inflected form.
  const auto inflected =
      InflectedForms("# form\tlemma\nkoolid\tkool\nkool\tkool\ntulud\ttulu\n", {"koolid", "kool", "maja"}, s);
  EXPECT_EQ(inflected, std::vector<std::string>{"koolid"});
  AddPanlexPairs(
      "# et\tfi\tlists\nkoolid\tkoulut\tet-fi.train\nkool\tkoulu\tet-fi.train,fi-et.test\n"
      "maja\ttalo\tfi-et.train\n",
      inflected, s);
  ASSERT_EQ(s.panlex.size(), 2u);
  EXPECT_TRUE(s.panlex[0].et_fi && s.panlex[0].fi_et);
  EXPECT_FALSE(s.panlex[1].et_fi);
  EXPECT_TRUE(s.panlex[1].fi_et);
}

TEST(EstonianSources, AMissingFileIsAnErrorNamingIt) {
  EstonianSources s;
  std::string error;
  EXPECT_FALSE(ReadEstonianSources("no-such-folder", "no-such-folder", s, error));
  EXPECT_NE(error.find("no-such-folder/wikt-et-en.pairs.tsv"), std::string::npos) << error;
}

}  // namespace
}  // namespace dictbuild
