// SPDX-License-Identifier: GPL-3.0-or-later
// The program's word order: case folded by the code page's pairs, headword
// first, then the homonym digit, then the whole text.
#include "text/wordorder.h"

#include "text/codepage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace text {
namespace {

std::string We(std::string_view utf8) {
  return Utf8ToCodes(utf8, CodePage::Western1252);
}
std::string Ru(std::string_view utf8) {
  return Utf8ToCodes(utf8, CodePage::Cyrillic1251);
}

int Sign(int c) {
  return (c > 0) - (c < 0);
}

TEST(WordOrder, PairsInBothCodePages) {
  struct Case {
    std::string a, b;
    CodePage page;
    int order;  // -1: a first, 0: equal, 1: b first
  } cases[] = {
      {"apfel", "Apfel m", CodePage::Western1252, -1},  // the typed word seeks the entry
      {"Apfel", "apfel", CodePage::Western1252, 0},
      {"kuusi 1", "kuusi 2", CodePage::Western1252, -1},
      {"kuusi 2", "kuusi-", CodePage::Western1252, -1},  // homonyms before longer headwords
      {"kuusi-", "kuusikko", CodePage::Western1252, -1},
      {"kuusi", "kuusi 1", CodePage::Western1252, -1},
      // The digit decides before the marks: the row numbered 1 is the first.
      {"komma 1", "komma -t 2", CodePage::Western1252, -1},
      {"Zeit f 1", "Zeit 2", CodePage::Western1252, -1},
      {"hus -et 2", "hus 3", CodePage::Western1252, -1},
      {"talo 2 %", "talo 1", CodePage::Western1252, 1},
      {"Apfel m 1", "Apfel m 1", CodePage::Western1252, 0},
      {"Haus n", "Haus mit Garten", CodePage::Western1252, -1},  // headword tier
      {"Haus mit Garten", "hausen", CodePage::Western1252, -1},
      {We("Öl n"), We("öl"), CodePage::Western1252, 1},
      {We("Österrike"), We("österrike"), CodePage::Western1252, 0},
      {We("Åland"), We("åland"), CodePage::Western1252, 0},
      {We("ŠKODA"), We("škoda"), CodePage::Western1252, 0},
      {"talo %", "talo", CodePage::Western1252, 1},
      {"Baum m", "Bauer", CodePage::Western1252, 1},
      {Ru("Африка"), Ru("африка"), CodePage::Cyrillic1251, 0},
      {Ru("Чай"), Ru("чай"), CodePage::Cyrillic1251, 0},  // Ч/ч pair only in 1251
      {Ru("Ёлка"), Ru("ёлка"), CodePage::Cyrillic1251, 0},
      {Ru("Яблоко"), Ru("яблоко"), CodePage::Cyrillic1251, 0},
      {Ru("азия"), Ru("Африка"), CodePage::Cyrillic1251, -1},
      {"", "a", CodePage::Western1252, -1},
      {"", "", CodePage::Cyrillic1251, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareWords(c.a, c.b, c.page)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareWords(c.b, c.a, c.page)), -c.order) << c.b << " / " << c.a;
  }
  // Without the Cyrillic pairs Ч (D7) and ч (F7) are different letters.
  EXPECT_NE(CompareWords(Ru("Чай"), Ru("чай"), CodePage::Western1252), 0);
}

TEST(WordOrder, CasePairsOfEachPage) {
  struct Case {
    std::string upper, lower;
    CodePage page;
  } cases[] = {
      {"A", "a", CodePage::Western1252},          {We("Ä"), We("ä"), CodePage::Western1252},
      {We("Õ"), We("õ"), CodePage::Western1252},  {We("Ÿ"), We("ÿ"), CodePage::Western1252},
      {We("Œ"), We("œ"), CodePage::Western1252},  {Ru("Ч"), Ru("ч"), CodePage::Cyrillic1251},
      {Ru("Ё"), Ru("ё"), CodePage::Cyrillic1251}, {Ru("Я"), Ru("я"), CodePage::Cyrillic1251},
      {Ru("Ґ"), Ru("ґ"), CodePage::Cyrillic1251}, {Ru("Ї"), Ru("ї"), CodePage::Cyrillic1251},
      {Ru("Ў"), Ru("ў"), CodePage::Cyrillic1251}, {"Z", "z", CodePage::Cyrillic1251},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToLower(c.upper, c.page), c.lower) << c.upper;
    EXPECT_EQ(ToUpper(c.lower, c.page), c.upper) << c.lower;
  }
  // Codes without a pair stay as they are: ß, the multiplication sign, and
  // in 1251 the 1252 letters' codes that are no letters there.
  for (const std::string& same : {We("ß"), We("×"), We("÷"), std::string("1")})
    EXPECT_EQ(ToLower(same), same);
  EXPECT_EQ(ToLower(Ru("№"), CodePage::Cyrillic1251), Ru("№"));
  // Every pair is one to one.
  for (CodePage page : {CodePage::Western1252, CodePage::Cyrillic1251})
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      const std::uint8_t low = ToLowerCode(code, page);
      if (low != code) {
        EXPECT_EQ(ToUpperCode(low, page), code) << c;
      }
    }
}

// Words with capitals, marks, homonym digits, blanks and Cyrillic, as the
// dictionary has them.
std::vector<std::string> Sample(std::mt19937& rng, int n) {
  const std::vector<std::string> stems = {"talo",  "Talo",     "kuusi",   "Haus",    "haus",
                                          "Apfel", We("äiti"), We("Öl"),  "a",       "",
                                          "ab",    "-",        Ru("дом"), Ru("Дом"), "Kneipe"};
  const std::vector<std::string> tails = {"",     " 1", " 2",          " 5",  " m", " n",  " f", " -en",
                                          " -et", "-t", " mit Garten", "kko", " %", " xy", "-"};
  std::vector<std::string> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i)
    out.push_back(stems[rng() % stems.size()] + tails[rng() % tails.size()] + tails[rng() % tails.size()]);
  return out;
}

TEST(WordOrder, IsATotalOrder) {
  std::mt19937 rng(7);
  std::vector<std::string> words = Sample(rng, 400);
  for (CodePage page : {CodePage::Western1252, CodePage::Cyrillic1251}) {
    auto less = [page](const std::string& a, const std::string& b) { return CompareWords(a, b, page) < 0; };
    std::vector<std::string> once = words, twice = words;
    std::shuffle(twice.begin(), twice.end(), rng);
    std::stable_sort(once.begin(), once.end(), less);
    std::stable_sort(twice.begin(), twice.end(), less);
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(CompareWords(once[i], twice[i], page), 0) << i;
    // Transitive on every triple of a smaller sample.
    for (std::size_t i = 0; i < 60; ++i)
      for (std::size_t j = 0; j < 60; ++j)
        for (std::size_t k = 0; k < 60; ++k) {
          const int ij = Sign(CompareWords(words[i], words[j], page));
          const int jk = Sign(CompareWords(words[j], words[k], page));
          if (ij <= 0 && jk <= 0) {
            ASSERT_LE(CompareWords(words[i], words[k], page), 0)
                << words[i] << "|" << words[j] << "|" << words[k];
          }
        }
  }
}

}  // namespace
}  // namespace text
