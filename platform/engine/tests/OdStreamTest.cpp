/*
 * Checks file-backed and in-memory streams through the calls they share: put, get, seek, tell and
 * rewind. The file tests work in temporary directories and reopen what they wrote, so the bytes
 * are judged from disk and not from the writer's buffer. Failures are caught as thrown errors and
 * compared by code and, where the system gives a reason, by its text. The memory test covers gaps,
 * seeks from either end and range copies.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"

TEST(OdStreamTest, FileWrittenAndReadBack)
{
  QTemporaryDir dir;
  const OdString path(dir.filePath(QStringLiteral("data-Ω.bin")));
  {
    // The writer lives in this inner block and is never closed by hand: releasing it at the brace
    // must put the bytes on disk before the reader opens the path.
    OdWrFileBufPtr out = OdWrFileBuf::createObject(path);
    out->putBytes("hello", 5);
    out->putByte(0);
    EXPECT_EQ(out->tell(), 6u);
  }
  OdRdFileBufPtr in = OdRdFileBuf::createObject(path);
  EXPECT_EQ(in->length(), 6u);
  char buf[5];
  in->getBytes(buf, 5);
  EXPECT_EQ(QByteArray(buf, 5), QByteArray("hello"));
  EXPECT_EQ(in->getByte(), 0);
  // Six of six bytes are read, so the end is reported before any read has failed.
  EXPECT_TRUE(in->isEof());
  try {
    in->getByte();
    FAIL() << "read past the end";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
  // The failed read must leave the stream usable: after rewinding, the first byte comes back.
  in->rewind();
  EXPECT_EQ(in->getByte(), 'h');
  EXPECT_EQ(in->fileName(), path);
}

TEST(OdStreamTest, OpeningFailuresCarryTheirCodes)
{
  QTemporaryDir dir;
  const OdString missing(dir.filePath(QStringLiteral("missing.dxf")));
  try {
    OdRdFileBuf::createObject(missing);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileNotFound);
  }
  OdSmartPtr<OdFileBuf> buf = OdFileBuf::createObject();
  EXPECT_THROW(buf->open(OdString(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting), OdError);
  // Creates an empty file for kCreateNew to collide with.
  QFile f(dir.filePath(QStringLiteral("exists")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  try {
    buf->open(OdString(f.fileName()), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateNew);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileExists);
  }
  EXPECT_THROW(buf->tell(), OdError); // nothing open
}

TEST(OdStreamTest, FailuresToOpenOrWriteSayTheSystemsReason)
{
  QTemporaryDir dir;
  // A file in a folder that does not exist: the path and why.
  const OdString inMissing(dir.filePath(QStringLiteral("no folder/plan.dxf")));
  try {
    OdWrFileBuf::createObject(inMissing);
    FAIL() << "opened in a missing folder";
  } catch (const OdFileOpenError& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
    EXPECT_EQ(e.fileName(), inMissing);
    EXPECT_TRUE(e.reason().qstr().contains(QLatin1String("No such file"), Qt::CaseInsensitive)) << qPrintable(e.reason().qstr());
  }
  // A full disk: what stays buffered fails when it is flushed, and says so.
  if (!QFile::exists(QStringLiteral("/dev/full")))
    GTEST_SKIP() << "no /dev/full here";
  OdSmartPtr<OdFileBuf> full = OdFileBuf::createObject();
  // The device node already exists and opens normally; it is the writing that fails.
  full->open(OdString(u"/dev/full"), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting);
  try {
    full->putBytes("drawing", 7);
    // Seven bytes may still sit in the buffer after putBytes, so the flush is needed to bring the
    // error out inside the try block.
    full->flush();
    FAIL() << "a write to a full disk went through";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileWriteError);
    EXPECT_TRUE(e.description().qstr().contains(QLatin1String("No space left"), Qt::CaseInsensitive))
      << qPrintable(e.description().qstr());
  }
}

TEST(OdStreamTest, WritingAnExistingFileInPlaceKeepsTheRest)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("f"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("abcdef");
  f.close();
  OdSmartPtr<OdFileBuf> buf = OdFileBuf::createObject();
  // Opening an existing file for writing must not truncate it: offsets 2 and 3 change, and "ef"
  // after them survives.
  buf->open(OdString(path), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting);
  buf->seek(2, OdStreamBuf::kSeekFromStart);
  buf->putBytes("XY", 2);
  buf->close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("abXYef"));
}

TEST(OdStreamTest, MemoryStreamSeeksAndCopies)
{
  OdMemoryStreamPtr m = OdMemoryStream::createNew();
  m->putBytes("abc", 3);
  m->seek(5, OdStreamBuf::kSeekFromStart);
  m->putByte('z');
  EXPECT_EQ(m->data(), QByteArray("abc\0\0z", 6)); // the gap is zeros
  EXPECT_THROW(m->seek(-1, OdStreamBuf::kSeekFromStart), OdError);
  // Two back from a length of 6 is 4, which also shows that the refused seek did no lasting harm.
  m->seek(-2, OdStreamBuf::kSeekFromEnd);
  EXPECT_EQ(m->tell(), 4u);

  OdMemoryStreamPtr dest = OdMemoryStream::createNew();
  // The second offset is exclusive: 1 to 3 copies bytes 1 and 2. Taken as a count, 3 would have
  // added a zero byte.
  m->copyDataTo(dest.get(), 1, 3);
  EXPECT_EQ(dest->data(), QByteArray("bc"));
  m->rewind();
  char buf[7];
  EXPECT_THROW(m->getBytes(buf, 7), OdError);
}
