/*
 * Pins down how the engine's strings behave: conversion from and to other encodings, comparison,
 * searching, editing, printf-like formatting and code pages. Most checks build a string from a
 * literal, apply one call and compare the result, while the editing test carries one string
 * through a chain of steps, so each step there depends on those before it. Code page ids link the
 * 8-bit string class, the character mapper and the big font table. That table is static state, so
 * its test clears it before and after use.
 */
#include <gtest/gtest.h>
#include "OdAnsiString.h"
#include "OdCharMapper.h"
#include "OdError.h"
#include "OdString.h"

namespace {
OdString S(const char16_t* s) { return OdString(s); }
}

TEST(OdStringTest, ConvertsToAndFromQtAndCStrings)
{
  const QString q = QStringLiteral("Zeichnung-Ω-図面");
  OdString s(q);
  EXPECT_EQ(s.qstr(), q);
  // Lengths count UTF-16 units, as QString::size does, not bytes or UTF-8 length.
  EXPECT_EQ(s.getLength(), q.size());
  EXPECT_EQ(OdString(s.c_str()), s);
  EXPECT_EQ(s.c_str()[s.getLength()], u'\0');
  EXPECT_EQ(OdString(L"Zeichnung-Ω-図面"), s);  // 32-bit wide C string
  EXPECT_EQ(OdString("Zeichnung-Ω-図面"), s);   // 8-bit text as UTF-8
  EXPECT_EQ(s.toStdWString(), std::wstring(L"Zeichnung-Ω-図面"));
  EXPECT_TRUE(OdString().isEmpty());
  // The cast picks the OdChar overload; a bare nullptr would not say which of the pointer
  // constructors is meant.
  EXPECT_TRUE(OdString(static_cast<const OdChar*>(nullptr)).isEmpty());
}

TEST(OdStringTest, ComparesWithAndWithoutCase)
{
  // The results are compared as exact values, so compare must return -1, 0 or 1 and not just any
  // number of the right sign. Case-sensitive order follows the code units: 'l' (0x6C) is above 'L'
  // (0x4C), giving 1, while 'Ä' (0xC4) is below 'ä' (0xE4), giving -1.
  struct Case { const char16_t* a; const char16_t* b; int cmp; int icmp; };
  const Case cases[] = {
    { u"LINE", u"LINE", 0, 0 },
    { u"line", u"LINE", 1, 0 },
    { u"Line", u"Linetype", -1, -1 },
    { u"ÄRGER", u"ärger", -1, 0 },
    { u"", u"a", -1, -1 },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(c.a).compare(c.b), c.cmp) << QString::fromUtf16(c.a).toStdString();
    EXPECT_EQ(S(c.a).iCompare(c.b), c.icmp) << QString::fromUtf16(c.a).toStdString();
  }
}

TEST(OdStringTest, FindsAndExtracts)
{
  const OdString s(u"Layer Ω 0 Ω end");
  EXPECT_EQ(s.find(u'Ω'), 6);
  EXPECT_EQ(s.find(u'Ω', 7), 10);
  EXPECT_EQ(s.reverseFind(u'Ω'), 10);
  EXPECT_EQ(s.find(u"end"), 12);
  EXPECT_EQ(s.find(u"nope"), -1);
  EXPECT_EQ(s.find(u'x', 100), -1);
  // The argument is a set of characters, not a substring: '0' is at 8 and 'Ω' at 6, so the earlier
  // position wins whatever the order in the set.
  EXPECT_EQ(s.findOneOf(OdString(u"0Ω")), 6);
  EXPECT_EQ(s.left(5), S(u"Layer"));
  EXPECT_EQ(s.right(3), S(u"end"));
  EXPECT_EQ(s.mid(6, 1), S(u"Ω"));
  EXPECT_EQ(s.mid(12), S(u"end"));
  // counts beyond the text are clamped, negative ones give nothing
  EXPECT_EQ(s.left(100), s);
  EXPECT_EQ(s.right(-1), OdString());
  EXPECT_EQ(s.mid(100), OdString());
  // A negative start uses up part of the count: positions -2 to 1 are asked for, and 0 and 1
  // exist, giving "La". Moving the start to 0 first would give "Laye".
  EXPECT_EQ(s.mid(-2, 4), S(u"La"));
  EXPECT_EQ(s.getAt(0), u'L');
  // The index equal to the length is refused here, although c_str() has its terminating zero
  // there.
  EXPECT_THROW(s.getAt(s.getLength()), OdError_InvalidIndex);
}

