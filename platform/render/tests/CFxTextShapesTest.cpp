// Text widths: strings that differ only in their digits share one measurement, yet each width is
// the one the font gives the string itself.
#include <gtest/gtest.h>

#include "CFxTextShapes.h"

#include <QFontMetricsF>
#include <QStringList>

#include <thread>
#include <vector>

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

// The threads that lay out a view measure at the same time: fonts and strings seen for the first
// time by several threads at once, and strings measured already, give each thread the widths the
// font gives them.
TEST(CFxTextShapes, ThreadsMeasuringAtOnceGetTheWidthsOfOneThread)
{
  CFxTextShapes& shapes = CFxTextShapes::Instance();
  const QStringList fonts = { QStringLiteral("DejaVu Sans Mono.ttf"), QStringLiteral("missing at first.shx"), QString() };
  QStringList texts;
  for (int i = 0; i < 200; ++i)
    texts << QStringLiteral("Part %1").arg(i * 7919) << QStringLiteral("W%1i").arg(i) << QString(i % 13 + 1, QLatin1Char('m'));
  constexpr int kThreads = 6;
  std::vector<std::vector<double>> widths(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread in an order of its own, so that first sights meet look-ups.
      for (int k = 0; k < fonts.size() * texts.size(); ++k)
      {
        const int n = (k + t * 97) % int(fonts.size() * texts.size());
        widths[t].push_back(shapes.Measure(texts[n % texts.size()], fonts[n / texts.size()]).width);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < int(widths[t].size()); ++k)
    {
      const int n = (k + t * 97) % int(fonts.size() * texts.size());
      const QString& text = texts[n % texts.size()];
      const QString& font = fonts[n / texts.size()];
      ASSERT_DOUBLE_EQ(widths[t][k], measuredAlone(text, font)) << t << " " << text.toStdString() << " " << font.toStdString();
    }
}

// A string far longer than any view shows (a text of a damaged or hostile file) is measured and
// outlined in its first characters: laying out all of it took gigabytes.
TEST(CFxTextShapes, AnEndlessStringIsShapedInItsFirstCharactersOnly)
{
  CFxTextShapes& shapes = CFxTextShapes::Instance();
  const QString endless(1000000, QLatin1Char('W'));
  const QString shown = endless.left(CFxTextShapes::kMaxShownCharacters);
  EXPECT_EQ(CFxTextShapes::Shown(endless), shown);
  EXPECT_DOUBLE_EQ(shapes.Measure(endless, QString()).width, shapes.Measure(shown, QString()).width);
  EXPECT_EQ(shapes.Outline(endless, QString()).elementCount(), shapes.Outline(shown, QString()).elementCount());
  // A text of ordinary length is shaped whole.
  EXPECT_EQ(CFxTextShapes::Shown(QStringLiteral("Item 17")), QStringLiteral("Item 17"));
}
