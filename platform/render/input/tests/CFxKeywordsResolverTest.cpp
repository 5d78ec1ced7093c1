/*
 * Checks how typed answers are turned into keywords, and how keywords are turned into prompt text
 * and abbreviations. Each test loads a resolver through SetKeywords, either from one keyword
 * string parsed by the Resolver helper or from separate global and local lists paired by position.
 * FindKeyword then reports the positions of the matching keywords and a global name, so an
 * ambiguous answer shows up as more than one index. The last test feeds GetAbbreviations back into
 * FindKeyword, tying the two together.
 */
#include <gtest/gtest.h>

#include "CFxKeywordsResolver.h"

namespace {
CFxKeywordsResolver Resolver(const char* keywords)
{
  CFxKeywordArray a;
  CFxKeywordArray::ParseKeywordList(QString::fromUtf8(keywords), a);
  CFxKeywordsResolver r;
  r.SetKeywords(a);
  return r;
}
}  // namespace

TEST(CFxKeywordsResolver, MatchesLocalAndGlobalNamesByTheirCapitals)
{
  // The names before the underscore are local and those from it on are global, paired by position:
  // Fenster goes with Window, Kreuzen with Crossing.
  const CFxKeywordsResolver r = Resolver("Fenster Kreuzen WPolygon CPolygon ALL _Window Crossing WPolygon CPolygon ALL");
  struct Case { const char* answer; std::vector<int> indices; const char* global; };
  // An answer must cover the capitals and go no further than the name: "w" is too short for
  // WPolygon, "wp" is enough, "wpolygonx" runs past its end. A leading underscore switches to the
  // global names, so "_W" finds index 0 while a plain "Window" finds nothing.
  const Case cases[] = {
    { "F", { 0 }, "_Window" },       { "fen", { 0 }, "_Window" },      { "FENSTER", { 0 }, "_Window" },
    { "k", { 1 }, "_Crossing" },     { "w", {}, "" },                  { "wp", { 2 }, "_WPolygon" },
    { "wpolygonx", {}, "" },         { "al", {}, "" },                 { "all", { 4 }, "_ALL" },
    { "_W", { 0 }, "_Window" },      { "_window", { 0 }, "_Window" },  { "_C", { 1 }, "_Crossing" },
    { "_F", {}, "" },                { "Window", {}, "" },             { "", {}, "" },
    { "  wp  ", { 2 }, "_WPolygon" },
  };
  for (const Case& c : cases) {
    QString global;
    std::vector<int> indices;
    r.FindKeyword(QString::fromUtf8(c.answer), global, indices);
    EXPECT_EQ(indices, c.indices) << c.answer;
    EXPECT_EQ(global, QString::fromUtf8(c.global)) << c.answer;
  }
}

TEST(CFxKeywordsResolver, SharedAbbreviationIsAmbiguousUnlessANameIsTypedWhole)
{
  const CFxKeywordsResolver r = Resolver("Lay Layer");
  // Words without capitals must be typed whole; both start with "lay".
  QString global;
  std::vector<int> indices;
  // "lay" also begins "Layer" and covers its capital, yet only index 0 comes back, because a name
  // typed in full beats an abbreviation.
  r.FindKeyword(QStringLiteral("lay"), global, indices);
  EXPECT_EQ(indices, std::vector<int>({ 0 }));
  const CFxKeywordsResolver s = Resolver("LAyer LAst");
  s.FindKeyword(QStringLiteral("la"), global, indices);
  EXPECT_EQ(indices, std::vector<int>({ 0, 1 }));
  // Emptied so that the name checked below can only come from the next call.
  global.clear();
  s.FindKeyword(QStringLiteral("las"), global, indices);
  EXPECT_EQ(indices, std::vector<int>({ 1 }));
  EXPECT_EQ(global, QStringLiteral("_LAst"));
}

TEST(CFxKeywordsResolver, CommaFormGivesAnAbbreviationOfItsOwn)
{
  CFxKeywordsResolver r;
  // Globals come first, locals second. The part after the local comma, XZ, is an extra answer,
  // while the global name is returned whole, with its comma.
  r.SetKeywords({ QStringLiteral("_.XYZ,.XYZ"), QStringLiteral("_Exit") }, { QStringLiteral(".XYZ,XZ"), QStringLiteral("eXit") });
  QString global;
  std::vector<int> indices;
  r.FindKeyword(QStringLiteral("xz"), global, indices);
  EXPECT_EQ(global, QStringLiteral("_.XYZ,.XYZ"));
  r.FindKeyword(QStringLiteral("exit"), global, indices);
  EXPECT_EQ(global, QStringLiteral("_Exit"));
}

