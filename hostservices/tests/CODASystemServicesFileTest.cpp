// The engine system services open files through the kernel's file buffer, with the engine's
// modes passed on in the kernel's order, and ask the kernel's access test with the open mode
// that stands for the engine's access bits.
#include "CODASystemServices.h"

#include "CFxFileBuf.h"
#include "HostServicesFixture.h"
#include "OdError.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
struct SystemServicesFileTest : ::testing::Test
{
  void SetUp() override
  {
    // The classes must be registered before a buffer is created or cast; the desc() test keeps a
    // second test in the same process from registering CFxFileBuf again.
    vxEnsureHatchPatternClass();
    if (!CFxFileBuf::desc())
      CFxFileBuf::rxInit();
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Writes three known bytes, which the tests compare later to see whether a file was kept or
  // emptied. The file is closed when the function returns.
  void make(const char* name)
  {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }

  OdStaticRxObject<CODASystemServices> services;
  QTemporaryDir dir;
};

constexpr unsigned R = Oda::kFileRead;
constexpr unsigned W = Oda::kFileWrite;
} // namespace

TEST_F(SystemServicesFileTest, CreateFileGivesAKernelBufferOpenedWithTheEngineModes)
{
  make("old.dwg");
  struct Case
  {
    const char* name;
    unsigned access;
    Oda::FileShareMode share;
    Oda::FileCreationDisposition creation;
    OdResult error; // eOk: opened
    QByteArray after;
  };
  // The rows run in order on one folder and build on each other: the second empties old.dwg, so
  // later rows expect it empty, and the third creates the new.dwg that makes the fourth fail.
  const Case cases[] = {
    {"old.dwg", R, Oda::kShareDenyNo, Oda::kOpenExisting, eOk, "old"},
    {"old.dwg", W, Oda::kShareDenyWrite, Oda::kCreateAlways, eOk, ""},
    {"new.dwg", W, Oda::kShareDenyReadWrite, Oda::kCreateNew, eOk, ""},
    {"new.dwg", W, Oda::kShareDenyWrite, Oda::kCreateNew, eCantOpenFile, ""}, // exists by now
    {"none.dwg", W, Oda::kShareDenyNo, Oda::kTruncateExisting, eCantOpenFile, QByteArray()},
    {"old.dwg", 0, Oda::kShareDenyNo, Oda::kOpenExisting, eCantOpenFile, ""},
    {"old.dwg", R, Oda::FileShareMode(0), Oda::kOpenExisting, eCantOpenFile, ""},
  };
  for (const Case& c : cases)
  {
    const QString name = path(c.name);
    OdResult error = eOk;
    try
    {
      // The stream lives only inside the try block, so the file is let go before its contents are
      // read back below, even after a row that denies sharing.
      OdStreamBufPtr stream = services.createFile(OdString(name), Oda::FileAccessMode(c.access), c.share, c.creation);
      ASSERT_FALSE(stream.isNull()) << c.name;
      // The caller holds the only reference; this is checked before the typed pointer below takes
      // another.
      EXPECT_EQ(stream->numRefs(), 1) << c.name;
      EXPECT_EQ(stream->fileName().qstr(), name) << c.name;
      EXPECT_EQ(stream->getShareMode(), OdUInt32(c.share)) << c.name;
      CFxFileBufPtr buffer = CFxFileBuf::cast(stream.get());
      ASSERT_FALSE(buffer.isNull()) << c.name;
      EXPECT_EQ(buffer->GetStatus(), CFxFileBuf::kFree) << c.name;
    }
    catch (const OdError& e)
    {
      error = e.code();
    }
    EXPECT_EQ(error, c.error) << c.name << " share " << c.share << " creation " << c.creation;
    QFile f(name);
    // A file that can't be opened reads as an empty array, which equals an empty file's contents.
    // That is why the absence of none.dwg needs its own check after the loop.
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), c.after) << c.name;
  }
  EXPECT_FALSE(QFile::exists(path("none.dwg")));
}

TEST_F(SystemServicesFileTest, AccessFileAsksForTheOpenModeOfTheEngineBits)
{
  make("old.dwg");
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  // A missing file can be written (appending creates it) but not read; an existing one both;
  // a folder neither. Bits other than read and write change nothing.
  struct Case
  {
    const char* name;
    unsigned mode;
    bool answer;
  };
  // Mode 0 answers as reading does: false for the missing file, true for the existing one. The
  // rows with 0x1 and 0x20000000 show that extra bits alone give no write access, while adding W
  // does.
  const Case cases[] = {
    {"none.dwg", 0, false},         {"none.dwg", R, false},       {"none.dwg", W, true},
    {"none.dwg", R | W, true},      {"old.dwg", 0, true},         {"old.dwg", R, true},
    {"old.dwg", W, true},           {"old.dwg", R | W, true},     {"folder", 0, false},
    {"folder", R, false},           {"folder", W, false},         {"none.dwg", 0x1u | R, false},
    {"none.dwg", 0x20000000u, false}, {"none.dwg", 0x20000000u | W, true}, {"old.dwg", 0xffu, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(services.accessFile(OdString(path(c.name)), int(c.mode)), c.answer) << c.name << " " << std::hex << c.mode;
  // The answer true for writing a missing file must not leave the file behind.
  EXPECT_FALSE(QFile::exists(path("none.dwg")));
  QFile f(path("old.dwg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Asking for write access must not empty or change the existing file either.
  EXPECT_EQ(f.readAll(), "old");
}
