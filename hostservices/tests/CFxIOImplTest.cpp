// The format libraries: loading on first use, the read and write entry points, failures for
// files a library cannot read and for a library that cannot be found.
#include "CFxIOImpl.h"
#include "HostServicesFixture.h"
#include "OdDbDatabase.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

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

TEST_F(CFxIOImplTest, EachFormatWritesAndReadsBackItsOwnFiles)
{
  CFxIOImpl io(vxtest::binDir());
  EXPECT_FALSE(io.IsLoaded(CFxIOImpl::kDwf));
  ASSERT_TRUE(io.WriteDwfFile(drawing(), path("a.dwf")));
  EXPECT_TRUE(io.IsLoaded(CFxIOImpl::kDwf));
  EXPECT_FALSE(io.IsLoaded(CFxIOImpl::kShp));
  EXPECT_FALSE(io.ReadDwfFile(path("a.dwf")).isNull());

  ASSERT_TRUE(io.WriteShpFile(drawing(), path("a.shp")));
  EXPECT_FALSE(io.ReadShpFile(path("a.shp")).isNull());

  ASSERT_TRUE(io.WriteLegacyFile(drawing(), path("a.flx"), 17));
  CFxFileData::FlxVersion version = 14;
  EXPECT_FALSE(io.ReadLegacyFile(path("a.flx"), version).isNull());
  EXPECT_EQ(version, 17);

  // A library refuses another format's file, a missing file and bytes that are no drawing.
  EXPECT_TRUE(io.ReadShpFile(path("a.dwf")).isNull());
  EXPECT_TRUE(io.ReadDwfFile(path("missing.dwf")).isNull());
  QFile junk(m_dir.filePath(QStringLiteral("junk.shp")));
  junk.open(QIODevice::WriteOnly);
  junk.write("VXSHP 1\nnot a drawing\n");
  junk.close();
  EXPECT_TRUE(io.ReadShpFile(path("junk.shp")).isNull());
  version = 14;
  EXPECT_TRUE(io.ReadLegacyFile(path("a.dwf"), version).isNull());
  EXPECT_EQ(version, 14);
  EXPECT_FALSE(io.WriteShpFile(OdDbDatabasePtr(), path("b.shp")));
  EXPECT_FALSE(io.WriteShpFile(drawing(), path("nofolder/b.shp")));

  io.UnloadLibraries();
  for (int f : {0, 1, 2})
    EXPECT_FALSE(io.IsLoaded(f));
  EXPECT_FALSE(io.ReadShpFile(path("a.shp")).isNull()) << "loaded again after unloading";
}

TEST_F(CFxIOImplTest, AMissingLibraryFailsAndIsTriedAgainLater)
{
  QTemporaryDir folder;
  ASSERT_TRUE(CFxIOImpl(vxtest::binDir()).WriteShpFile(drawing(), path("a.shp")));
  CFxIOImpl io(folder.path());
  EXPECT_TRUE(io.ReadShpFile(path("a.shp")).isNull());
  EXPECT_FALSE(io.WriteShpFile(drawing(), path("b.shp")));
  EXPECT_FALSE(io.IsLoaded(CFxIOImpl::kShp));
  io.UnloadLibraries();
  const QString name = QString::fromLatin1(CFxIOImpl::LibraryName(CFxIOImpl::kShp)) + QLatin1String(".so");
  ASSERT_TRUE(QFile::copy(QDir(vxtest::binDir()).filePath(name), folder.filePath(name)));
  EXPECT_FALSE(io.ReadShpFile(path("a.shp")).isNull());
  EXPECT_TRUE(io.IsLoaded(CFxIOImpl::kShp));
}
