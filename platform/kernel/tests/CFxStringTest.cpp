/*
 * Checks how CFxString converts, compares, cuts, splits and formats text. Typically a test builds
 * a string from a literal or a QString, runs one operation and compares the result with another
 * string, so the later tests lean on the constructors and the equality that the first one checks.
 * Narrow literals with letters outside ASCII are read as UTF-8, which means this source must be
 * compiled with UTF-8 literals. The UTF-16 formatting cases go through a small variadic helper,
 * and the tests share no state.
 */
#include <gtest/gtest.h>

#include "CFxString.h"
#include "OdString.h"

#include <cstdarg>

namespace {

// Turns a variadic call into the va_list that vformat takes. The compiler cannot check the
// arguments against f, so each caller must pass exactly the types that the conversions read.
CFxString fmt16(const char16_t* f, ...)
{
  va_list ap;
  va_start(ap, f);
  CFxString s;
  s.vformat(f, ap);
  va_end(ap);
  return s;
}

} // namespace

TEST(CFxString, ConvertsBetweenQStringWideAndUtf16)
{
  const QString text = QString::fromUtf8("Größe 直線 \xF0\x9F\x98\x80"); // includes a surrogate pair
  CFxString s(text);
  EXPECT_EQ(s.toQString(), text);
  EXPECT_EQ(CFxString(s.toWString()).toQString(), text);
  EXPECT_EQ(CFxString(s.c_str()).toQString(), text);
  EXPECT_EQ(CFxString(L"Größe 直線 \U0001F600").toQString(), text);
  // Length counts UTF-16 units, not characters: the text has ten characters, but the emoji takes
  // two units, so both sides are 11.
  EXPECT_EQ(s.getLength(), text.size());
  EXPECT_TRUE(CFxString().isEmpty());
  // An empty string must still hand out a readable terminator; a null pointer here would be
  // dereferenced.
  EXPECT_EQ(CFxString().c_str()[0], u'\0');
  // The cast picks the UTF-16 constructor, since a bare nullptr could match more than one pointer
  // type.
  EXPECT_TRUE(CFxString(static_cast<const char16_t*>(nullptr)).isEmpty());
  // Mixed with QString without a cast.
  EXPECT_TRUE(s == text);
  EXPECT_TRUE(text == s);
  EXPECT_FALSE(s != text);
  EXPECT_EQ((s + QString("!")).toQString(), text + "!");
  EXPECT_EQ((QString("!") + s).toQString(), "!" + text);
}

