// The undo controller's record keeping: memory budget, spill file format, read-back.
#include "CFxUndoRecordStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// The type byte counts towards the size, so a record is dataBytes + 1 long: rec(1, 10) has 11
// bytes, and rec(7, 0) is the type byte alone. The expected sums below rely on this.
QByteArray rec(quint8 type, int dataBytes, char fill = 'x')
{
  return QByteArray(1, char(type)) + QByteArray(dataBytes, fill);
}

// Types are listed oldest first and include the records that have gone to the file, not just those
// in memory.
QList<quint8> typesOf(const CFxUndoRecordStore& s) { return s.types(); }
} // namespace

TEST(UndoRecordStore, PushPopRoundTripIncludingEmptyData)
{
  QTemporaryDir dir;
  CFxUndoRecordStore s(dir.path());
  EXPECT_FALSE(s.hasRecords());
  // An empty store already accounts for 132 bytes, and each record adds its own size plus 28.
  EXPECT_EQ(s.accountedBytes(), 132u);
  s.push(rec(7, 0));
  s.push(rec(9, 5, 'a'));
  // 132 + 29 + 34 = 195: the record without data still costs its type byte and the 28.
  EXPECT_EQ(s.accountedBytes(), 132u + (1 + 28) + (6 + 28));
  EXPECT_EQ(typesOf(s), (QList<quint8>{7, 9}));
  EXPECT_EQ(*s.pop(), rec(9, 5, 'a'));
  EXPECT_EQ(*s.pop(), rec(7, 0));
  EXPECT_FALSE(s.hasRecords());
  EXPECT_FALSE(s.pop().has_value());
  EXPECT_EQ(s.accountedBytes(), 132u);
}

TEST(UndoRecordStore, SpillsEarlierRecordsInFileFormatAndKeepsOnlyTheNewOne)
{
  QTemporaryDir dir;
  // 132 + 3 * (11 + 28) = 249 fits; a fourth record of 11 bytes passes 255.
  CFxUndoRecordStore s(dir.path(), 255);
  s.push(rec(1, 10, 'a'));
  s.push(rec(2, 10, 'b'));
  s.push(rec(3, 10, 'c'));
  EXPECT_EQ(s.recordsInFile(), 0u);
  // This push would bring the total to 249 + 39 = 288, above 255, so the three earlier records
  // move to the file and the new one stays in memory.
  s.push(rec(4, 10, 'd'));
  EXPECT_EQ(s.recordsInMemory(), 1);
  EXPECT_EQ(s.recordsInFile(), 3u);
  // Spilled records no longer count: 132 + 39 = 171.
  EXPECT_EQ(s.accountedBytes(), 132u + 11 + 28);
  EXPECT_EQ(typesOf(s), (QList<quint8>{1, 2, 3, 4}));

  // The file lives in the given folder, named after the template, in the documented layout.
  const QString path = s.spillFilePath();
  EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_TRUE(path.endsWith(QStringLiteral(".und")));
  // The file is read through a second handle while the store is still alive, so the records must
  // have reached it by now.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  QByteArray expected;
  for (const QByteArray& r : {rec(1, 10, 'a'), rec(2, 10, 'b'), rec(3, 10, 'c')}) {
    // The length follows its record, which lets a reader start at the end of the file and step
    // backwards, newest first. It counts the type byte but not its own four bytes.
    uchar len[4];
    qToLittleEndian<quint32>(quint32(r.size()), len);
    expected += r + QByteArray(reinterpret_cast<const char*>(len), 4);
  }
  EXPECT_EQ(bytes, expected);
}

TEST(UndoRecordStore, ReadBackTakesNewestThatFitAndShortensTheFile)
{
  QTemporaryDir dir;
  // Each record costs 11 + 28 = 39; the limit 100 lets two be read back in one pass.
  CFxUndoRecordStore s(dir.path(), 100);
  for (quint8 t = 1; t <= 6; ++t)
    s.push(rec(t, 10, char('a' + t)));
  ASSERT_GT(s.recordsInFile(), 0u);
  QList<quint8> popped;
  while (s.hasRecords()) {
    const quint32 inFileBefore = s.recordsInFile();
    const int inMemoryBefore = s.recordsInMemory();
    auto r = s.pop();
    ASSERT_TRUE(r.has_value());
    popped << quint8(r->at(0));
    EXPECT_EQ(*r, rec(popped.last(), 10, char('a' + popped.last())));
    // With nothing in memory, pop has to read from the file. What left the file is the record
    // returned plus those now held in memory, hence the + 1.
    if (inMemoryBefore == 0) {
      EXPECT_EQ(inFileBefore - s.recordsInFile(), quint32(s.recordsInMemory() + 1));
      // Two records cost 78 and fit in 100, a third would make 117. The fixed 132 cannot count
      // here, as it alone exceeds the limit.
      EXPECT_LE(s.recordsInMemory() + 1, 2);
      EXPECT_EQ(QFileInfo(s.spillFilePath()).size(), qint64(s.recordsInFile()) * (11 + 4));
    }
  }
  EXPECT_EQ(popped, (QList<quint8>{6, 5, 4, 3, 2, 1}));
  EXPECT_FALSE(s.pop().has_value());
}

