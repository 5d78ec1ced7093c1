// ._DROPGEOMETRY: geometry dragged from a drawing and dropped into this one, answered as the
// document window's drop answers it.
#include "CommandHarness.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include "CFxGeometryDrag.h"
#include "CFxGeometryDropTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntityCopy.h"
#include "OdDbLine.h"
#include "OdDbViewport.h"
#include "OdMemoryStream.h"

namespace {

class DropGeometryTest : public CommandHarness
{
protected:
  void SetUp() override
  {
    CommandHarness::SetUp();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    lineId = space->appendOdDbEntity(line.get());
    file = dir.filePath(QStringLiteral("AB12CD.dxf"));
  }
  // The drag's temporary drawing, as the side that starts the drag writes it.
  void writeTemporaryDrawing(const OdGePoint3d& base)
  {
    OdDbDatabasePtr alone = OdDbEntityCopy::wblock(db.get(), {lineId}, base, nullptr);
    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    alone->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(stream->data());
  }
  std::vector<OdDbLinePtr> lines()
  {
    std::vector<OdDbLinePtr> out;
    for (const OdDbEntityPtr& e : entities())
      out.push_back(OdDbLine::cast(e.get()));
    return out;
  }

  QTemporaryDir dir;
  QString file;
  OdDbObjectId lineId;
};

} // namespace

TEST_F(DropGeometryTest, CopyAndMoveWithinTheDrawingDisplaceFromTheDragsStart)
{
  // Dragged from (1,1), dropped at (6,8): a copy lands 5 right and 7 up; a move then takes
  // the original there too.
  for (const char* kind : {"COPY", "MOVE"}) {
    QString token;
    std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, OdGePoint3d(1, 1, 0), {db.get(), {lineId}}, &token);
    const CFxGeometryDropTable::Scope drop(data.get());
    run("DROPGEOMETRY", {file, "6,8", kind, drop.Token()});
    CFxGeometryDrag::Finish(token);
  }
  const std::vector<OdDbLinePtr> now = lines();
  ASSERT_EQ(now.size(), 2u);
  for (const OdDbLinePtr& line : now) {
    EXPECT_EQ(line->startPoint(), OdGePoint3d(5, 7, 0));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(15, 7, 0));
  }
  EXPECT_TRUE(printed("1 entities moved."));
}

// From another drawing open in this run: a copy lands at the drop point relative to the drag's
// start, and a move is a copy too (the other drawing keeps its entity).
TEST_F(DropGeometryTest, AnotherDrawingsEntitiesAreCopiedToTheDropPoint)
{
  OdDbDatabasePtr other = OdDbDatabase::createObject();
  other->initialize();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(2, 3, 0));
  line->setEndPoint(OdGePoint3d(4, 3, 0));
  const OdDbObjectId otherLine =
      OdDbBlockTableRecord::cast(other->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line.get());
  line.release();
  for (const char* kind : {"COPY", "MOVE"}) {
    QString token;
    std::unique_ptr<QMimeData> data =
        CFxGeometryDrag::Start(file, OdGePoint3d(2, 3, 0), {other.get(), {otherLine}}, &token);
    const CFxGeometryDropTable::Scope drop(data.get());
    run("DROPGEOMETRY", {file, "20,30", kind, drop.Token()});
    CFxGeometryDrag::Finish(token);
    EXPECT_TRUE(printed("1 entities copied.")) << kind;
  }
  const std::vector<OdDbLinePtr> now = lines();
  ASSERT_EQ(now.size(), 3u);
  for (std::size_t i = 1; i < now.size(); ++i) {
    EXPECT_EQ(now[i]->startPoint(), OdGePoint3d(20, 30, 0));
    EXPECT_EQ(now[i]->endPoint(), OdGePoint3d(22, 30, 0));
  }
  const OdDbLinePtr left = OdDbLine::cast(otherLine.openObject());
  ASSERT_FALSE(left.isNull());
  EXPECT_EQ(left->startPoint(), OdGePoint3d(2, 3, 0));
}

TEST_F(DropGeometryTest, AnotherRunsDragArrivesThroughItsTemporaryDrawing)
{
  writeTemporaryDrawing(OdGePoint3d(0, 0, 0));
  std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, OdGePoint3d(0, 0, 0), {}, nullptr);
  // Another process's data: its process id and token mean nothing here.
  data->setData(CFxGeometryDrag::SourceKey(), QByteArray("1 f00d"));
  const CFxGeometryDropTable::Scope drop(data.get());
  run("DROPGEOMETRY", {file, "100,0", "MOVE", drop.Token()});
  const std::vector<OdDbLinePtr> now = lines();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0]->startPoint(), OdGePoint3d(0, 0, 0));  // a move from elsewhere is a copy
  EXPECT_EQ(now[1]->startPoint(), OdGePoint3d(100, 0, 0));
  EXPECT_TRUE(printed("1 entities copied."));
}

