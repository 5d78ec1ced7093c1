/*
 * A keyword string is parsed into pairs of a global word, marked by an underscore, and a local
 * word. The tests feed strings to the parser and compare its status and the resulting array, then
 * look words up by their global half. Status 5100 goes with a list that was accepted and -5001
 * with one whose halves do not match.
 */
#include <gtest/gtest.h>

#include "CFxKeywordArray.h"

TEST(CFxKeywordArray, KeywordStringsBecomePairs)
{
  struct Case { const char* keywords; int status; std::vector<std::pair<const char*, const char*>> pairs; };
  const Case cases[] = {
    { "Window Crossing", 5100, { { "_Window", "Window" }, { "_Crossing", "Crossing" } } },
    { "Fenster Kreuzen _Window Crossing", 5100, { { "_Window", "Fenster" }, { "_Crossing", "Kreuzen" } } },
    { "A B _X Y Z", -5001, {} },
    { "  One   Two ", 5100, { { "_One", "One" }, { "_Two", "Two" } } },
    { "_Window", -5001, {} },  // a global word without its local one
  };
  for (const Case& c : cases) {
    CFxKeywordArray a;
    // The old pair must be gone in every case, so a rejected list empties the array too.
    a.push_back(QStringLiteral("_Old"), QStringLiteral("Old"));
    const int status = CFxKeywordArray::ParseKeywordList(QString::fromUtf8(c.keywords), a);
    EXPECT_EQ(status, c.status) << c.keywords;
    ASSERT_EQ(a.size(), int(c.pairs.size())) << c.keywords;
    for (int i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a.global(i), QString::fromUtf8(c.pairs[size_t(i)].first));
      EXPECT_EQ(a.local(i), QString::fromUtf8(c.pairs[size_t(i)].second));
    }
  }
}

TEST(CFxKeywordArray, WordsAloneEqualTheSameWordsAsBothHalves)
{
  CFxKeywordArray a, b;
  CFxKeywordArray::ParseKeywordList(QStringLiteral("Yes No"), a);
  // The underscore starts the global half even without a space before it.
  CFxKeywordArray::ParseKeywordList(QStringLiteral("Yes No_Yes No"), b);
  EXPECT_EQ(a, b);
}

TEST(CFxKeywordArray, EmptyStringLeavesTheArrayAndGlobalLookupIgnoresCase)
{
  CFxKeywordArray a;
  a.push_back(QStringLiteral("_Window"), QStringLiteral("Fenster"));
  EXPECT_EQ(CFxKeywordArray::ParseKeywordList(QString(), a), 5100);
  EXPECT_EQ(a.size(), 1);
  EXPECT_EQ(a.indexOfGlobal(QStringLiteral("_WINDOW")), 0);
  // Case is ignored, but the underscore remains part of the global word.
  EXPECT_EQ(a.indexOfGlobal(QStringLiteral("Window")), -1);
}
