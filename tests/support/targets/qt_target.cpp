// A Qt program for the tests that type into other programs: one line edit,
// whose text is written to the file named on the command line whenever it
// changes (replaced whole, so a reader never sees half a text).
//   polyglotta_qt_target FILE [TITLE]
#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>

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
  field.show();
  return app.exec();
}
