// Text widths: strings that differ only in their digits share one measurement, yet each width is
// the one the font gives the string itself.
#include <gtest/gtest.h>

#include "CFxTextShapes.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {

double measuredAlone(const QString& text, const QString& styleFont)
{
  QTransform toTextUnits;
  const QFont font = CFxTextShapes::Instance().FontOf(styleFont, &toTextUnits);
  return QFontMetricsF(font).horizontalAdvance(text) * toTextUnits.m11();
}

} // namespace

TEST(CFxTextShapes, EachWidthIsTheStringsOwnAfterOthersWithOtherDigitsWereMeasured)
{
  CFxTextShapes& shapes = CFxTextShapes::Instance();
  // Each group's first string fills the cache for the others; the last ones have other letters.
  const QStringList texts = {
      QStringLiteral("Item 10000"), QStringLiteral("Item 98765"), QStringLiteral("Item 11111"),
      QStringLiteral("1.5"),        QStringLiteral("7.1"),        QStringLiteral("0.0"),
      QStringLiteral("W1 m2 i3"),   QStringLiteral("W9 m8 i7"),   QStringLiteral("Wi1 m2 i3"),
      QStringLiteral("١٢٣ 12"),     QStringLiteral("١٢٣ 99"),     QStringLiteral("fi 11 fl"),
  };
  for (const QString& font : {QString(), QStringLiteral("no such font.shx")})
    for (const QString& text : texts)
    {
      SCOPED_TRACE(text.toStdString());
      EXPECT_DOUBLE_EQ(shapes.Measure(text, font).width, measuredAlone(text, font));
    }
}
