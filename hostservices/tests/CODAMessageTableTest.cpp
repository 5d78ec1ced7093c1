// The engine message table: a text for every code that has one, a clear text for the codes
// without, the fixed fill words, printf formatting with UTF-16 strings, and translations whose
// printf specifiers differ from the source text's being refused.
#include "CODAMessageTable.h"
#include "OdResult.h"

#include <QCoreApplication>
#include "OneTextTranslator.h"
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <iterator>

namespace
{
// Carries printf-style arguments to the va_list interface: formatMessage takes the address of a
// va_list, which has to be started after the last named parameter and ended in this same function.
// The arguments given must fit the specifiers of the code's text, as the compiler has nothing to
// check them against.
QString formatted(unsigned code, ...)
{
  va_list args;
  va_start(args, code);
  const QString text = CODAMessageTable::formatMessage(code, &args);
  va_end(args);
  return text;
}

} // namespace

TEST(CODAMessageTable, EveryCodeHasATextOrIsAKnownGap)
{
  // The codes without a text are these 12 and the 128 from 320 to 447, 140 in all; with 688 texts
  // that makes 828 codes, the last being 827. A text added for one of them has to change this list
  // and the count below together.
  const unsigned gaps[] = {449, 450, 486, 613, 624, 625, 626, 682, 783, 805, 825, 826};
  int withText = 0;
  for (unsigned code = 0; code < CODAMessageTable::kCodeCount; ++code)
  {
    const bool gap = (code >= 320 && code <= 447) || std::find(std::begin(gaps), std::end(gaps), code) != std::end(gaps);
    EXPECT_EQ(CODAMessageTable::hasText(code), !gap) << code;
    // A null argument pointer gives the text unformatted, so the loop can visit codes whose texts
    // hold specifiers without supplying values for them.
    const QString text = CODAMessageTable::formatMessage(code, nullptr);
    if (gap)
      EXPECT_EQ(text, QStringLiteral("Unknown message (code: %1)").arg(code));
    else
    {
      EXPECT_FALSE(text.isEmpty()) << code;
      ++withText;
    }
  }
  EXPECT_EQ(withText, 688);
  EXPECT_EQ(withText, CODAMessageTable::kTextCount);
}

// Every result code the engine can raise reaches the user as a text of its own.
TEST(CODAMessageTable, EveryEngineResultCodeHasAText)
{
  // Codes that odResultName has no name for are skipped; each named one must have a text.
  for (unsigned code = 0; code < CODAMessageTable::kCodeCount; ++code)
    if (odResultName(OdResult(code)))
      EXPECT_TRUE(CODAMessageTable::hasText(code)) << odResultName(OdResult(code));
  EXPECT_EQ(CODAMessageTable::formatMessage(eDwgNotSupported, nullptr),
            QStringLiteral("DWG files are not supported: this build reads and writes DXF only"));
}

TEST(CODAMessageTable, KnownTextsWithoutArguments)
{
  // Rows such as 455 and 827 show that without arguments the specifiers come back as they are
  // written.
  const struct { unsigned code; const char* text; } cases[] = {
    {0, "No error"},
    {48, "Can't open file"},
    {51, "No filename"},
    {273, "eGuidNoAddress"},
    {455, "%d objects checked"},
    {470, "LineStyle ByBlock has invalid name \"%ls\""},
    {472, "LineStyle ByLayer has invalid name %ls"},
    {524, "Not 1..255, ByBlock, or ByLayer"},
    {547, "Set to ByLayer"},
    {548, "Set to ByLayer"},
    {550, "Set to ByLayer"},
    {827, "Modeling operation error:\n%ls"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CODAMessageTable::formatMessage(c.code, nullptr), QString::fromUtf8(c.text)) << c.code;
  EXPECT_TRUE(CODAMessageTable::formatMessage(526, nullptr).startsWith("Not ByLayer, ByBlock, ByPen"));
}

TEST(CODAMessageTable, CodesBeyondTheTable)
{
  EXPECT_EQ(CODAMessageTable::formatMessage(828, nullptr), "Unknown message (code: 828)");
  // Arguments passed with an unknown code are ignored, and the fill text still shows the code
  // itself, not the 5.
  EXPECT_EQ(formatted(828, 5), "Unknown message (code: 828)");
  // The code is written as unsigned, so the highest value appears as 4294967295 and not as -1.
  EXPECT_EQ(CODAMessageTable::formatMessage(0xFFFFFFFFu, nullptr), "Unknown message (code: 4294967295)");
}

TEST(CODAMessageTable, FormatsWithTheEnginesArguments)
{
  EXPECT_EQ(formatted(455, 12), "12 objects checked");
  // The string must outlive the call, as only its pointer is passed. It points to UTF-16 units,
  // which %ls has to accept here although the standard printf expects wchar_t.
  const std::u16string name = u"Dimension\u00e9";
  EXPECT_EQ(formatted(827, name.c_str()), QString::fromUtf16(u"Modeling operation error:\nDimension\u00e9"));
  // %s is a wide string too.
  EXPECT_EQ(formatted(823, u"PICKBOX"), "Cannot set PICKBOX to that value.");
  // The first number comes out padded to eight upper-case hexadecimal digits.
  EXPECT_EQ(formatted(760, 0xABCu, 7), "Object at address 00000ABC has invalid size 7");
}

TEST(CODAMessageTable, TranslationIsUsedOnlyWithTheSameSpecifiers)
{
  // Each translator is removed before the next is installed, so each expectation rests on one
  // translator alone.
  OneTextTranslator good("CODASystemServices", "%d objects checked", QStringLiteral("%d Objekte geprüft"));
  QCoreApplication::installTranslator(&good);
  EXPECT_EQ(formatted(455, 3), QString::fromUtf8("3 Objekte geprüft"));
  QCoreApplication::removeTranslator(&good);

  // A translation that would read a string where the engine passes an integer.
  OneTextTranslator bad("CODASystemServices", "%d objects checked", QStringLiteral("%ls Objekte geprüft"));
  QCoreApplication::installTranslator(&bad);
  // Used with %ls, the integer 3 would be read as a string pointer; the source text is formatted
  // instead.
  EXPECT_EQ(formatted(455, 3), "3 objects checked");
  QCoreApplication::removeTranslator(&bad);

  // Rows kept untranslated ignore the translator.
  OneTextTranslator untranslated("CODASystemServices", "eGuidNoAddress", QStringLiteral("anders"));
  QCoreApplication::installTranslator(&untranslated);
  EXPECT_EQ(CODAMessageTable::formatMessage(273, nullptr), "eGuidNoAddress");
  QCoreApplication::removeTranslator(&untranslated);
}

TEST(CODAMessageTable, Specifiers)
{
  // The specifiers are joined in their order with flags and width kept, and the literal %% is left
  // out.
  EXPECT_EQ(CODAMessageTable::specifiers("a %ls b %08X %% %d %#x %g"), "%ls%08X%d%#x%g");
  // Qt's place markers count too, so a translation that loses or swaps one no longer compares
  // equal.
  EXPECT_EQ(CODAMessageTable::specifiers("Qt marker %1 and %2 here"), "%1%2");
}