TEST(OdStringTest, EditsInPlace)
{
  OdString s(u"  \tгрань Ab  \n");
  s.trimLeft();
  EXPECT_EQ(s, S(u"грань Ab  \n"));
  s.trimRight();
  EXPECT_EQ(s, S(u"грань Ab"));
  s.makeUpper();
  EXPECT_EQ(s, S(u"ГРАНЬ AB"));
  s.makeLower();
  EXPECT_EQ(s, S(u"грань ab"));
  EXPECT_EQ(s.replace(u"ab", u"xyz"), 1);
  EXPECT_EQ(s, S(u"грань xyz"));
  EXPECT_EQ(s.replace(u'z', u'Z'), 1);
  EXPECT_EQ(s.remove(u' '), 1);
  EXPECT_EQ(s, S(u"граньxyZ"));
  EXPECT_EQ(s.replace(OdString(), S(u"q")), 0); // an empty pattern replaces nothing
  OdString t(u"__a__");
  // The trims can be chained because they hand back the string they changed.
  t.trimLeft(u'_').trimRight(u'_');
  EXPECT_EQ(t, S(u"a"));
  t.insert(0, S(u"<"));
  // A position past the end appends instead of failing.
  t.insert(100, u'>');
  EXPECT_EQ(t, S(u"<a>"));
}

TEST(OdStringTest, FormatsWithTheEngineWideConventions)
{
  const OdString name(u"Ebene-α");
  struct Case { OdString got; const char16_t* expected; };
  // Star arguments come before their value: 4, 7 gives "   7" and 3, 8 with a minus gives "8  ". A
  // precision on a string cuts it, so %.2ls keeps "ab". An unknown conversion such as %q is copied
  // through as it stands, and a null string prints as "(null)".
  const Case cases[] = {
    { OdString().format(u"%ls=%d", name.c_str(), 42), u"Ebene-α=42" },
    { OdString().format(u"[%s]", name.c_str()), u"[Ebene-α]" },              // %s is wide here
    { OdString().format(u"[%hs]", "narrow"), u"[narrow]" },                   // %hs is 8-bit
    { OdString().format(u"%S|%c", "n", int(u'Ж')), u"n|Ж" },
    { OdString().format(u"%08X %#x %g", 0xBEEFu, 255u, 1.5), u"0000BEEF 0xff 1.5" },
    { OdString().format(u"%.3f%%", 2.0), u"2.000%" },
    { OdString().format(u"%I64d", (long long)(1) << 40), u"1099511627776" },
    { OdString().format(u"%-5ls|", OdString(u"ab").c_str()), u"ab   |" },
    { OdString::formatted(u"%d/%d", 1, 2), u"1/2" },
    { OdString().format(u"<%ls>", static_cast<const OdChar*>(nullptr)), u"<(null)>" },
    { OdString().format(u"%*d|%-*d|", 4, 7, 3, 8), u"   7|8  |" },
    { OdString().format(u"%.2ls", OdString(u"abcdef").c_str()), u"ab" },
    { OdString().format(u"%5.1f|%e", 3.14159, 1000.0), u"  3.1|1.000000e+03" },
    { OdString().format(u"%lu %hd %x", 4000000000ul, short(-3), 255u), u"4000000000 -3 ff" },
    { OdString().format(u"100%% %q"), u"100% %q" },
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, S(c.expected)) << c.got.toUtf8().constData();
}

