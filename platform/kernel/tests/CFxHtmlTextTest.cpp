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
