/*
 * Checks how the program makes itself startable over D-Bus: the quoted Exec line and service text,
 * the data folder chosen for one user or for the installation, and the files written below that
 * folder. Registering and unregistering run against temporary folders, so the user's real data
 * folder is not touched. The folder test changes XDG_DATA_HOME for the whole process and puts the
 * saved value back at its end.
 */
#include "CFxAutomationRegistration.h"
#include "FilesBelow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CFxAutomationRegistration, ExecLinesQuoteThePathAsTheBusReadsThem)
{
  // The path goes between single quotes, where double quotes and $ stay as they are. A single
  // quote closes the quoting, stands between double quotes and opens it again, so it's becomes
  // 'it'"'"'s'; a backslash is doubled.
  const struct { const char* path; const char* quoted; } cases[] = {
    { "/opt/vexil/bin/vexil", "'/opt/vexil/bin/vexil'" },
    { "/home/a b/vexil", "'/home/a b/vexil'" },
    { "/home/it's/vexil", "'/home/it'\"'\"'s/vexil'" },
    { "/home/back\\slash/vexil", "'/home/back\\\\slash/vexil'" },
    { "/home/\"q\"/$HOME/vexil", "'/home/\"q\"/$HOME/vexil'" },
  };
  for (const auto& c : cases)
    EXPECT_EQ(CFxAutomationRegistration::QuoteForExec(QString::fromUtf8(c.path)).toStdString(), c.quoted);
  EXPECT_EQ(CFxAutomationRegistration::ServiceFileText(QStringLiteral("/opt/v/vexil")).toStdString(),
            "[D-BUS Service]\nName=org.vexil.Vexil\nExec='/opt/v/vexil' -embedding\n");
}

TEST(CFxAutomationRegistration, DataFolders)
{
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "/tmp/data-home");
  EXPECT_EQ(CFxAutomationRegistration::DataFolder(true, QStringLiteral("/opt/v/bin/vexil")), QStringLiteral("/tmp/data-home"));
  // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
  qputenv("XDG_DATA_HOME", "relative");
  EXPECT_EQ(CFxAutomationRegistration::DataFolder(true, QString()), QDir::homePath() + QStringLiteral("/.local/share"));
  // The installation's folder comes from the program's path: /opt/v/bin/vexil loses its file name
  // and bin, and share takes their place.
  EXPECT_EQ(CFxAutomationRegistration::DataFolder(false, QStringLiteral("/opt/v/bin/vexil")), QStringLiteral("/opt/v/share"));
  qputenv("XDG_DATA_HOME", saved);
}

TEST(CFxAutomationRegistration, UnregisteringRemovesExactlyWhatWasWritten)
{
  QTemporaryDir data;
  // A file of another program beside ours stays.
  QDir(data.path()).mkpath(QStringLiteral("dbus-1/services"));
  QFile other(data.filePath(QStringLiteral("dbus-1/services/org.other.App.service")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  const QStringList before = FilesBelow(data.path());

  QString error;
  ASSERT_TRUE(CFxAutomationRegistration::Register(data.path(), QStringLiteral("/opt/v/bin/vexil"), &error))
      << error.toStdString();
  // The lists are compared in order, so the joined one must be sorted first.
  QStringList expected = before + CFxAutomationRegistration::RegisteredFiles();
  expected.sort();
  EXPECT_EQ(FilesBelow(data.path()), expected);
  EXPECT_TRUE(CFxAutomationRegistration::RegisteredFiles().contains(QStringLiteral("dbus-1/interfaces/org.vexil.Vexil.Document.xml")));

  ASSERT_TRUE(CFxAutomationRegistration::Unregister(data.path(), &error)) << error.toStdString();
  EXPECT_EQ(FilesBelow(data.path()), before);
  // Unregistering again finds nothing to remove, and that is no failure.
  EXPECT_TRUE(CFxAutomationRegistration::Unregister(data.path(), &error));
}

TEST(CFxAutomationRegistration, AFolderThatCannotBeWrittenIsReported)
{
  QTemporaryDir data;
  // A plain file takes the name of the folder dbus-1, so no folders can be made below it.
  QFile blocker(data.filePath(QStringLiteral("dbus-1")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  EXPECT_FALSE(CFxAutomationRegistration::Register(data.path(), QStringLiteral("/opt/v/bin/vexil"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(CFxAutomationRegistration::Register(data.path(), QStringLiteral("/opt/v/bin/vex\nil"), &error));
}

} // namespace
