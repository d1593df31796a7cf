// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Swedish like the rest of the program: the standard
// buttons of message boxes and dialogs, and the right-click menus of the text
// boxes. The catalogue comes from Debian's qt6-translations-l10n; without it
// those texts stay in English.
#pragma once

class QObject;

namespace platform {

// Installs the Swedish catalogue on the application. False when it was not
// found.
bool InstallSwedishQtTexts(QObject* application);

}  // namespace platform