TEST(CFxString, EightBitConversionsUseTheGivenCodePage)
{
  // Each row is checked in both directions, bytes to text and text to bytes. Code page 0 is
  // expected to act as UTF-8, like 65001: C3 A9 gives é.
  struct Case { unsigned cp; QByteArray bytes; QString text; };
  const Case cases[] = {
    {1252, QByteArray("caf\xE9 \x80"), QString::fromUtf8("café €")},
    {1251, QByteArray("\xCF\xF0\xE8"), QString::fromUtf8("При")},
    {932, QByteArray("\x93\xFA\x96\x7B"), QString::fromUtf8("日本")},
    {0, QByteArray("caf\xC3\xA9"), QString::fromUtf8("café")},
    {65001, QByteArray("\xE7\x9B\xB4"), QString::fromUtf8("直")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    ASSERT_TRUE(CFxString::isCodePageSupported(c.cp));
    EXPECT_EQ(CFxString::from_ansi_str(c.bytes.constData(), c.cp).toQString(), c.text);
    EXPECT_EQ(CFxString(c.text).ansi_str(c.cp), c.bytes);
  }
  // Characters the code page cannot hold become "?" and do not end the text.
  EXPECT_EQ(CFxString(QString::fromUtf8("a直b")).ansi_str(1252), QByteArray("a?b"));
  EXPECT_FALSE(CFxString::isCodePageSupported(12345));
  // An unknown code page does not lose plain ASCII text, even though isCodePageSupported rejects
  // it.
  EXPECT_EQ(CFxString("abc").ansi_str(12345), QByteArray("abc"));
  EXPECT_TRUE(CFxString::from_ansi_str(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(CFxString, ComparesWithAndWithoutCase)
{
  // The sign is that of the case-sensitive compare: "NoLogo" sorts before "nologo" because N
  // (0x4E) is below n (0x6E), and "ab" sorts before "abc" as its prefix.
  struct Case { const char* a; const char* b; bool equalNoCase; int sign; };
  const Case cases[] = {
    {"NoLogo", "nologo", true, -1},
    {"abc", "abc", true, 0},
    {"Straße", "STRASSE", false, 1},  // case folding is per character, no expansion
    {"ÄÖÜ", "äöü", true, -1},
    {"Привет", "пРИВЕТ", true, -1},
    {"ab", "abc", false, -1},
    {"", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    CFxString a(c.a), b(c.b);
    EXPECT_EQ(a.equalNoCase(b), c.equalNoCase);
    int r = a.compare(b);
    // Reduces the result to -1, 0 or 1, so compare may return any magnitude.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    if (c.equalNoCase)
      EXPECT_EQ(a.compareNoCase(b), 0);
    else
      EXPECT_NE(a.compareNoCase(b), 0);
  }
  EXPECT_EQ(CFxString("LAYER").compareA("LAYER"), 0);
  EXPECT_NE(CFxString("layer").compareA("LAYER"), 0);
}

TEST(CFxString, PiecesAndSearch)
{
  CFxString s("INTELLIZOOM PAN");
  EXPECT_EQ(s.find("PAN"), 12);
  EXPECT_EQ(s.find("ZOOM"), 7);
  EXPECT_EQ(s.find("zoom"), -1);
  EXPECT_EQ(s.findNoCase("zoom"), 7);
  EXPECT_EQ(s.find(u'Z'), 7);
  // The word starts at 12, so a search from 13 misses it; a start past the end also gives -1
  // rather than failing.
  EXPECT_EQ(s.find("PAN", 13), -1);
  EXPECT_EQ(s.find("X", 99), -1);
  EXPECT_EQ(s.reverseFind(u'O'), 9);
  EXPECT_EQ(s.left(4), CFxString("INTE"));
  EXPECT_EQ(s.left(99), s);
  EXPECT_EQ(s.left(-1), CFxString());
  EXPECT_EQ(s.right(3), CFxString("PAN"));
  EXPECT_EQ(s.mid(12), CFxString("PAN"));
  EXPECT_EQ(s.mid(7, 4), CFxString("ZOOM"));
  EXPECT_EQ(s.mid(99), CFxString());
  // A negative start uses up part of the count: positions -2 to 1 are asked for, and only 0 and 1
  // exist, which leaves "IN".
  EXPECT_EQ(s.mid(-2, 4), CFxString("IN"));
}

TEST(CFxString, TrimCaseReplace)
{
  CFxString s(" \t path/to// \n");
  s.trim();
  EXPECT_EQ(s, CFxString("path/to//"));
  // The argument is a set of characters, not a suffix. Both trailing slashes go, and trimming
  // stops at the "o", so the inner slash stays.
  s.trimRight(CFxString("/\\"));
  EXPECT_EQ(s, CFxString("path/to"));
  CFxString u("straße über");
  u.makeUpper();
  // Upper-casing may lengthen the text, as ß becomes SS (11 units grow to 12), unlike the
  // per-character folding used in comparisons.
  EXPECT_EQ(u.toQString(), QString::fromUtf8("STRASSE ÜBER"));
  EXPECT_EQ(CFxString("ÄBC").toLower().toQString(), QString::fromUtf8("äbc"));
  CFxString r("a|b||c");
  EXPECT_EQ(r.replace("|", "&"), 3);
  EXPECT_EQ(r, CFxString("a&b&&c"));
  // An empty search text matches nothing and leaves the string as it was, which the last check of
  // this test relies on.
  EXPECT_EQ(r.replace("", "x"), 0);
  EXPECT_EQ(r.replace(u'&', u';'), 3);
  EXPECT_EQ(r, CFxString("a;b;;c"));
}

TEST(CFxString, SplitDropsEmptyPieces)
{
  struct Case { const char* text; char16_t sep; std::vector<const char*> parts; };
  const Case cases[] = {
    {"a;b;c", u';', {"a", "b", "c"}},
    {";a;;b;", u';', {"a", "b"}},
    {"", u';', {}},
    {";;;", u';', {}},
    {"LINE  _CIRCLE", u' ', {"LINE", "_CIRCLE"}},
    {"Ω;直線", u';', {"Ω", "直線"}},
    {"single", u';', {"single"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parts = CFxString(c.text).SplitW(c.sep);
    ASSERT_EQ(parts.size(), c.parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(parts[i], CFxString(c.parts[i]));
  }
  // The four colons are two separators with an empty piece between them, and that piece is
  // dropped.
  auto byText = CFxString("a::b::::c").SplitW(CFxString("::"));
  ASSERT_EQ(byText.size(), 3u);
  EXPECT_EQ(byText[2], CFxString("c"));
}

TEST(CFxString, WideFormatTakesUtf16StringsForPercentS)
{
  const char16_t* name = u"Слой-1";
  EXPECT_EQ(fmt16(u"%ls Table", name), CFxString("Слой-1 Table"));
  EXPECT_EQ(fmt16(u"[%s]", name), CFxString("[Слой-1]"));
  EXPECT_EQ(fmt16(u"%hs|%S", "ab", "cd"), CFxString("ab|cd"));
  EXPECT_EQ(fmt16(u"%ls - %d", u"n", -42), CFxString("n - -42"));
  EXPECT_EQ(fmt16(u"%g %f %08X %#x", 0.5, 1.25, 0xBEEFu, 255u), CFxString("0.5 1.250000 0000BEEF 0xff"));
  EXPECT_EQ(fmt16(u"%-5s|%5s|%.2s", u"ab", u"cd", u"xyz"), CFxString("ab   |   cd|xy"));
  // Each star takes an int ahead of its value: width 4 for 7, then precision 1 for 2.25. That tie
  // rounds to the even digit, giving 2.2.
  EXPECT_EQ(fmt16(u"%*d|%.*f", 4, 7, 1, 2.25), CFxString("   7|2.2"));
  EXPECT_EQ(fmt16(u"%I64d %lld", (long long)1 << 40, -1LL), CFxString("1099511627776 -1"));
  EXPECT_EQ(fmt16(u"%c%lc", int(u'Ж'), int(u'ё')), CFxString("Жё"));
  EXPECT_EQ(fmt16(u"100%% %s", static_cast<const char16_t*>(nullptr)), CFxString("100% (null)"));
  // An unknown conversion, or a lone percent sign at the end, is copied out as text.
  EXPECT_EQ(fmt16(u"%03d%q", 5), CFxString("005%q"));
  EXPECT_EQ(fmt16(u"end %"), CFxString("end %"));
  // Absurd field widths are cut down instead of allocating without bound.
  EXPECT_EQ(fmt16(u"%2000000000d", 1).getLength(), 4096);
  // A negative star width means left-justify; its size is cut to 4096, and the bar makes 4097. In
  // the next check, "1." and 4096 decimals make 4098.
  EXPECT_EQ(fmt16(u"%*s|", -100000, u"a").getLength(), 4097);
  EXPECT_EQ(fmt16(u"%.3000000000f", 1.0).getLength(), 4098);
  int written = 7;
  // %n prints nothing and stores nothing, so written keeps its 7.
  EXPECT_EQ(fmt16(u"a%nb", &written), CFxString("ab"));
  EXPECT_EQ(written, 7);
  CFxString m;
  m.format(u"ActionMacro%03d", 1000);
  EXPECT_EQ(m, CFxString("ActionMacro1000"));
}

TEST(CFxString, WideAndEightBitFamiliesTakeTheirOwnStringTypes)
{
  CFxString w;
  // Here %s and %ls read wchar_t strings, which on some platforms are wider than char16_t, so the
  // arguments of one family cannot be passed to the other.
  w.formatW(L"%s=%ls;%hs", L"日本", L"x", "y");
  EXPECT_EQ(w, CFxString("日本=x;y"));
  CFxString a;
  a.formatA("%s %ls %d caf\xC3\xA9", "n\xC3\xA4me", L"wide", 3);
  EXPECT_EQ(a, CFxString("näme wide 3 café"));
  std::string big(2000, 'x');
  CFxString longText;
  // The result is 2000 letters plus a field of 10, zero-padded and rounded to 000003.142, and must
  // come out uncut.
  longText.formatA("%s%010.3f", big.c_str(), 3.14159);
  EXPECT_EQ(longText.getLength(), 2010);
  EXPECT_TRUE(longText.endsWith("000003.142"));
}

TEST(CFxString, EncodeHtmlKeepsLineBreaks)
{
  // The ampersands of the inserted entities must not be escaped again, or "&lt;" would turn into
  // "&amp;lt;".
  EXPECT_EQ(CFxString("a<b> & \"c\"\nd").EncodeHTML(), CFxString("a&lt;b&gt; &amp; &quot;c&quot;\nd"));
}

TEST(CFxString, ConvertsToAndFromTheEngineString)
{
  const QString text = QString::fromUtf8("Ebene \xE2\x80\x94 直線");
  OdString od(text);
  // Copy initialisation compiles only while the conversion is implicit, here and in the opposite
  // direction below.
  CFxString s = od;
  EXPECT_EQ(s.toQString(), text);
  OdString back = s;
  EXPECT_EQ(back.qstr(), text);
  EXPECT_TRUE(s == od);
  EXPECT_FALSE(CFxString("x") == od);
  CFxString assigned("old");
  assigned = od;
  EXPECT_EQ(assigned.toQString(), text);
  EXPECT_EQ((CFxString("<") + od + CFxString(">")).getLength(), text.size() + 2);
  EXPECT_EQ((od + CFxString("!")).toQString(), text + "!");
}