// Answers that begin with no keyword's first letter (points, numbers) are no keyword, and
// every beginning a keyword has, in any case and alphabet, still finds it.
TEST(CFxKeywordsResolver, AnswersAreMatchedFromEveryBeginningAKeywordHas)
{
  CFxKeywordsResolver r;
  r.SetKeywords({ QStringLiteral("_Undo"), QStringLiteral("_Close"), QStringLiteral("_.XYZ,.XYZ"), QStringLiteral("_Size") },
                { QStringLiteral("Zurück"), QStringLiteral("Ändern"), QStringLiteral(".XYZ,XZ"), QStringLiteral("ßpitz") });
  struct Case { const char* answer; std::vector<int> indices; };
  // The "xz" and "_s" rows start with letters that differ from the first character of their local
  // names: the first matches after the comma, the second through the global _Size. The last answer
  // lies outside the Basic Multilingual Plane, so it takes two QChars.
  const Case cases[] = {
    { "1,0", {} },       { "@1,1", {} },   { "10<45", {} },   { "q", {} },        { "z", { 0 } },
    { "Z", { 0 } },      { "ä", { 1 } },   { "Ä", { 1 } },    { "ändern", { 1 } }, { "xz", { 2 } },
    { ".xyz", { 2 } },   { "_u", { 0 } },  { "_c", { 1 } },   { "_1", {} },       { "_.xyz", { 2 } },
    { "ßpitz", { 3 } },  { "_s", { 3 } },  { "\xF0\x9F\x98\x80", {} },
  };
  for (const Case& c : cases) {
    QString global;
    std::vector<int> indices;
    r.FindKeyword(QString::fromUtf8(c.answer), global, indices);
    EXPECT_EQ(indices, c.indices) << c.answer;
  }
}

TEST(CFxKeywordsResolver, PromptTextIsEscaped)
{
  CFxKeywordsResolver r;
  r.SetKeywords({ QStringLiteral("_A"), QStringLiteral("_B") }, { QStringLiteral("<A&>"), QStringLiteral("Bee") });
  // The default is given by its global name but underlined under its local one. Only the names are
  // escaped, so the underline tags stay markup.
  EXPECT_EQ(r.GetKeywordsPrompt(QStringLiteral("_B")), QStringLiteral("[&lt;A&amp;&gt;/<u>Bee</u>]"));
  EXPECT_EQ(r.GetKeywordsPromptInclOr(QString()), QStringLiteral("&lt;A&amp;&gt; or Bee"));
  EXPECT_EQ(CFxKeywordsResolver().GetKeywordsPrompt(QString()), QString());
}

// The abbreviations a recorder keeps: the global name's capitals, unless they name another
// keyword too (then the whole global name), whatever the local names.
TEST(CFxKeywordsResolver, AbbreviationsNameEachKeywordAloneInAnyLanguage)
{
  EXPECT_EQ(Resolver("Fenster Kreuzen WPolygon CPolygon ALL _Window Crossing WPolygon CPolygon ALL").GetAbbreviations(),
            QStringList({"_W", "_C", "_WP", "_CP", "_ALL"}));
  // "LAyer" and "LAst" share their capitals; a name without capitals is typed whole.
  EXPECT_EQ(Resolver("LAyer LAst undo").GetAbbreviations(), QStringList({"_LAyer", "_LAst", "_undo"}));
  EXPECT_TRUE(CFxKeywordsResolver().GetAbbreviations().isEmpty());
  for (const char* list : {"Fenster Kreuzen WPolygon CPolygon ALL _Window Crossing WPolygon CPolygon ALL", "LAyer LAst undo"}) {
    const CFxKeywordsResolver r = Resolver(list);
    const QStringList abbreviations = r.GetAbbreviations();
    for (int i = 0; i < abbreviations.size(); ++i) {
      QString global;
      std::vector<int> indices;
      // Each abbreviation must lead back to its own position and no other; a bare "_LA" would fail
      // here, since it fits both LAyer and LAst.
      r.FindKeyword(abbreviations[i], global, indices);
      EXPECT_EQ(indices, std::vector<int>({i})) << qPrintable(abbreviations[i]);
    }
  }
}
