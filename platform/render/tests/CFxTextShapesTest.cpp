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

// Kept texts hold their style's font name as a number: each name keeps its number, whichever
// string object carries it and whatever was asked between, and gives it back.
TEST(CFxTextShapes, AFontNameKeepsItsNumberAndGivesItBack)
{
  CFxTextShapes& shapes = CFxTextShapes::Instance();
  EXPECT_EQ(shapes.FamilyNumber(QString()), 0u);
  EXPECT_EQ(shapes.FamilyName(0), QString());
  const QString names[] = { QStringLiteral("romans.shx"), QStringLiteral("DejaVu Serif.ttf"), QStringLiteral("ROMANS.SHX"),
                            QStringLiteral("txt") };
  std::vector<std::uint32_t> numbers;
  for (const QString& name : names)
    numbers.push_back(shapes.FamilyNumber(name));
  for (std::size_t i = 0; i < numbers.size(); ++i)
  {
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_NE(numbers[i], 0u);
    EXPECT_EQ(shapes.FamilyName(numbers[i]), names[i]);
    // A copy with its own characters, asked for right after another name.
    shapes.FamilyNumber(names[(i + 1) % numbers.size()]);
    EXPECT_EQ(shapes.FamilyNumber(QString(names[i].constData(), names[i].size())), numbers[i]);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(numbers[j], numbers[i]);
  }
  EXPECT_EQ(shapes.FamilyName(0xFFFFFFFFu), QString()) << "an unknown number";
}
