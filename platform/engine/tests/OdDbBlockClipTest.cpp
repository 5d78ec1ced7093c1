// Clipped block references as files give them (made by tests/data/make_clipped_blocks.py): the
// boundary in the block's coordinates, the inverted mark, and the clip through a save and a
// new read; damaged filters clip nothing.
#include <gtest/gtest.h>

#include "Ezdxf.h"
#include "OdDbBlockClip.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// Makes the drawing with the references' specifications; false when ezdxf is not there.
bool makeDrawing(const QString& path, const QStringList& references)
{
  if (!vxtest::HaveEzdxf())
    return false;
  const QString out = vxtest::RunPython(vxtest::dataPath(QStringLiteral("make_clipped_blocks.py")),
                                        QStringList{ path } + references);
  EXPECT_FALSE(out.startsWith(QStringLiteral("script failed"))) << out.toStdString();
  return true;
}

// The clips of the drawing's block references, in the order of model space (an empty boundary
// for a reference without one).
std::vector<OdDbBlockClip> clipsOf(const QString& path)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  std::vector<OdDbBlockClip> clips;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->objectId().openObject());
    if (ref.isNull())
      continue;
    OdDbBlockClip clip;
    OdDbBlockClip::of(ref.get(), clip);
    clips.push_back(clip);
  }
  return clips;
}

std::vector<OdGePoint3d> corners(double x0, double y0, double x1, double y1)
{
  return { OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y0, 0), OdGePoint3d(x1, y1, 0), OdGePoint3d(x0, y1, 0) };
}

void expectBoundary(const OdDbBlockClip& clip, const std::vector<OdGePoint3d>& expected, bool inverted)
{
  ASSERT_EQ(clip.boundary.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(clip.boundary[i].distanceTo(expected[i]), 1e-9) << "vertex " << i;
  EXPECT_EQ(clip.inverted, inverted);
}

} // namespace

TEST(OdDbBlockClip, BoundariesInTheBlocksCoordinatesSurviveASave)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("clipped.dxf");
  if (!makeDrawing(path, { "10,10,2,30,rect:25:25:75:75", "150,0,1,0,poly:20:20:80:20:50:80:inverted", "0,150,1,0" }))
    GTEST_SKIP() << "ezdxf is not installed";
  std::vector<OdDbBlockClip> clips = clipsOf(path);
  ASSERT_EQ(clips.size(), 3u);
  // Two corners make a rectangle; the reference's own place, turn and scale leave the boundary
  // in the block's coordinates.
  expectBoundary(clips[0], corners(25, 25, 75, 75), false);
  expectBoundary(clips[1], { OdGePoint3d(20, 20, 0), OdGePoint3d(80, 20, 0), OdGePoint3d(50, 80, 0) }, true);
  EXPECT_TRUE(clips[2].boundary.empty());

  // Written by the engine and read again: the same clips, and ezdxf's audit finds nothing.
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  const QString saved = dir.filePath("saved.dxf");
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(out->data());
  file.close();
  clips = clipsOf(saved);
  ASSERT_EQ(clips.size(), 3u);
  expectBoundary(clips[0], corners(25, 25, 75, 75), false);
  expectBoundary(clips[1], { OdGePoint3d(20, 20, 0), OdGePoint3d(80, 20, 0), OdGePoint3d(50, 80, 0) }, true);
  EXPECT_EQ(vxtest::RunPython(QStringLiteral("-c"),
                              { QStringLiteral("import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n"
                                               "print(len(d.audit().errors), sum(1 for o in d.objects if o.dxftype()=='SPATIAL_FILTER'))"),
                                saved }),
            QStringLiteral("0 2"));
}

// A filter's damaged data (read from a hostile file) clips nothing rather than hiding the block
// or reading past its values.
TEST(OdDbBlockClip, DamagedFiltersClipNothing)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("clipped.dxf");
  if (!makeDrawing(path, { "0,0,1,0,rect:25:25:75:75" }))
    GTEST_SKIP() << "ezdxf is not installed";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray sound = file.readAll();
  file.close();
  ASSERT_EQ(clipsOf(path).front().boundary.size(), 4u);
  struct Case
  {
    const char* what;
    QByteArray from, to;
  };
  const Case cases[] = {
    { "more vertices than given", "AcDbSpatialFilter\n 70\n2\n", "AcDbSpatialFilter\n 70\n5\n" },
    { "a count beyond the limit", "AcDbSpatialFilter\n 70\n2\n", "AcDbSpatialFilter\n 70\n999999999\n" },
    { "a single vertex", "AcDbSpatialFilter\n 70\n2\n", "AcDbSpatialFilter\n 70\n1\n" },
    { "switched off", " 71\n1\n 72\n0\n", " 71\n0\n 72\n0\n" },
    { "a transformation beyond the numbers", " 73\n0\n 40\n1.0\n", " 73\n0\n 40\n1e308\n" },
    { "a filter of another kind", "SPATIAL_FILTER", "LAYER_FILTER" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray damaged = sound;
    ASSERT_TRUE(damaged.contains(c.from));
    damaged.replace(damaged.indexOf(c.from), c.from.size(), c.to);
    const QString bad = dir.filePath("bad.dxf");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
    out.close();
    std::vector<OdDbBlockClip> clips;
    try {
      clips = clipsOf(bad);
    } catch (const OdError& e) {
      ADD_FAILURE() << "the drawing is refused: " << e.description().qstr().toStdString();
      continue;
    }
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_TRUE(clips.front().boundary.empty());
  }
}