TEST(UndoRecordStore, RecordLargerThanTheLimitIsKeptAndReadBackAlone)
{
  QTemporaryDir dir;
  CFxUndoRecordStore s(dir.path(), 64);
  s.push(rec(1, 5));
  // It costs 201 + 28 = 229 against a limit of 64, so read-back must accept one record whatever
  // its size, or this one could never be popped.
  s.push(rec(2, 200, 'z'));   // 201 bytes, above the whole budget
  EXPECT_EQ(typesOf(s), (QList<quint8>{1, 2}));
  s.push(rec(3, 5));
  EXPECT_EQ(*s.pop(), rec(3, 5));
  EXPECT_EQ(*s.pop(), rec(2, 200, 'z'));
  EXPECT_EQ(*s.pop(), rec(1, 5));
  EXPECT_FALSE(s.hasRecords());
}

TEST(UndoRecordStore, ClearRemovesTheSpillFile)
{
  QTemporaryDir dir;
  CFxUndoRecordStore s(dir.path(), 80);
  for (quint8 t = 1; t <= 4; ++t)
    s.push(rec(t, 10));
  // The path is taken before clear(), since it is needed afterwards to look for the file.
  const QString path = s.spillFilePath();
  ASSERT_TRUE(QFile::exists(path));
  s.clear();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(s.hasRecords());
  EXPECT_TRUE(s.types().isEmpty());
  EXPECT_EQ(s.accountedBytes(), 132u);
  EXPECT_FALSE(s.pop().has_value());
}

TEST(UndoRecordStore, EmptyTempFolderUsesTheSystemTemporaryFolder)
{
  CFxUndoRecordStore s(QString(), 50);
  s.push(rec(1, 10));
  // The second push is what sends the first record to a file; until then there is no earlier
  // record to spill.
  s.push(rec(2, 10));
  ASSERT_FALSE(s.spillFilePath().isEmpty());
  EXPECT_EQ(QFileInfo(s.spillFilePath()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_EQ(*s.pop(), rec(2, 10));
  EXPECT_EQ(*s.pop(), rec(1, 10));
}

TEST(UndoRecordStore, UnusableTempFolderFallsBackToSystemTemporaryFolder)
{
  CFxUndoRecordStore s(QStringLiteral("/nonexistent-folder-for-undo"), 50);
  s.push(rec(1, 10));
  s.push(rec(2, 10));
  EXPECT_TRUE(s.spillFilePath().startsWith(QDir::tempPath()));
  EXPECT_EQ(*s.pop(), rec(2, 10));
  EXPECT_EQ(*s.pop(), rec(1, 10));
}

TEST(UndoRecordStore, DamagedLengthWordNeverReadsOutsideTheFile)
{
  QTemporaryDir dir;
  CFxUndoRecordStore s(dir.path(), 80);
  for (quint8 t = 1; t <= 4; ++t)
    s.push(rec(t, 10));
  ASSERT_EQ(s.recordsInFile(), 3u);
  {
    QFile f(s.spillFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The last four bytes are the length word of record 3, the newest in the file and the first to
    // be read back.
    ASSERT_TRUE(f.seek(f.size() - 4));
    // Read as little-endian this is 0x7fffffff, or 2147483647, far more than the file holds.
    const uchar huge[4] = {0xff, 0xff, 0xff, 0x7f};
    f.write(reinterpret_cast<const char*>(huge), 4);
  }
  // Record 4 is still in memory, so the damage does not touch it. Records 1 and 2 are intact, but
  // can only be found by stepping back over record 3.
  EXPECT_EQ(*s.pop(), rec(4, 10));
  // The damaged records are dropped, with their types: the store stays consistent.
  EXPECT_FALSE(s.pop().has_value());
  EXPECT_FALSE(s.hasRecords());
  EXPECT_TRUE(s.types().isEmpty());
}
