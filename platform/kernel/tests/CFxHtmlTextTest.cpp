#include "CFxHtmlText.h"

#include <gtest/gtest.h>

// The escaped text is what Qt's own escaping gives, for text with and without the four
// characters; text without them is handed back shared, not copied.
TEST(CFxHtmlTextTest, EscapesAsQtAndSharesPlainText)
{
  const QString cases[] = {
    QString(),
    QStringLiteral("Specify first point:"),
    QStringLiteral("a < b"),
    QStringLiteral("a > b"),
    QStringLiteral("fish & chips"),
    QStringLiteral("\"quoted\" 'single'"),
    QStringLiteral("&amp; already escaped"),
    QStringLiteral("<b>bold</b> & \u00e9t\u00e9 \u202e"),
    QStringLiteral("<"),
  };
  for (const QString& text : cases) {
    const QString escaped = CFxHtmlText::Escaped(text);
    EXPECT_EQ(escaped, text.toHtmlEscaped()) << text.toStdString();
    if (escaped == text && !text.isEmpty())
      EXPECT_EQ(escaped.constData(), text.constData()) << "copied: " << text.toStdString();
    // Appended in place after other text, and alone.
    QString after = QStringLiteral("x&");
    CFxHtmlText::AppendEscaped(after, text);
    EXPECT_EQ(after, QStringLiteral("x&") + text.toHtmlEscaped()) << text.toStdString();
    QString alone;
    CFxHtmlText::AppendEscaped(alone, QStringView(text).mid(1));
    EXPECT_EQ(alone, text.mid(1).toHtmlEscaped()) << text.toStdString();
  }
}

// A command-window line as shown: the line's own escapes read, markup read as HTML reads it,
// white space simplified; a line that is its own text is handed back shared.
TEST(CFxHtmlTextTest, ShownTextOfALine)
{
  struct Case
  {
    const char16_t* line;
    const char16_t* shown;
    bool plain;   // Unescaped() reads it without the HTML reader
  };
  const Case cases[] = {
    { u"Specify next point or [Undo/Close]: 1,2", u"Specify next point or [Undo/Close]: 1,2", true },
    { u"", u"", true },
    { u"New value &lt;1&gt;: &quot;a&quot; &amp; &#39;b&#39;", u"New value <1>: \"a\" & 'b'", true },
    { u"  two  blanks\tand a tab ", u"two blanks and a tab", true },
    { u"Kl\u00e4rung  gr\u00fc\u00dfen", u"Kl\u00e4rung gr\u00fc\u00dfen", true },
    { u"<b>bold</b> &nbsp;x", u"bold  x", false },   // the reader gives a non-breaking space as a blank
    { u"caf&eacute;", u"caf\u00e9", false },
    { u"a\u00a0b", u"a b", false },
  };
  for (const Case& c : cases) {
    const QString line = QString::fromUtf16(c.line);
    EXPECT_EQ(CFxHtmlText::ShownText(line), QString::fromUtf16(c.shown)) << line.toStdString();
    QString text;
    EXPECT_EQ(CFxHtmlText::Unescaped(line, text), c.plain) << line.toStdString();
  }
  const QString line = QStringLiteral("Command: LINE");
  EXPECT_EQ(CFxHtmlText::ShownText(line).constData(), line.constData());
  QString text;
  ASSERT_TRUE(CFxHtmlText::Unescaped(line, text));
  EXPECT_EQ(text.constData(), line.constData());
}
