// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Swedish: standard buttons and the text boxes' menus.
#include "platform/qt/swedish.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Installs Qt's Swedish translation on the running application, then reads button captions and
// edit-menu texts back through it.
TEST(SwedishQtTexts, StandardButtonsAndEditMenusAreSwedish) {
  // The catalog is looked up in Qt's own translations directory; a machine without it skips here
  // instead of failing the ASSERT below.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qt_sv.qm"))
    GTEST_SKIP() << "qt6-translations-l10n is not installed";
  ASSERT_TRUE(platform::InstallSwedishQtTexts(QCoreApplication::instance()));
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                       QDialogButtonBox::No);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Avbryt");
  EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "&Ja");
  EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), "&Nej");
  // Context and source text must both match Qt's, since translate() returns the source text when
  // it finds nothing.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), "Klistra &in");
  EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), "&Kopiera");
}

}  // namespace
