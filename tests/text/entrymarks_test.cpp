// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/entrymarks.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(StripEntryMarks, Table) {
  struct Case {
    const char* in;
    const char* with_blank_rule;
    const char* without_blank_rule;
  } cases[] = {
      {"talo %", "talo", "talo"},
      {"talo -et %", "talo", "talo"},
      {"talo % extra %", "talo", "talo"},
      {"kuusi 2", "kuusi", "kuusi"},
      {"kuusi 4", "kuusi", "kuusi"},
      {"kuusi 5", "kuusi 5", "kuusi 5"},
      {"kuusi 0", "kuusi 0", "kuusi 0"},
      {"abc1", "ab", "ab"},
      {"hus -t", "hus", "hus"},
      {"flicka -n", "flicka", "flicka"},
      {"bil m", "bil", "bil"},
      {"Haus n", "Haus", "Haus"},
      {"Frau f", "Frau", "Frau"},
      {"ab cd", "ab", "ab cd"},
      {"to be", "to", "to be"},
      {"a ab cd", "a ab cd", "a ab cd"},  // the blank before the tag is not the first
      {"lapsi -en", "lapsi", "lapsi"},
      {"hus -et", "hus", "hus"},
      {"-t", "", ""},
      {"1", "", ""},
      {"x", "x", "x"},
      {"talo m n", "talo m", "talo m"},
      {"talo 2 %", "talo", "talo"},
      {" %", "", ""},
      {"", "", ""},
      {"-", "-", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripEntryMarks(c.in, BlankRule::On), c.with_blank_rule) << "«" << c.in << "» with";
    EXPECT_EQ(StripEntryMarks(c.in, BlankRule::Off), c.without_blank_rule) << "«" << c.in << "» without";
  }
}

}  // namespace
}  // namespace text
