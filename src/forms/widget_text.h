// SPDX-License-Identifier: GPL-3.0-or-later
// The program's 8-bit codes shown in and taken from widgets. A control shows
// its codes through the code page of its face: 1252 for ordinary faces, 1251
// once the Cyrillic face is applied to it (and 1252 again when that failed).
#pragma once

#include "text/codepage.h"

#include <QString>

#include <string>
#include <string_view>

namespace forms {

QString ToWidgetText(std::string_view codes, text::CodePage page = text::CodePage::Western1252);
// A character the code page has no code for becomes "?".
std::string FromWidgetText(const QString& text, text::CodePage page = text::CodePage::Western1252);

}  // namespace forms
