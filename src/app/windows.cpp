#include "app/windows.h"

#include <QAction>
#include <QLineEdit>

namespace app {

Windows::Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs,
                 platform::Clipboard& clipboard)
    : state_(state), messages_(messages), dialogs_(dialogs), clipboard_(clipboard) {
  form1_ = std::make_unique<forms::Form1>(state_, messages_, dialogs_, clipboard_);
  logo_ = std::make_unique<forms::Logo>(
      forms::LogoHost{[this] { crewLogo().ShowCredits(); }, [this] { FocusMainWindow(); }});

  forms::Form1& f = *form1_;
  QObject::connect(f.MenuItem("Tietoja"), &QAction::triggered, logo_.get(), [this] { logo_->ShowAbout(); });
  QObject::connect(f.MenuItem("cyrchar"), &QAction::triggered, &f, [this] { cyr().ShowTable(); });
  f.SetLanguageDialog([this] { return static_cast<QWidget*>(&langsel()); });
  f.SetCyrFontDialog([this] { return static_cast<QWidget*>(&cyrfontdlg()); });
}

Windows::~Windows() = default;

forms::CrewLogo& Windows::crewLogo() {
  if (!crewLogo_)
    crewLogo_ = std::make_unique<forms::CrewLogo>(forms::CrewLogoHost{[this] { FocusMainWindow(); }});
  return *crewLogo_;
}

forms::Cyr& Windows::cyr() {
  if (!cyr_) {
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
    langsel_ = std::make_unique<forms::Langsel>(
        forms::Langsel::Host{[this] { return form1_->MenuItem("always")->isChecked(); },
                             [this] { return form1_.get(); }, [this] { FocusMainWindow(); }});
  }
  return *langsel_;
}

forms::CyrFontDlg& Windows::cyrfontdlg() {
  if (!cyrfontdlg_) {
    cyrfontdlg_ = std::make_unique<forms::CyrFontDlg>(
        dialogs_, state_.CyrFontName,
        forms::CyrFontDlg::Host{[this] { return form1_->MenuItem("always")->isChecked(); },
                                [this] { return form1_.get(); }, [this] { FocusMainWindow(); },
                                [this](int panel) { return static_cast<int>(state_.PanelLang[panel]); },
                                [this](int panel) { form1_->ApplyCyrillicFont(panel); }});
  }
  return *cyrfontdlg_;
}

void Windows::FocusMainWindow() {
  form1_->show();
  form1_->raise();
  form1_->activateWindow();
  form1_->Sana(state_.ActivePanel)->setFocus();
}

}  // namespace app
