// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widget_text.h"

#include <cstdint>

namespace forms {

QString ToWidgetText(std::string_view codes, text::CodePage page) {
  QString s;
  s.reserve(static_cast<qsizetype>(codes.size()));
  // Both code tables map every code into the Basic Multilingual Plane.
  for (char c : codes)
    s.append(QChar(static_cast<char16_t>(text::CodeToUnicode(static_cast<std::uint8_t>(c), page))));
  return s;
}

std::string FromWidgetText(const QString& text, text::CodePage page) {
  const QByteArray utf8 = text.toUtf8();
  return text::Utf8ToCodes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), page);
}

}  // namespace forms
