#include "app/windows.h"

#include <QAction>
#include <QLineEdit>

namespace app {

Windows::Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs)
    : state_(state), messages_(messages), dialogs_(dialogs) {
  form1_ = std::make_unique<forms::Form1>(state_, messages_, dialogs_);
  logo_ = std::make_unique<forms::Logo>(
      forms::LogoHost{[this] { crewLogo().ShowCredits(); }, [this] { FocusMainWindow(); }});

  forms::Form1& f = *form1_;
  QObject::connect(f.MenuItem("Tietoja"), &QAction::triggered, logo_.get(), [this] { logo_->ShowAbout(); });
  QObject::connect(f.MenuItem("cyrchar"), &QAction::triggered, &f, [this] { cyr().ShowTable(); });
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

void Windows::FocusMainWindow() {
  form1_->show();
  form1_->raise();
  form1_->activateWindow();
  form1_->Sana(state_.ActivePanel)->setFocus();
}

}  // namespace app
