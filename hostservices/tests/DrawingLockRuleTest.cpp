// The lock a drawing takes when it is read or recovered: a writable file is locked, except when
// the caller read it through a kernel file buffer that shares the file with everyone while
// another program run or user holds it for editing.
#include "CFxDatabaseImpl.h"
#include "CFxDrawingOpener.h"
#include "CFxFileBuf.h"
#include "HostServicesFixture.h"
#include "OdFileBuf.h"

#include "../../platform/kernel/tests/OtherProgramRun.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{
// A drawing that counts the attempts to take its file's lock.
class RecordingDrawing : public CFxDatabaseImpl
{
public:
  void SetFileLocked(bool locked) override
  {
    if (locked)
      ++lockAttempts;
    CFxDatabaseImpl::SetFileLocked(locked);
  }
  int lockAttempts = 0;
};

OdDbDatabasePtr newDrawing()
{
  OdDbDatabasePtr db(static_cast<OdDbDatabase*>(new OdRxObjectImpl<RecordingDrawing>()), kOdRxObjAttach);
  db->initialize();
  return db;
}

enum class Path { Read, RecoveryOnOpen, Recover };
const char* nameOf(Path path)
{
  switch (path)
  {
  case Path::Read: return "read";
  case Path::RecoveryOnOpen: return "recovery on open";
  case Path::Recover: return "recover";
  }
  return "";
}
} // namespace

class DrawingLockRuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    if (!CFxDatabaseImpl::desc())
      CFxDatabaseImpl::rxInit();
    if (!CFxFileBuf::desc())
      CFxFileBuf::rxInit();
    m_drawing = m_dir.filePath(QStringLiteral("plan.dwg"));
    QFile file(m_drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("drawing");
  }

  // Reads the drawing along the path through the stream and tells what became of its lock.
  void open(Path path, OdStreamBuf* stream, int& attempts, bool& locked)
  {
    CFxDrawingOpener::Services services;
    services.messageBox = [](const QString&, const QString&, unsigned) { return 6; }; // Yes
    services.printLine = [](const QString&) {};
    services.isWritable = [](const QString&) { return true; };
    services.tryRecovery = true;
    services.engineRead = [path](OdStreamBuf*, bool, const OdString&) {
      if (path == Path::RecoveryOnOpen)
        throw OdError(eInvalidDrawing);
      return newDrawing();
    };
    services.engineRecover = [](OdStreamBuf*, OdDbAuditInfo*, const OdString&) { return newDrawing(); };
    CFxDrawingOpener opener(services);
    OdDbDatabasePtr db = path == Path::Recover ? opener.Recover(stream) : opener.Read(stream);
    auto* drawing = dynamic_cast<RecordingDrawing*>(db.get());
    ASSERT_NE(drawing, nullptr) << nameOf(path);
    attempts = drawing->lockAttempts;
    locked = drawing->GetFileData()->IsLocked();
  }

  QTemporaryDir m_dir;
  QString m_drawing;
};

TEST_F(DrawingLockRuleTest, AFileSharedWithItsHolderIsNotLocked)
{
  struct Case
  {
    const char* what;
    bool kernelBuffer;
    Oda::FileShareMode share;
    bool heldByOther;
    bool attempt; // the drawing tries to take the lock
    bool locked;  // and holds it afterwards
  };
  const Case cases[] = {
    {"shared, nobody else holds it", true, Oda::kShareDenyNo, false, true, true},
    {"shared, another holds it", true, Oda::kShareDenyNo, true, false, false},
    {"writing denied, nobody else holds it", true, Oda::kShareDenyWrite, false, true, true},
    {"writing denied, another holds it", true, Oda::kShareDenyWrite, true, true, false},
    {"reading denied, another holds it", true, Oda::kShareDenyRead, true, true, false},
    {"engine stream, shared, another holds it", false, Oda::kShareDenyNo, true, true, false},
  };
  for (Path path : {Path::Read, Path::RecoveryOnOpen, Path::Recover})
  {
    for (const Case& c : cases)
    {
      OdStreamBufPtr stream;
      if (c.kernelBuffer)
      {
        CFxFileBufPtr buffer = CFxFileBuf::createObject();
        ASSERT_TRUE(buffer->Open(CFxString(m_drawing), Oda::kFileRead, Oda::kOpenExisting, c.share));
        stream = buffer.get();
      }
      else
      {
        OdFileBufPtr buffer = OdRxObjectImpl<OdFileBuf>::createObject();
        buffer->open(OdString(m_drawing), c.share, Oda::kFileRead, Oda::kOpenExisting);
        stream = buffer.get();
      }
      std::unique_ptr<OtherProgramRun> other;
      if (c.heldByOther)
      {
        other = std::make_unique<OtherProgramRun>(m_drawing);
        ASSERT_TRUE(other->holds());
      }
      int attempts = -1;
      bool locked = false;
      open(path, stream.get(), attempts, locked);
      EXPECT_EQ(attempts, c.attempt ? 1 : 0) << nameOf(path) << ": " << c.what;
      EXPECT_EQ(locked, c.locked) << nameOf(path) << ": " << c.what;
      // The other program run ends; its stale lock is taken over by the next that locks.
    }
  }
}
