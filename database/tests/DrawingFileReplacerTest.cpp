// Putting a written drawing in place of the previous one.
#include "CFxDrawingFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void writeFile(const QString& path, const QByteArray& data)
{
  // The file closes when f goes out of scope, so the data is on disk before commit runs.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}
QByteArray readFile(const QString& path)
{
  QFile f(path);
  // A file that cannot be opened reads as empty, so existence is checked separately where it
  // matters.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(DrawingFileReplacer, Paths)
{
  EXPECT_EQ(CFxDrawingFileReplacer::temporaryPath(QStringLiteral("/a/b.dwg")), QStringLiteral("/a/b.dwg.tmp"));
  QTemporaryDir dir;
  // The expected path starts from the canonical folder, since the temporary folder may be reached
  // through a link. Just the last suffix changes: b.rev.dwg gives b.rev.bak.
  const QString canon = QFileInfo(dir.path()).canonicalFilePath();
  EXPECT_EQ(CFxDrawingFileReplacer::backupPath(dir.filePath(QStringLiteral("b.rev.dwg"))),
            QDir::toNativeSeparators(canon + QStringLiteral("/b.rev.bak")));
}

TEST(DrawingFileReplacer, ReplacesWithoutBackup)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("d.dxf"));
  writeFile(target, "old");
  writeFile(target + ".tmp", "new");
  // commit gets the target alone and finds the new content at the target's name plus .tmp; false
  // asks for no backup.
  const auto r = CFxDrawingFileReplacer::commit(target, false);
  EXPECT_TRUE(r.ok) << qPrintable(r.message);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_FALSE(QFile::exists(target + ".tmp"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("d.bak"))));
}

TEST(DrawingFileReplacer, BackupReplacesAnOlderBackup)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("d.dxf"));
  writeFile(target, "old");
  writeFile(dir.filePath(QStringLiteral("d.bak")), "older");
  writeFile(target + ".tmp", "new");
  // The contents move one step: "new" becomes the drawing, "old" the backup, and "older" is gone.
  const auto r = CFxDrawingFileReplacer::commit(target, true);
  EXPECT_TRUE(r.ok) << qPrintable(r.message);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("d.bak"))), "old");
}

TEST(DrawingFileReplacer, MissingTemporaryFileLeavesTargetAlone)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("d.dxf"));
  writeFile(target, "old");
  // With no .tmp file there is nothing to put in place, so even the requested backup must not be
  // made.
  const auto r = CFxDrawingFileReplacer::commit(target, true);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(readFile(target), "old");
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("d.bak"))));
}

TEST(DrawingFileReplacer, FailedFinalRenameRestoresThePreviousFileAndKeepsTheNewOne)
{
  QTemporaryDir dir;
  // A folder at the target path cannot be replaced by a file: the final rename fails.
  const QString target = dir.filePath(QStringLiteral("d.dxf"));
  ASSERT_TRUE(QDir().mkpath(target));
  // The file inside keeps the folder from being empty and later shows that the folder came back
  // with its content.
  writeFile(target + "/inside", "x");
  writeFile(target + ".tmp", "new");
  const auto r = CFxDrawingFileReplacer::commit(target, false);
  EXPECT_FALSE(r.ok);
  // The message has to name the file that still holds the new drawing, in the platform's own
  // separators.
  EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(target + ".tmp"))) << qPrintable(r.message);
  EXPECT_EQ(readFile(target + ".tmp"), "new");
  EXPECT_EQ(readFile(target + "/inside"), "x");
}
