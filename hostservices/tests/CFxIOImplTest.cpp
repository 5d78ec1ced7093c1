// The format libraries: loading on first use, the read and write entry points that refuse
// their formats in this build, and a library that cannot be found.
#include "CFxIOImpl.h"
#include "HostServicesFixture.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

// Runs CFxIOImpl against two folders. In the test binaries' folder the format libraries load on
// the first call and refuse by throwing an OdError; in an empty temporary folder no library is
// found, and the same entry points return a null drawing or false instead. That difference lets
// the tests tell a loaded library from a missing one. The fixture supplies initialized drawings
// and paths inside a temporary directory that goes away with it.
class CFxIOImplTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    ASSERT_TRUE(m_dir.isValid());
  }
  OdDbDatabasePtr drawing()
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    return db;
  }
  CFxString path(const char* name) const { return CFxString(m_dir.filePath(QString::fromLatin1(name))); }
  QTemporaryDir m_dir;
};

TEST_F(CFxIOImplTest, EachFormatLibraryRefusesItsFormatWithTheEnginesError)
{
  // This build's libraries can neither read nor write their formats: each says so, and no
  // file is written.
  CFxIOImpl io(vxtest::binDir());
  EXPECT_FALSE(io.IsLoaded(CFxIOImpl::kDwf));
  struct Case
  {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // Handed to ReadLegacyFile below and compared afterwards: a refused read must leave the caller's
  // value at 14.
  CFxFileData::FlxVersion version = 14;
  const Case cases[] = {
    {"read dwf", [&] { io.ReadDwfFile(path("a.dwf")); }, "This build cannot read DWF files."},
    {"write dwf", [&] { io.WriteDwfFile(drawing(), path("a.dwf")); }, "This build cannot write DWF files."},
    {"read shp", [&] { io.ReadShpFile(path("a.shp")); }, "This build cannot read SHP files."},
    {"write shp", [&] { io.WriteShpFile(drawing(), path("a.shp")); }, "This build cannot write SHP files."},
    {"read flx", [&] { io.ReadLegacyFile(path("a.flx"), version); }, "This build cannot read legacy (FLX) files."},
    {"write flx", [&] { io.WriteLegacyFile(drawing(), path("a.flx"), 17); }, "This build cannot write legacy (FLX) files."},
  };
  for (const Case& c : cases)
  {
    try
    {
      c.call();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": no error";
    }
    catch (const OdError& e)
    {
      EXPECT_EQ(e.code(), eNotImplementedYet) << c.name;
      EXPECT_EQ(e.description().qstr(), QString::fromLatin1(c.message)) << c.name;
    }
  }
  EXPECT_EQ(version, 14);
  EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
  // A refusal does not unload anything: the libraries stay loaded after their calls have thrown.
  for (int f : {0, 1, 2})
    EXPECT_TRUE(io.IsLoaded(f));
  io.UnloadLibraries();
  for (int f : {0, 1, 2})
    EXPECT_FALSE(io.IsLoaded(f));
  // The throw itself proves the reload, since a library that could not be loaded would give a null
  // drawing.
  EXPECT_THROW(io.ReadShpFile(path("a.shp")), OdError) << "loaded again after unloading";
}

TEST_F(CFxIOImplTest, AMissingLibraryFailsAndIsTriedAgainLater)
{
  QTemporaryDir folder;
  CFxIOImpl io(folder.path());
  // The folder is still empty, so the failure comes back as a null result and not as an exception.
  EXPECT_TRUE(io.ReadShpFile(path("a.shp")).isNull());
  EXPECT_FALSE(io.WriteShpFile(drawing(), path("b.shp")));
  EXPECT_FALSE(io.IsLoaded(CFxIOImpl::kShp));
  io.UnloadLibraries();
  const QString name = QString::fromLatin1(CFxIOImpl::LibraryName(CFxIOImpl::kShp)) + QLatin1String(".so");
  // The library arrives only after the same object has failed to find it, so the throw below shows
  // that the earlier failure was not remembered.
  ASSERT_TRUE(QFile::copy(QDir(vxtest::binDir()).filePath(name), folder.filePath(name)));
  EXPECT_THROW(io.ReadShpFile(path("a.shp")), OdError);
  EXPECT_TRUE(io.IsLoaded(CFxIOImpl::kShp));
}
