// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the program's windows. It creates each window once (the main
// window and the About box at construction, since the start-up sets them up;
// the others on first use), keeps them for the whole run, and wires the calls
// between them: no window creates another or knows another's class.
#pragma once

#include "forms/crewlogo/crewlogo.h"
#include "forms/cyr/cyr.h"
#include "forms/cyrfont/cyrfontdlg.h"
#include "forms/langsel/langsel.h"
#include "forms/logo/logo.h"
#include "forms/pro/form1.h"
#include "forms/qlistfor/qlistform.h"
#include "forms/quickfor/quickform.h"
#include "glance/watcher.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/qt/dialogs.h"

#include <memory>

#include "state/state.h"

namespace app {

using program::State;

class Windows {
 public:
  Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs,
          platform::Clipboard& clipboard, platform::Desktop& desktop);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  forms::Form1& form1() { return *form1_; }
  const forms::Form1& form1() const { return *form1_; }
  forms::Logo& logo() { return *logo_; }
  forms::QuickForm& quickForm() { return *quickForm_; }
  forms::QlistForm& qlistForm() { return *qlistForm_; }
  glance::Watcher& watcher() { return *watcher_; }
  // Made on first use.
  forms::CrewLogo& crewLogo();
  forms::Cyr& cyr();
  forms::Langsel& langsel();
  forms::CyrFontDlg& cyrfontdlg();

  // Gives the main window the focus and shows it, as the secondary windows
  // do when they close.
  void FocusMainWindow();

 private:
  class GlanceHost;
  // The Activate command: on a session that cannot type into other
  // programs, Glance stays off with a message.
  void onActivateClick();

  State& state_;
  platform::Messages& messages_;
  platform::Dialogs& dialogs_;
  platform::Clipboard& clipboard_;
  platform::Desktop& desktop_;
  // The main window first: the secondary windows are destroyed before it.
  std::unique_ptr<forms::Form1> form1_;
  std::unique_ptr<forms::Logo> logo_;
  std::unique_ptr<forms::QuickForm> quickForm_;
  std::unique_ptr<forms::QlistForm> qlistForm_;
  std::unique_ptr<GlanceHost> glanceHost_;
  std::unique_ptr<glance::Watcher> watcher_;
  std::unique_ptr<forms::CrewLogo> crewLogo_;
  std::unique_ptr<forms::Cyr> cyr_;
  std::unique_ptr<forms::Langsel> langsel_;
  std::unique_ptr<forms::CyrFontDlg> cyrfontdlg_;
};

}  // namespace app