TEST(OdStringTest, AnsiTextInCodePages)
{
  // "図面" in Shift-JIS
  const char sjis[] = "\x90\x7d\x96\xca";
  const OdString fromSjis(sjis, CP_ANSI_932);
  EXPECT_EQ(fromSjis, S(u"図面"));
  const OdAnsiString back(fromSjis, CP_ANSI_932);
  EXPECT_EQ(back.bytes(), QByteArray(sjis));
  // No code page is passed, so the text comes out right only if the 8-bit string still knows the
  // one it was made with.
  EXPECT_EQ(OdString(back), fromSjis);

  // The hex escape ends before 'r' because that is no hex digit; a following letter from a to f
  // would be swallowed into it.
  const OdString latin("\xC4rger", CP_ANSI_1252);
  EXPECT_EQ(latin, S(u"Ärger"));
  EXPECT_EQ(OdAnsiString(S(u"Ärger"), CP_ANSI_1252).bytes(), QByteArray("\xC4rger"));

  OdAnsiString f;
  f.format("%s-%03d", "A", 7);
  EXPECT_STREQ(f.c_str(), "A-007");
}

TEST(OdStringTest, CodePageTables)
{
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(932), CP_ANSI_932);
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(936), CP_ANSI_936);
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(949), CP_ANSI_949);
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(950), CP_ANSI_950);
  // The numbers themselves are pinned, so an entry inserted earlier in the enumeration fails here.
  EXPECT_EQ(int(CP_ANSI_932), 38);
  EXPECT_EQ(int(CP_ANSI_950), 41);
  OdCodePageId id = CP_UNDEFINED;
  // This overload reports an unknown code page through its result, where the one-argument form
  // returns the id itself.
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(12345, id), eCodepageNotFound);

  for (int i = 1; i <= 43; ++i) {
    OdString desc;
    ASSERT_EQ(OdCharMapper::codepageIdToDesc(OdCodePageId(i), desc), eOk) << i;
    // Reset on each pass, so an id left from the previous pass cannot satisfy the check. Two ids
    // sharing a description would also fail, as the name could lead back to just one of them.
    OdCodePageId back = CP_UNDEFINED;
    ASSERT_EQ(OdCharMapper::codepageDescToId(desc, back), eOk) << i;
    EXPECT_EQ(int(back), i);
  }
  EXPECT_EQ(OdCharMapper::codepageDescToId(S(u"ansi_1252"), id), eOk);
  EXPECT_EQ(id, CP_ANSI_1252);
  EXPECT_EQ(OdCharMapper::codepageDescToId(S(u"KLINGON"), id), eCodepageNotFound);
}

TEST(OdStringTest, BigFontsKeepTheirCodePages)
{
  // Fonts registered elsewhere in the process would otherwise be seen here. The checks below are
  // non-fatal, so a failed one still reaches the clearing at the end.
  OdCharMapper::clearBigFonts();
  EXPECT_EQ(OdCharMapper::addBigFontWithCodepage(S(u"kanji-j1.shx"), CP_ANSI_932), eOk);
  EXPECT_EQ(OdCharMapper::addBigFontWithCodepage(S(u"chineset.shx"), CP_ANSI_950), eOk);
  OdCodePageId cp = CP_UNDEFINED;
  // The lookup ignores both the folder and the case of the file name.
  EXPECT_EQ(OdCharMapper::getCodepageByBigFont(S(u"/fonts/KANJI-J1.SHX"), cp), eOk);
  EXPECT_EQ(cp, CP_ANSI_932);
  EXPECT_EQ(OdCharMapper::getCodepageByBigFont(S(u"txt.shx"), cp), eKeyNotFound);
  OdCharMapper::clearBigFonts();
}

TEST(OdStringTest, RealsAsText)
{
  // The digits after 6.2831 are 85, so four decimals round up to 6.2832.
  EXPECT_EQ(odDToStr(6.283185307179586, 'f', 4), OdString(u"6.2832"));
  EXPECT_EQ(odDToStr(0.5), OdString(u"0.5"));
}
