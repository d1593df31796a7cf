// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/swedish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace platform {
namespace {

// The Swedish catalogue Debian ships with Qt 6 still files some texts under
// their Qt 5 contexts: the standard buttons under QDialogButtonBox (Qt 6
// asks QPlatformTheme) and the text edit's menu under QTextControl (Qt 6
// asks QWidgetTextControl). Asked under the new context, this looks under
// the old one too.
class SwedishQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    QString t = QTranslator::translate(context, sourceText, disambiguation, n);
    if (!t.isEmpty() || !context) return t;
    if (std::strcmp(context, "QPlatformTheme") == 0) {
      t = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
      if (t.isEmpty()) t = QTranslator::translate("QMessageBox", sourceText, disambiguation, n);
    } else if (std::strcmp(context, "QWidgetTextControl") == 0) {
      t = QTranslator::translate("QTextControl", sourceText, disambiguation, n);
    }
    return t;
  }
};

}  // namespace

bool InstallSwedishQtTexts(QObject* application) {
  auto* texts = new SwedishQtTexts(application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!texts->load(QStringLiteral("qt_sv"), folder) && !texts->load(QStringLiteral("qtbase_sv"), folder)) {
    delete texts;
    return false;
  }
  return QCoreApplication::installTranslator(texts);
}

}  // namespace platform
