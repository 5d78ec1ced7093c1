// The profile files read ahead at start-up: a reader takes the worker's values only while the
// file holds the bytes the worker read, and each file once.
#include "CFxSettingsPrefetch.h"
#include "ProfileTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray bytesOf(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(SettingsPrefetch, AFileReadAheadIsTakenOnceAndOnlyWhileItIsUnchanged)
{
  Sandbox box;
  const QString profile = box.profiles() + QStringLiteral("/Drafting/profile.xml");
  const QString fixed = box.profiles() + QStringLiteral("/profile_fixed.xml");
  const QString damaged = box.profiles() + QStringLiteral("/Damaged/profile.xml");
  ASSERT_TRUE(QDir().mkpath(box.profiles() + QStringLiteral("/Drafting")));
  ASSERT_TRUE(QDir().mkpath(box.profiles() + QStringLiteral("/Damaged")));
  ASSERT_TRUE(WriteXmlSettingsPath(profile, {{QStringLiteral("files/template"), QStringLiteral("a.dwt")}}));
  ASSERT_TRUE(WriteXmlSettingsPath(fixed, {{QStringLiteral("variables/CPROFILE"), QStringLiteral("Drafting")}}));
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<settings><group name=\"files\">");
  }
  const QString version = box.dir.filePath(QStringLiteral("Default Files/version.xml"));

  CFxSettingsPrefetch prefetch(box.dir.filePath(QStringLiteral("bin")));
  XmlSettingsMap map;
  // Taking a file waits for the worker.
  ASSERT_TRUE(CFxSettingsPrefetch::Take(version, bytesOf(version), map));
  EXPECT_EQ(map.value(QStringLiteral("Product/version")).toString(), QStringLiteral("1.0.0"));
  EXPECT_FALSE(CFxSettingsPrefetch::Take(version, bytesOf(version), map)) << "a file is taken once";

  // Changed since it was read ahead: its reader reads it again.
  ASSERT_TRUE(WriteXmlSettingsPath(profile, {{QStringLiteral("files/template"), QStringLiteral("b.dwt")}}));
  CFxSettingsImpl changed(1, profile, false);
  EXPECT_EQ(changed.GetString(QStringLiteral("files"), QStringLiteral("template")), QStringLiteral("b.dwt"));

  // Unchanged: the worker's values are the reader's.
  map.clear();
  ASSERT_TRUE(CFxSettingsPrefetch::Take(fixed, bytesOf(fixed), map));
  EXPECT_EQ(map.value(QStringLiteral("variables/CPROFILE")).toString(), QStringLiteral("Drafting"));

  // A file that does not parse is left to its reader, which says what is wrong.
  EXPECT_FALSE(CFxSettingsPrefetch::Take(damaged, bytesOf(damaged), map));
  CFxSettingsImpl broken(1, damaged, false);
  EXPECT_TRUE(broken.ReadFailed());
}

TEST(SettingsPrefetch, WithoutAPrefetchNothingIsTaken)
{
  XmlSettingsMap map;
  EXPECT_FALSE(CFxSettingsPrefetch::Take(QStringLiteral("/nowhere/profile.xml"), QByteArray("<settings/>"), map));
  EXPECT_TRUE(map.isEmpty());
}
