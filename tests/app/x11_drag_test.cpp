// SPDX-License-Identifier: GPL-3.0-or-later
// A flag dragged with the mouse from the language dialog onto the main
// window's panel 3, on a real X server with openbox, driven by xdotool.
#include "app/windows.h"
#include "forms/pictures.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_desktop.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/recording_messages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/dictionary_files.h"
#include "support/mouse_drag.h"
#include "support/x11_session.h"

namespace {

// Runs the main window and language dialog in this process while a separate xdotool process moves
// the real pointer between them. A word is looked up first, so the drop has a result to refresh.
// The drop must then set the panel's language in the shared state, swap its flag picture, hide the
// dialog and repeat the lookup.
TEST(MainWindowX11, AFlagDraggedFromTheLanguageDialogOntoPanelThreeChangesItsLanguage) {
  SKIP_WITHOUT_X11();
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  fixture::TempCurrentDir dir;
  fixture::MakeDictionary(dir.File("PRO.MDB"), {{1, {"talo", "house", "hus", "Haus n", "maja", "-"}}}, {});
  program::State state;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  platform::FakeDesktop desktop;
  ASSERT_TRUE(data::OpenDictionary(state.dbs));
  app::Windows windows(state, messages, dialogs, clipboard, desktop);
  forms::Form1& form = windows.form1();
  form.move(300, 250);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Sana(1)->setText("talo");
  form.LookUpWord(1);

  form.MenuItem("lang")->trigger();
  forms::Langsel& dialog = windows.langsel();
  // windowHandle() is null until the native window exists, so it is tested before isExposed().
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
  QTest::qWait(300);
  // Screen coordinates are taken only after the wait, since a window that moved later would make
  // them stale. Index 3 in the dialog stands for language 4.
  const QPoint from = dialog.selflag(3)->mapToGlobal(QPoint(20, 14));  // the German flag
  const QPoint to = form.Flag(3)->mapToGlobal(form.Flag(3)->rect().center());
  QProcess xdotool;
  // start() returns at once; the drag needs this process's event loop, which the qWaitFor below
  // keeps running.
  xdotool.start("xdotool", x11test::MouseDragArgs(from, to));
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.PanelLang[3] == 4; }, 10000)) << "no drop arrived";
  xdotool.waitForFinished(5000);
  EXPECT_EQ(form.Flag(3)->pixmap().toImage(), forms::FlagPicture(4).toImage());
  EXPECT_EQ(form.Flag(3)->frameShape(), QFrame::NoFrame);
  EXPECT_FALSE(dialog.isVisible());
  // Looked up again: panel 3 now shows the German word.
  EXPECT_EQ(form.Sana(3)->text(), "Haus n");
}

}  // namespace
