// The kernel's file stream: opening with the engine's modes, the share mode it keeps, the
// status that tells whether another program run or user holds the file for editing, and its
// run-time class.
#include "CFxFileBuf.h"
#include "CFxFileData.h"

#include "EngineTestServices.h"
#include "OtherProgramRun.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace
{
QByteArray contentsOf(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

struct FileBufTest : ::testing::Test
{
  void SetUp() override
  {
    odInitialize(&services);
    CFxFileBuf::rxInit();
  }
  void TearDown() override
  {
    CFxFileBuf::rxUninit();
    odUninitialize();
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  OdStaticRxObject<EngineTestServices> services;
  QTemporaryDir dir;
};

constexpr auto R = Oda::kFileRead;
constexpr auto W = Oda::kFileWrite;
} // namespace

TEST_F(FileBufTest, OpenHonoursAccessCreationAndShareModes)
{
  struct Case
  {
    const char* what;
    bool exists;
    unsigned access;
    Oda::FileCreationDisposition creation;
    int share;
    bool opened;
    QByteArray after; // the file's contents after the open
  };
  const Case cases[] = {
    {"read an existing file", true, R, Oda::kOpenExisting, Oda::kShareDenyNo, true, "old"},
    {"read a missing file", false, R, Oda::kOpenExisting, Oda::kShareDenyNo, false, "<missing>"},
    {"create a new file", false, W, Oda::kCreateNew, Oda::kShareDenyWrite, true, ""},
    {"create new over an existing file", true, W, Oda::kCreateNew, Oda::kShareDenyWrite, false, "old"},
    {"create always over an existing file", true, W, Oda::kCreateAlways, Oda::kShareDenyReadWrite, true, ""},
    {"write an existing file in place", true, W, Oda::kOpenExisting, Oda::kShareDenyRead, true, "old"},
    {"open always a missing file", false, R | W, Oda::kOpenAlways, Oda::kShareDenyNo, true, ""},
    {"truncate a missing file", false, W, Oda::kTruncateExisting, Oda::kShareDenyNo, false, "<missing>"},
    {"truncate an existing file", true, W, Oda::kTruncateExisting, Oda::kShareDenyNo, true, ""},
    {"neither read nor write", true, 0, Oda::kOpenExisting, Oda::kShareDenyNo, false, "old"},
    {"a share mode the engine does not have", true, R, Oda::kOpenExisting, 0, false, "old"},
  };
  for (const Case& c : cases)
  {
    const QString name = path("plan.dwg");
    QFile::remove(name);
    if (c.exists)
      write(name, "old");
    CFxFileBufPtr buffer = CFxFileBuf::createObject();
    const bool opened = buffer->Open(CFxString(name), Oda::FileAccessMode(c.access), c.creation,
                                     Oda::FileShareMode(c.share));
    EXPECT_EQ(opened, c.opened) << c.what;
    EXPECT_EQ(buffer->isOpen(), c.opened) << c.what;
    if (opened)
    {
      EXPECT_EQ(buffer->fileName().qstr(), name) << c.what;
      EXPECT_EQ(buffer->getShareMode(), OdUInt32(c.share)) << c.what;
      EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree) << c.what;
    }
    else
    {
      EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kNotOpen) << c.what;
    }
    buffer.release();
    EXPECT_EQ(contentsOf(name), c.after) << c.what;
  }
}

TEST_F(FileBufTest, OpenFailsWithoutANameOrOnAFolderAndLeavesNothingOpen)
{
  write(path("a.dxf"), "0\nEOF\n");
  CFxFileBufPtr buffer = CFxFileBuf::createObject();
  EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kNotOpen);
  ASSERT_TRUE(buffer->Open(CFxString(path("a.dxf")), R, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_EQ(buffer->length(), 6u);
  // A failed open does not leave the file of the one before open.
  for (const QString& name : {QString(), dir.path()})
  {
    EXPECT_FALSE(buffer->Open(CFxString(name), R, Oda::kOpenExisting, Oda::kShareDenyNo)) << name.toStdString();
    EXPECT_FALSE(buffer->isOpen());
    EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kNotOpen);
    EXPECT_THROW(buffer->length(), OdError);
  }
}

