// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "data/dictionary.h"
#include "data/explanation_edit.h"
#include "data/schema.h"
#include "platform/files.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "text/uitexts.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace app {

using program::kPanelCount;
using program::State;
namespace {

std::int16_t InRange(std::int16_t value, int low, int high, std::int16_t fallback) {
  return value >= low && value <= high ? value : fallback;
}

constexpr int kFirstIconInterval = 5000;

// The "SHARE" box for a file that could not be locked, else the "Error" box
// with the folder and the engine's number.
void TellDictionaryFailure(const data::Dictionaries& d, platform::Messages& messages) {
  if (d.shareMissing) {
    messages.ShowMessage(text::ui::kShareMissing, text::ui::kShareCaption);
    return;
  }
  messages.ShowMessage(std::string(text::ui::kOpenFailed) + " " +
                           platform::WorkingFolderPath(data::kDictionaryFile) + ". (" +
                           std::to_string(d.lastError) + ")\n" + text::ui::kContactSupport,
                       text::ui::kErrorCaption);
}

// Explanations left in the recovery file when the program was last left:
// offered back into SELITYs.MDB, or, without it, where they are.
void OfferRecoveredExplanations(State& state, platform::Messages& messages) {
  using Kind = data::RecoveredExplanations::Kind;
  const data::RecoveredExplanations found = data::FindRecoveredExplanations(state.dbs.selitys != nullptr);
  switch (found.kind) {
    case Kind::None:
      return;
    case Kind::Stranded:
      messages.ShowMessage(text::ui::kRecoveryWhere + found.path + ".", text::ui::kTitle);
      return;
    case Kind::Offered:
      if (!messages.AskYesNo(text::ui::kRecoveryOffer + found.path + text::ui::kRecoveryOfferEnd,
                             text::ui::kTitle))
        return;
      if (!data::RestoreRecoveredExplanations(*state.dbs.selitys, found))
        messages.ShowMessage(text::ui::kRecoveryKept + found.path + ".", text::ui::kTitle);
      return;
  }
}

}  // namespace

void ApplySettingsValues(State& state, const settings::Settings& v) {
  const std::int16_t languages[] = {v.Language1, v.Language2, v.Language3, v.Language4};
  using namespace settings;
  for (int i = 1; i <= kPanelCount; ++i)
    state.PanelLang[i] = InRange(languages[i - 1], kMinLanguage, kMaxLanguage, static_cast<std::int16_t>(i));
  state.CyrFontName = v.CyrFontName;
  state.ListLength = InRange(v.ListLength, kMinListLength, kMaxListLength, kDefaultListLength);
  state.qtSource = InRange(v.qtSource, kMinLanguage, kMaxLanguage, kDefaultQtSource);
  state.qtDest = InRange(v.qtDest, kMinLanguage, kMaxLanguage, kDefaultQtDest);
  state.OnTop = v.OnTop;
  state.BaseForms = v.BaseForms;
}

settings::Settings SettingsValues(const State& state) {
  settings::Settings v;
  v.CyrFontName = state.CyrFontName;
  v.Language1 = state.PanelLang[1];
  v.Language2 = state.PanelLang[2];
  v.Language3 = state.PanelLang[3];
  v.Language4 = state.PanelLang[4];
  v.ListLength = state.ListLength;
  v.qtSource = state.qtSource;
  v.qtDest = state.qtDest;
  v.OnTop = state.OnTop == settings::kOnTop ? settings::kOnTop : 0;
  v.BaseForms = state.BaseForms;
  return v;
}

StartResult RunStartup(State& state, Windows& windows, platform::Messages& messages,
                       platform::SingleInstance& instance) {
  forms::Form1& form = windows.form1();
  // 1. One copy per user.
  if (!instance.TryAcquire()) {
    messages.ShowMessage(text::ui::kAlreadyRunning, text::ui::kTitle);
    return StartResult::AlreadyRunning;
  }

  // 2. The panels' designed languages.
  for (int i = 1; i <= kPanelCount; ++i) state.PanelLang[i] = static_cast<std::int16_t>(i);
  state.ActivePanel = 1;

  // 3. and 4. The settings, applied.
  const settings::Settings read = settings::ReadSettings();
  State designed;
  ApplySettingsValues(designed, read);
  state.CyrFontName = designed.CyrFontName;
  state.ListLength = designed.ListLength;
  state.qtSource = designed.qtSource;
  state.qtDest = designed.qtDest;
  state.OnTop = designed.OnTop;
  state.BaseForms = designed.BaseForms;
  if (state.OnTop == settings::kOnTop) form.SetAlwaysOnTop(true);
  for (int i = 1; i <= kPanelCount; ++i) {
    const std::int16_t n = designed.PanelLang[i];
    if (n != i) {
      form.SetFlagPicture(i, n);
      state.PanelLang[i] = n;
    }
  }
  // Russian panels in the Cyrillic face, with the message once per panel
  // when it is not installed.
  for (int i = 1; i <= kPanelCount; ++i)
    if (state.PanelLang[i] == text::kRussian) form.ApplyCyrillicFont(i);
  // The Glance pair, selected as a click would, and the pop-up's fonts.
  windows.quickForm().SelectSource(state.qtSource - 1);
  windows.quickForm().SelectDest(state.qtDest - 1);
  windows.qlistForm().ApplyQuickFonts();

  // 5. The Swedish captions.
  form.SetMenuCaptions();
  windows.quickForm().SetCaptions();

  // 6. Placed from the designed size, so that it sits a little up and to the
  // left of the centre once it has its real size.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 640, 480);
  const int left =
      static_cast<int>(std::lround(platform::PixelsToTwipsX(s.width()) / 2.0 - forms::kDesignWidth / 2.0));
  const int top =
      static_cast<int>(std::lround(platform::PixelsToTwipsY(s.height()) / 2.0 - forms::kDesignHeight / 2.0));
  platform::SetOuterGeometry(&form, left, top, forms::kStartWidth, forms::kDesignHeight);

  // 7. The icon timer.
  form.Timer1()->setInterval(kFirstIconInterval);
  form.Timer1()->start();
  state.iconPhase = false;

  // 8. Empty panels.
  for (int i = 1; i <= kPanelCount; ++i) {
    form.Sana(i)->clear();
    form.Lista(i)->clear();
  }

  // 9. The word dictionary, or the end.
  if (!data::OpenDictionary(state.dbs)) {
    TellDictionaryFailure(state.dbs, messages);
    return StartResult::NoDictionary;
  }
  form.setWindowTitle(QString::fromUtf8(text::ui::kTitlePro));
  windows.logo().SetDictionaryOpened();

  // 10. The explanations, if they open; they decide the window's height.
  const bool explanations = data::OpenExplanations(state.dbs);
  OfferRecoveredExplanations(state, messages);
  form.SetExplanationsAvailable(explanations);
  platform::SetOuterGeometry(
      &form, left, top, forms::kStartWidth,
      explanations ? forms::kHeightWithExplanations : forms::kHeightWithoutExplanations);

  // 11. Shown; the activation puts the focus into Sana(1).
  form.showNormal();
  return StartResult::Running;
}

void WriteProgramSettings(const State& state) {
  settings::WriteSettings(SettingsValues(state));
}

void ConnectShutdown(State& state, forms::Form1& form, const std::function<void(int)>& end) {
  form.SetFrameCloseHandler([&state, end] {
    WriteProgramSettings(state);
    end(0);
  });
  form.SetExitHandler([end] { end(0); });
}

}  // namespace app
