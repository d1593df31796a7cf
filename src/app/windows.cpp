// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows.h"

#include "platform/qt/own_windows.h"
#include "text/uitexts.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace app {

// The main window's side of the quick translation: its Activate tick,
// Qtimer, caption and state, the question, and the pop-up.
class Windows::GlanceHost : public glance::Host {
 public:
  // Keeps references only, so the form, the pop-up and the messages object must outlive it.
  // Windows builds the first two before it and declares them earlier, so they are destroyed later.
  GlanceHost(forms::Form1& form, forms::QlistForm& popup, platform::Messages& messages)
      : form_(form), popup_(popup), messages_(messages) {}

  bool Activated() const override { return form_.MenuItem("Activate")->isChecked(); }
  // Setting the tick from code emits toggled when the tick changes, so an untick made here also
  // reaches the connection that releases the desktop.
  void SetActivated(bool ticked) override { form_.MenuItem("Activate")->setChecked(ticked); }
  // Enabling a timer that is already running starts its interval again from the beginning.
  void SetTimerEnabled(bool enabled) override {
    if (enabled)
      form_.Qtimer()->start();
    else
      form_.Qtimer()->stop();
  }
  bool TimerEnabled() const override { return form_.Qtimer()->isActive(); }
  void SetMainCaption(const std::string& utf8) override {
    form_.setWindowTitle(QString::fromStdString(utf8));
  }
  void MinimizeMainWindow() override { form_.showMinimized(); }
  bool AskYesNo(const std::string& utf8) override { return messages_.AskYesNo(utf8, text::ui::kTitle); }
  void ShowMessage(const std::string& utf8) override { messages_.ShowMessage(utf8, text::ui::kTitle); }
  bool OwnWindowInUse() const override { return platform::OwnWindowInUse(); }
  void SetPopupLists(const glance::Candidates& lists) override { popup_.SetLists(lists.slang, lists.dlang); }
  void ShowPopup() override { popup_.ShowPopup(); }

 private:
  forms::Form1& form_;
  forms::QlistForm& popup_;
  platform::Messages& messages_;
};

// Builds what the start-up needs and connects it. The order matters: glanceHost_ is given *form1_
// and *qlistForm_, and watcher_ is given *glanceHost_. The windows made on first use are reached
// inside callbacks, so nothing here creates them.
Windows::Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs,
                 platform::Clipboard& clipboard, platform::Desktop& desktop)
    : state_(state), messages_(messages), dialogs_(dialogs), clipboard_(clipboard), desktop_(desktop) {
  form1_ = std::make_unique<forms::Form1>(state_, messages_, dialogs_, clipboard_);
  // The start-up sets up these two, so they are made now, hidden.
  quickForm_ = std::make_unique<forms::QuickForm>(state_.qtSource, state_.qtDest);
  qlistForm_ =
      std::make_unique<forms::QlistForm>(state_.qtSource, state_.qtDest, state_.CyrFontName, dialogs_);
  glanceHost_ = std::make_unique<GlanceHost>(*form1_, *qlistForm_, messages_);
  watcher_ = std::make_unique<glance::Watcher>(*glanceHost_, desktop_, clipboard_,
                                               glance::Sources{state_.dbs, state_.qtSource, state_.qtDest,
                                                               [this] { return state_.BaseFormsInUse(); }});
  // form1_ is the context object, so the connection ends with the form.
  QObject::connect(form1_->Qtimer(), &QTimer::timeout, form1_.get(), [this] { watcher_->Tick(); });
  // The row must not be negative: the cast would turn -1 into a huge index.
  qlistForm_->SetPickHandler([this](int row) { watcher_->Pick(static_cast<std::size_t>(row)); });
  qlistForm_->SetCancelHandler([this] { watcher_->Cancel(); });
  quickForm_->SetOkHandler([this] {
    qlistForm_->ApplyQuickFonts();
    FocusMainWindow();
  });
  // crewLogo() runs inside the callback, so the credits window is made when it is first asked for,
  // not here.
  logo_ = std::make_unique<forms::Logo>(
      forms::LogoHost{[this] { crewLogo().ShowCredits(); }, [this] { FocusMainWindow(); }});

  forms::Form1& f = *form1_;
  QObject::connect(f.MenuItem("Tietoja"), &QAction::triggered, logo_.get(), [this] { logo_->ShowAbout(); });
  QObject::connect(f.MenuItem("cyrchar"), &QAction::triggered, &f, [this] { cyr().ShowTable(); });
  QObject::connect(f.MenuItem("SelLang"), &QAction::triggered, &f, [this] { quickForm_->Open(); });
  f.SetActivateHandler([this] { onActivateClick(); });
  // However Glance is switched off, the desktop lets go of what it took.
  QObject::connect(f.MenuItem("Activate"), &QAction::toggled, &f, [this](bool on) {
    if (!on) desktop_.Release();
  });
  f.SetGlanceEndHandler([this] { watcher_->End(); });
  // The form gets a plain QWidget pointer to a window that Windows still owns, so it must not
  // delete it.
  f.SetLanguageDialog([this] { return static_cast<QWidget*>(&langsel()); });
  f.SetCyrFontDialog([this] { return static_cast<QWidget*>(&cyrfontdlg()); });
}

