/*
 * Turns a colour into text by testing its kind in turn, with the colour index as the last resort.
 */
#include "OdDbUnitsFormatter.h"

#include <QString>

OdString OdDbUnitsFormatter::formatColor(const OdCmColor& color)
{
  if (color.isByLayer())
    return OdString(u"BYLAYER");
  if (color.isByBlock())
    return OdString(u"BYBLOCK");
  if (color.isByColor()) {
    // With either name empty, the colour goes out as RGB.
    if (!color.bookName().qstr().isEmpty() && !color.colorName().qstr().isEmpty())
      return OdString(color.bookName().qstr() + QLatin1Char('$') + color.colorName().qstr());
    return OdString(QStringLiteral("RGB:%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
  }
  return OdString(QString::number(color.colorIndex()));
}
