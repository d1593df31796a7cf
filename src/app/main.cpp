// SPDX-License-Identifier: GPL-3.0-or-later
// The program: one main window over the dictionary of the current directory.
#include "app/startup.h"
#include "platform/qt/clipboard_handover.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/make_desktop.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/swedish.h"
#include "platform/session_env.h"

#include <QApplication>

#include "baseforms/baseforms.h"

namespace {

// A clipboard manager saves a word in a few milliseconds.
constexpr int kClipboardHandoverMs = 50;

// The run, from the start-up to the end of the event loop; its windows,
// timers and databases are gone when it returns.
int Run(platform::SingleInstance& instance) {
  program::State state;
  baseforms::BaseForms baseForms;  // each language's analyser is loaded on its first use
  state.baseForms = &baseForms;
  platform::QtMessages messages;
  platform::QtDialogs dialogs;
  // Wayland or X11 as the session offers, else a desktop that says it cannot type.
  const platform::DesktopSession session = platform::MakeDesktopSession();
  app::Windows windows(state, messages, dialogs, *session.clipboard, *session.desktop);
  forms::Form1& form = windows.form1();

  switch (app::RunStartup(state, windows, messages, instance)) {
    case app::StartResult::Running:
      break;
    case app::StartResult::AlreadyRunning:
      return 0;
    case app::StartResult::NoDictionary:
      return 1;
  }
  messages.SetParent(&form);
  app::ConnectShutdown(state, form, [](int code) { QCoreApplication::exit(code); });
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before Qt reads them: a runtime folder, and no bus started on the display.
  platform::PrepareSessionEnvironment();
  // The menu stays in the window, where the layout in twips puts it; and the
  // toolkit does not ask the session bus for a menu service of the desktop.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication application(argc, argv);
  platform::InstallSwedishQtTexts(&application);
  platform::SingleInstance instance("polyglotta");
  const int code = Run(instance);
  // A word the user copied goes to the desktop's clipboard manager, if one
  // runs and answers in time; the toolkit's own handover would wait longer.
  platform::HandOverClipboard(kClipboardHandoverMs);
  return code;
}
