#include "OdGiTextStyle.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

bool OdTrueTypeFont::hasCharacter(char32_t character) const
{
  // Without a GUI application the font system is not there to ask.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  std::call_once(m_found, [this] {
    QFont font(family());
    font.setBold(m_descriptor.isBold());
    font.setItalic(m_descriptor.isItalic());
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont face = QRawFont::fromFont(font);
    // A face of another family is what the font system substitutes: not this font.
    if (face.isValid() && face.familyName().compare(family(), Qt::CaseInsensitive) == 0)
      m_face = face;
  });
  return m_face.isValid() && m_face.supportsCharacter(uint(character));
}
