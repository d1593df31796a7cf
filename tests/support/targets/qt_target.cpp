// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt program for the tests that type into other programs: one line edit,
// whose text is written to the file named on the command line whenever it
// changes (replaced whole, so a reader never sees half a text).
//   polyglotta_qt_target FILE [TITLE [retake]]
// With "retake" it behaves like the office programs that take the
// clipboard back with their last selection whenever they are focused again.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  QLineEdit field;
  field.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("qt target"));
  field.resize(320, 40);
  const auto save = [&path](const QString& text) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(text.toUtf8());
      file.commit();
    }
  };
  QObject::connect(&field, &QLineEdit::textChanged, save);
  save(QString());

  // What Ctrl+C copied last, taken back a little after each activation,
  // when the keys that follow it have given Qt a server time later than
  // the clear that took the clipboard away.
  QString lastCopy;
  if (argc > 3 && std::strcmp(argv[3], "retake") == 0) {
    QObject::connect(&field, &QLineEdit::selectionChanged, [&] {
      if (field.hasSelectedText()) lastCopy = field.selectedText();
    });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, [&](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) return;
      QTimer::singleShot(100, [&] {
        if (!lastCopy.isEmpty()) QGuiApplication::clipboard()->setText(lastCopy);
      });
    });
  }
  field.show();
  return app.exec();
}
