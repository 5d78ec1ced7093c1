#include "OdGiTextStyle.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

bool OdTrueTypeFont::hasCharacter(char32_t character) const
{
  // Without a GUI application the font system is not there to ask.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  QFont font(family());
  font.setBold(m_descriptor.isBold());
  font.setItalic(m_descriptor.isItalic());
  font.setStyleStrategy(QFont::NoFontMerging);
  const QRawFont raw = QRawFont::fromFont(font);
  return raw.isValid() && raw.familyName().compare(family(), Qt::CaseInsensitive) == 0 && raw.supportsCharacter(uint(character));
}