TEST_F(FileBufTest, StatusIsNegativeOnlyWhileAnotherProgramRunHoldsTheFile)
{
  const QString name = path("plan.dwg");
  write(name, "x");
  CFxFileBufPtr buffer = CFxFileBuf::createObject();
  ASSERT_TRUE(buffer->Open(CFxString(name), R, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree);

  // This program run's own lock is not another's.
  {
    std::unique_ptr<CFxFileData> own(CFxFileData::Create(CFxString(name)));
    ASSERT_TRUE(own->SetLocked(true));
    EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree);
  }

  OtherProgramRun other(name);
  ASSERT_TRUE(other.holds());
  EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kHeldByOther);
  // The status is asked afresh: once the holder has ended, its lock is stale and nobody holds
  // the file.
  other.end();
  EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree);
}

// Asking whether anybody holds a file that has no lock file makes none: its folder is not
// written to (a lock file made and taken away again would be written and synced each time).
TEST_F(FileBufTest, TheStatusOfAFileWithoutALockFileWritesNothing)
{
  const QString name = path("plan.dwg");
  write(name, "x");
  CFxFileBufPtr buffer = CFxFileBuf::createObject();
  ASSERT_TRUE(buffer->Open(CFxString(name), R, Oda::kOpenExisting, Oda::kShareDenyNo));
  const auto folderChanged = [this] {
    struct stat st = {};
    ::stat(QFile::encodeName(dir.path()).constData(), &st);
    return std::make_pair(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  };
  const auto before = folderChanged();
  // A change within the file system's clock tick would not show.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree);
  EXPECT_EQ(folderChanged(), before);
  EXPECT_FALSE(QFile::exists(name + QStringLiteral(".lck")));
}

TEST_F(FileBufTest, CastKnowsOnlyKernelFileBuffers)
{
  const QString name = path("plan.dwg");
  write(name, "x");
  CFxFileBufPtr buffer = CFxFileBuf::createObject();
  ASSERT_TRUE(buffer->Open(CFxString(name), R, Oda::kOpenExisting, Oda::kShareDenyNo));
  const OdStreamBufPtr asStream(buffer.get());
  EXPECT_EQ(CFxFileBuf::cast(asStream.get()).get(), buffer.get());

  const OdFileBufPtr engineFile = OdRxObjectImpl<OdFileBuf>::createObject();
  const OdStreamBufPtr memory = OdMemoryStream::createNew();
  EXPECT_TRUE(CFxFileBuf::cast(engineFile.get()).isNull());
  EXPECT_TRUE(CFxFileBuf::cast(memory.get()).isNull());
  EXPECT_TRUE(CFxFileBuf::cast(nullptr).isNull());
}

TEST_F(FileBufTest, IsARunTimeClassBelowTheEngineFileStream)
{
  OdRxClass* cls = odrxGetClass(OdString(u"CFxFileBuf"));
  ASSERT_EQ(cls, CFxFileBuf::desc());
  EXPECT_TRUE(cls->isDerivedFrom(OdFileBuf::desc()));
  // Made by name through the class dictionary, it is a kernel file buffer, unopened.
  CFxFileBufPtr made = CFxFileBuf::cast(odrxCreateInstance(cls).get());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->GetStatus(), CFxFileBuf::kNotOpen);
  EXPECT_THROW(CFxFileBuf::rxInit(), OdError);

  // Without its class the buffer still opens files; only casts do not know it.
  CFxFileBuf::rxUninit();
  EXPECT_EQ(odrxGetClass(OdString(u"CFxFileBuf")), nullptr);
  CFxFileBufPtr unregistered = CFxFileBuf::createObject();
  write(path("a.dxf"), "x");
  EXPECT_TRUE(unregistered->Open(CFxString(path("a.dxf")), R, Oda::kOpenExisting, Oda::kShareDenyNo));
  EXPECT_TRUE(CFxFileBuf::cast(unregistered.get()).isNull());
  CFxFileBuf::rxInit();
}