// A viewport dragged from a sheet and dropped while model space is shown would show nothing
// meaningful there: it is left out, and the user is told why; dropped on a sheet it lands.
TEST_F(DropGeometryTest, AViewportDroppedIntoModelSpaceIsLeftOutWithAReason)
{
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setCenterPoint(OdGePoint3d(50, 50, 0));
  viewport->setWidth(40);
  viewport->setHeight(30);
  viewport->setNumber(2);
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
  const OdDbObjectId viewportId = sheet->appendOdDbEntity(viewport.get());
  sheet.release();
  viewport.release();
  const auto dropBoth = [&] {
    QString token;
    std::unique_ptr<QMimeData> data =
        CFxGeometryDrag::Start(file, OdGePoint3d(0, 0, 0), {db.get(), {lineId, viewportId}}, &token);
    const CFxGeometryDropTable::Scope drop(data.get());
    run("DROPGEOMETRY", {file, "5,0", "COPY", drop.Token()});
    CFxGeometryDrag::Finish(token);
  };
  dropBoth();
  EXPECT_TRUE(printed("1 entities copied."));
  EXPECT_TRUE(printed("1 viewports were left out: a viewport can be placed only on a sheet."));
  db->setCurrentLayout(OdString(u"Layout1"));
  dropBoth();
  EXPECT_TRUE(printed("2 entities copied."));
  EXPECT_FALSE(printed("left out"));
  sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  int viewports = 0;
  for (const OdDbObjectId& id : sheet->entityIds())
    if (OdDbViewportPtr v = OdDbViewport::cast(id.openObject()); !v.isNull() && v->centerPoint() == OdGePoint3d(55, 50, 0))
      ++viewports;
  EXPECT_EQ(viewports, 1);
}

TEST_F(DropGeometryTest, LinksForgedTokensAndStrangeDataAreRefused)
{
  QString token;
  std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, OdGePoint3d(), {db.get(), {lineId}}, &token);
  const CFxGeometryDropTable::Scope drop(data.get());
  EXPECT_TRUE(failure("DROPGEOMETRY", {file, "1,1", "LINK", drop.Token()}).contains("cannot be linked"));
  EXPECT_EQ(failure("DROPGEOMETRY", {file, "1,1", "COPY", "DROP-0123456789abcdef"}), QString("No geometry is being dropped."));
  // The file named must be the one the data name.
  EXPECT_EQ(failure("DROPGEOMETRY", {dir.filePath("other.dxf"), "1,1", "COPY", drop.Token()}),
            QString("No geometry is being dropped."));
  // A base point that is no three numbers.
  data->setData(CFxGeometryDrag::BaseKey(), QByteArray("\x00\x00\x00\x02", 4));
  EXPECT_EQ(failure("DROPGEOMETRY", {file, "1,1", "COPY", drop.Token()}), QString("No geometry is being dropped."));
  EXPECT_EQ(lines().size(), 1u);
  CFxGeometryDrag::Finish(token);
}

TEST(CFxGeometryDrag, TheDataCarryNoAddressAndTheDrawingGoesWithTheDrag)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("XY34ZW.dxf"));
  QFile(file).open(QIODevice::WriteOnly);
  QString token;
  std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, OdGePoint3d(1, 2, 3), {}, &token);
  EXPECT_EQ(data->text(), QStringLiteral("._DROPGEOMETRY"));
  EXPECT_FALSE(data->hasFormat(QStringLiteral("DATABASE")));
  EXPECT_FALSE(data->hasFormat(QStringLiteral("ENTITIES")));
  CFxGeometryDrag::Read read;
  ASSERT_TRUE(CFxGeometryDrag::ReadData(data.get(), read));
  EXPECT_EQ(read.file, file);
  EXPECT_EQ(read.base, OdGePoint3d(1, 2, 3));
  EXPECT_NE(read.live, nullptr);
  CFxGeometryDrag::Finish(token);
  ASSERT_TRUE(CFxGeometryDrag::ReadData(data.get(), read));
  EXPECT_EQ(read.live, nullptr);  // the drag has ended
  // Another program run may still be reading the drawing; it goes later, and at exit at the latest.
  CFxGeometryDrag::SweepTemporaryDrawings();
  EXPECT_FALSE(QFile::exists(file));
}
