#include <gtest/gtest.h>

#include "CFxResources.h"

#include <QUrl>

// The values feed Qt's settings location, file dialogs and network requests: they must be
// usable as such.
TEST(CFxResources, ValuesAreUsableWhereTheyAreUsed)
{
  CFxResources r;
  EXPECT_EQ(r.getProgramName(), CFxString("Vexil"));
  EXPECT_FALSE(r.getManufacturer().isEmpty());
  // getUrl is a bare host name ("http://%1/" is built from it).
  const QUrl host(QStringLiteral("http://%1/").arg(r.getUrl().toQString()));
  EXPECT_TRUE(host.isValid());
  EXPECT_EQ(host.host(), r.getUrl().toQString());
  EXPECT_TRUE(r.getUrl().endsWith(".invalid"));
  for (const CFxString& url : {r.getCrashScriptUrl(), r.getDriverProblemsSupportUrl()}) {
    const QUrl u(url.toQString());
    EXPECT_TRUE(u.isValid());
    EXPECT_TRUE(u.host().endsWith(".invalid"));
  }
  EXPECT_TRUE(r.getCrashReportEmail().endsWith(".invalid"));
  // The extension carries its dot; callers drop the first character.
  EXPECT_TRUE(r.getLegacyFormatExtension().startsWith("."));
  EXPECT_GT(r.getLegacyFormatExtension().getLength(), 1);
  EXPECT_EQ(r.getMainUIFileName().find(u'/'), -1);
}
