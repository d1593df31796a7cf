// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide state of a run, in one place. One object lives from the
// start-up to the end of the process; the main window and the start-up
// sequence receive it by reference (tests make their own).
//
// Panels are numbered 1 to 4 (lookup::PerPanel): element 0 is unused.
#pragma once

#include "data/dictionary.h"
#include "lookup/lookup.h"
#include "settings/settings.h"

#include <array>
#include <cstdint>
#include <string>

#include "baseforms/baseforms.h"

namespace program {

using lookup::kPanelCount;

struct State {
  // Language number (1..6) of each panel 1..4.
  lookup::PanelLanguages PanelLang{0, 1, 2, 3, 4};
  // The panel whose word box last received the input focus.
  std::int16_t ActivePanel = 1;
  // The entry whose translations and explanation are shown; 0 for none.
  std::int32_t CurrentEntryId = 0;

  // Settings values, named after their keys in GLOSSA.INI. The panel
  // languages travel through Language1..4 only while reading and writing.
  std::string CyrFontName = settings::kDefaultCyrFontName;
  std::int16_t ListLength = settings::kDefaultListLength;
  std::int16_t qtSource = settings::kDefaultQtSource;
  std::int16_t qtDest = settings::kDefaultQtDest;
  std::int16_t OnTop = settings::kDefaultOnTop;
  std::int16_t BaseForms = settings::kDefaultBaseForms;

  // The base forms of words that are no entries; loads nothing until asked.
  // Used only while BaseForms is not 0; none (no base forms) when not set.
  baseforms::Finder* baseForms = nullptr;
  baseforms::Finder* BaseFormsInUse() const { return BaseForms != 0 ? baseForms : nullptr; }

  // Which of the two icons the main window shows next.
  bool iconPhase = false;

  // DictDb with kaikki and omat; ExplDb with selitys when it opened.
  data::Dictionaries dbs;
};

}  // namespace program
