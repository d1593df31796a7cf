// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a bare Qt window of the main
// window's size with a menu bar, four line edits and four lists, and nothing
// else (no database, no settings).
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  for (const char* title : {"&Edit", "&Quick"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
    menu->addAction(QStringLiteral("&One"));
    menu->addAction(QStringLiteral("&Two"));
  }
  window.menuBar()->addAction(QStringLiteral("&Languages"));
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  for (int i = 0; i < 4; ++i) {
    const int x = 24 + (i % 2) * 240, y = 48 + (i / 2) * 136;
    auto* edit = new QLineEdit(client);
    edit->setGeometry(x, y, 225, 19);
    auto* list = new QListWidget(client);
    list->setGeometry(x, y + 24, 225, 72);
  }
  window.resize(516, 398);
  window.show();
  return application.exec();
}