// Defined here because unique_ptr needs the complete GlanceHost to delete it, and the header only
// declares that class.
Windows::~Windows() = default;

forms::CrewLogo& Windows::crewLogo() {
  if (!crewLogo_)
    crewLogo_ = std::make_unique<forms::CrewLogo>(forms::CrewLogoHost{[this] { FocusMainWindow(); }});
  return *crewLogo_;
}

forms::Cyr& Windows::cyr() {
  if (!cyr_) {
    // The target is worked out at each call, so it follows the active panel: with ActivePanel 3 it
    // is Sana(3) and PanelPage(3).
    cyr_ = std::make_unique<forms::Cyr>(
        messages_, dialogs_,
        forms::CyrHost{[this] {
                         const int p = state_.ActivePanel;
                         return forms::CyrTarget{form1_->Sana(p), form1_->PanelPage(p)};
                       },
                       [this] { return state_.CyrFontName; }, [this] { FocusMainWindow(); }});
  }
  return *cyr_;
}

forms::Langsel& Windows::langsel() {
  if (!langsel_) {
    langsel_ = std::make_unique<forms::Langsel>(forms::Langsel::Host{[this] { return form1_->AlwaysOnTop(); },
                                                                     [this] { return form1_.get(); },
                                                                     [this] { FocusMainWindow(); }});
  }
  return *langsel_;
}

forms::CyrFontDlg& Windows::cyrfontdlg() {
  if (!cyrfontdlg_) {
    // The last two callbacks give the dialog a panel's language and apply the Cyrillic font to a
    // panel, so it needs no access to the whole State.
    cyrfontdlg_ = std::make_unique<forms::CyrFontDlg>(
        dialogs_, state_.CyrFontName,
        forms::CyrFontDlg::Host{[this] { return form1_->AlwaysOnTop(); }, [this] { return form1_.get(); },
                                [this] { FocusMainWindow(); },
                                [this](int panel) { return static_cast<int>(state_.PanelLang[panel]); },
                                [this](int panel) { form1_->ApplyCyrillicFont(panel); }});
  }
  return *cyrfontdlg_;
}

// The tick still shows the state before the click: unticked means Glance is being switched on, so
// the desktop is checked and engaged first. Either early return leaves the tick as it was and does
// not call the watcher.
void Windows::onActivateClick() {
  QAction* activate = form1_->MenuItem("Activate");
  if (!activate->isChecked()) {
    if (!desktop_.Description().empty()) std::fprintf(stderr, "%s\n", desktop_.Description().c_str());
    if (!desktop_.Supported()) {
      const std::string& why = desktop_.WhyUnsupported();
      // An empty reason falls back to the general X11 message.
      messages_.ShowMessage(why.empty() ? text::ui::kGlanceNeedsX11 : why, text::ui::kTitle);
      return;
    }
    // The desktop's own grant comes first, so the watcher's question and
    // its clearing of the clipboard go to a desktop that can type.
    if (!desktop_.Engage()) {
      messages_.ShowMessage(text::ui::kGlanceNotGranted, text::ui::kTitle);
      return;
    }
  }
  watcher_->Switch();
  // If Switch leaves the tick off after Engage succeeded, toggled does not fire, because the tick
  // never changed; this call lets go of the desktop in that case. After a real switch-off Release
  // can therefore run twice.
  if (!activate->isChecked()) desktop_.Release();
}

// Shown first, since a hidden window cannot come to the front or take the focus. ActivePanel must
// be 1..4, as it picks the word box.
void Windows::FocusMainWindow() {
  form1_->show();
  form1_->raise();
  form1_->activateWindow();
  form1_->Sana(state_.ActivePanel)->setFocus();
}

}  // namespace app
