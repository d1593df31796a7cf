// The program-wide state of a run, in one place. One object lives from the
// start-up to the end of the process; the main window and the start-up
// sequence receive it by reference (tests make their own).
//
// Panel-indexed arrays keep element 0 unused so that panel i is element i.
#pragma once

#include "data/dictionary.h"

#include <array>
#include <cstdint>
#include <string>

namespace app {

inline constexpr int kPanelCount = 4;

struct State {
  // Language number (1..6) of each panel 1..4.
  std::array<std::int16_t, kPanelCount + 1> PanelLang{0, 1, 2, 3, 4};
  // The panel whose word box last received the input focus.
  std::int16_t ActivePanel = 1;
  // The entry whose translations and explanation are shown; 0 for none.
  std::int32_t CurrentEntryId = 0;

  // Settings values, named after their keys in GLOSSA.INI. The panel
  // languages travel through Language1..4 only while reading and writing.
  std::string CyrFontName = "Zarya";
  std::int16_t ListLength = 10;
  std::int16_t qtSource = 1;
  std::int16_t qtDest = 2;
  std::int16_t OnTop = 0;

  // Which of the two icons the main window shows next.
  bool iconPhase = false;

  // DictDb with kaikki and omat; ExplDb with selitys when it opened.
  data::Dictionaries dbs;
};

}  // namespace app
