// Polyface and polygon meshes and multiple inserts read from a file made by ezdxf: each is
// made as its own kind, answers its extents, moves whole, is copied with its vertices and is
// written back as ezdxf read it.
#include <gtest/gtest.h>

#include "Ezdxf.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntityCopy.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString script() { return vxtest::dataPath(QStringLiteral("meshes_and_arrays.py")); }

std::vector<OdDbObjectId> modelOf(OdDbDatabase* db)
{
  std::vector<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (auto it = model->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

// Finds the first object in model space order whose class is exactly T. Comparing isA() with
// T::desc() passes over objects of derived classes, which a cast would accept. The result is null
// when there is none, so callers check it before use.
template <class T> OdSmartPtr<T> first(OdDbDatabase* db)
{
  for (const OdDbObjectId& id : modelOf(db))
    if (OdDbObjectPtr o = id.openObject(); !o.isNull() && o->isA() == T::desc())
      return OdSmartPtr<T>(static_cast<T*>(o.get()));
  return OdSmartPtr<T>();
}

class MeshesAndArraysTest : public ::testing::Test
{
protected:
  // Runs before each test, so each one gets its own freshly made drawing and database. A skip or a
  // failed assertion here keeps the test body from running, so the bodies can rely on db and made.
  // The script's "make" command must print nothing: any output counts as a failure.
  void SetUp() override
  {
    if (!vxtest::HaveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_TRUE(dir.isValid());
    made = dir.filePath(QStringLiteral("made.dxf"));
    ASSERT_EQ(vxtest::RunPython(script(), {QStringLiteral("make"), made}), QString());
    db = OdDbDatabase::createObject();
    db->readFile(OdString(made));
  }

  // Removes the directory with its files when the fixture is destroyed, so made.dxf and saved.dxf
  // last only as long as one test.
  QTemporaryDir dir;
  QString made;
  OdDbDatabasePtr db;
};

} // namespace

TEST_F(MeshesAndArraysTest, EachIsReadAsItsOwnKindWithItsParts)
{
  OdDbPolyFaceMeshPtr faces = first<OdDbPolyFaceMesh>(db.get());
  ASSERT_FALSE(faces.isNull());
  EXPECT_EQ(faces->numVertices(), 6);
  EXPECT_EQ(faces->numFaces(), 2);
  // The square less its hidden first edge, and the triangle.
  EXPECT_EQ(faces->visibleEdges().size(), 3u + 3u);
  OdGeExtents3d extents;
  ASSERT_EQ(faces->getGeomExtents(extents), eOk);
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(20, 10, 5)));

  OdDbPolygonMeshPtr mesh = first<OdDbPolygonMesh>(db.get());
  ASSERT_FALSE(mesh.isNull());
  EXPECT_EQ(mesh->mSize(), 3);
  EXPECT_EQ(mesh->nSize(), 2);
  const std::vector<OdGePoint3d> points = mesh->vertexPositions();
  ASSERT_EQ(points.size(), 6u);
  // 3 by 2 gives 6 positions, so index 5 is the last one.
  EXPECT_TRUE(points[5].isEqualTo(OdGePoint3d(20, 110, 2)));

  OdDbMInsertBlockPtr array = first<OdDbMInsertBlock>(db.get());
  ASSERT_FALSE(array.isNull());
  EXPECT_EQ(array->columnCount(), 3);
  EXPECT_EQ(array->rowCount(), 2);
  EXPECT_DOUBLE_EQ(array->rowSpacing(), 7.0);
}

TEST_F(MeshesAndArraysTest, AMeshMovesAndIsCopiedWithItsVertices)
{
  OdDbPolyFaceMeshPtr faces = first<OdDbPolyFaceMesh>(db.get());
  ASSERT_FALSE(faces.isNull());
  const OdDbObjectId id = faces->objectId();
  // The pointer opened for read is let go before the same object is opened for write; the id kept
  // above finds it again. The inner block then closes the write before the next read.
  faces.release();
  {
    OdDbEntityPtr moving = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    ASSERT_EQ(moving->transformBy(OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0))), eOk);
  }
  faces = OdDbPolyFaceMesh::cast(id.openObject());
  // The first vertex was at the origin, so a move by (100, 0, 0) must show in the vertices
  // themselves and not just in the mesh's extents.
  EXPECT_TRUE(faces->vertexPositions().front().isEqualTo(OdGePoint3d(100, 0, 0)));

  std::vector<OdDbObjectId> copies;
  // The offset adds to the move already made: (100, 0, 0) + (0, 50, 0) puts the copy's first
  // vertex at (100, 50, 0).
  ASSERT_EQ(OdDbEntityCopy::copy(db.get(), {id}, OdGeVector3d(0, 50, 0), &copies), 0);
  ASSERT_EQ(copies.size(), 1u);
  OdDbPolyFaceMeshPtr copy = OdDbPolyFaceMesh::cast(copies[0].openObject());
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy->numVertices(), 6);
  EXPECT_EQ(copy->numFaces(), 2);
  EXPECT_TRUE(copy->vertexPositions().front().isEqualTo(OdGePoint3d(100, 50, 0)));
  EXPECT_TRUE(faces->vertexPositions().front().isEqualTo(OdGePoint3d(100, 0, 0))) << "the copy's vertices are its own";
  // Six and not seven: the hidden edge of the square stays hidden in the copy.
  EXPECT_EQ(copy->visibleEdges().size(), 6u);
}

TEST_F(MeshesAndArraysTest, WrittenBackEzdxfReadsThemAsItWroteThem)
{
  const QString before = vxtest::RunPython(script(), {QStringLiteral("read"), made});
  // Without this check, a script failing alike on both files would give equal texts and the
  // comparison below would pass.
  ASSERT_FALSE(before.startsWith(QStringLiteral("script failed")));
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  const QString saved = dir.filePath(QStringLiteral("saved.dxf"));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(out->data());
  // Closing flushes the buffered bytes, so the script, which opens the file by its path, reads all
  // of it.
  file.close();
  EXPECT_EQ(vxtest::RunPython(script(), {QStringLiteral("read"), saved}).toStdString(), before.toStdString());
}
