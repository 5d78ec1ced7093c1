// PASTECLIP: the drawing on the clipboard inserted at the point given, moved from its base
// point, as one undo step; clipboards without a readable drawing insert nothing.
#include "CommandHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "BenchmarkDrawing.h"
#include "CFxGeometryDrag.h"
#include "OdDbBlockTableRecord.h"
#include "DxfTags.h"
#include "OdDbCircle.h"
#include "OdDbEntityCopy.h"
#include "OdDbLine.h"
#include "OdMemoryStream.h"

namespace {

QByteArray dxfOf(OdDbDatabase* db)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
  return stream->data();
}

void putOnClipboard(const QString& type, const QByteArray& bytes)
{
  auto* data = new QMimeData;
  data->setData(type, bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

class ClipboardCommandsTest : public CommandHarness
{
protected:
  // What a copy of a line (0,0)-(10,0) and a circle at (20,5) radius 5 puts on the clipboard:
  // their drawing, based at their lower left corner (0,0) - here moved to (0,-2).
  QByteArray copiedDrawing()
  {
    OdDbDatabasePtr source = OdDbDatabase::createObject();
    source->initialize(OdDb::kMetric);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(source->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(20, 5, 0));
    circle->setRadius(5);
    const std::vector<OdDbObjectId> ids{ space->appendOdDbEntity(line.get()), space->appendOdDbEntity(circle.get()) };
    return dxfOf(OdDbEntityCopy::wblock(source.get(), ids, OdGePoint3d(0, -2, 0), nullptr).get());
  }
};

} // namespace

TEST_F(ClipboardCommandsTest, PastedEntitiesMoveFromTheDrawingsBasePointToThePointGivenAndGoWithOneUndo)
{
  putOnClipboard("image/vnd.dxf", copiedDrawing());
  run("PASTECLIP", { "100,100" });
  const std::vector<OdDbEntityPtr> pasted = entities();
  ASSERT_EQ(pasted.size(), 2u);
  // Moved by (100,100) - (0,-2).
  const OdDbLinePtr line = OdDbLine::cast(pasted[0].get());
  const OdDbCirclePtr circle = OdDbCircle::cast(pasted[1].get());
  ASSERT_FALSE(line.isNull());
  ASSERT_FALSE(circle.isNull());
  EXPECT_EQ(line->startPoint(), OdGePoint3d(100, 102, 0));
  EXPECT_EQ(line->endPoint(), OdGePoint3d(110, 102, 0));
  EXPECT_EQ(circle->center(), OdGePoint3d(120, 107, 0));
  EXPECT_EQ(circle->radius(), 5);
  EXPECT_TRUE(printed("Specify insertion point:"));

  // Pasted again: both copies again. One U takes the second paste away whole.
  run("PASTECLIP", { "0,0" });
  EXPECT_EQ(entities().size(), 4u);
  run("U", {});
  EXPECT_EQ(entities().size(), 2u);
  run("U", {});
  EXPECT_TRUE(entities().empty());
}

// What another program puts, or nothing the program can read: a clear message, nothing inserted,
// and no point asked for.
TEST_F(ClipboardCommandsTest, AClipboardWithoutAReadableDrawingInsertsNothing)
{
  const QByteArray whole = copiedDrawing();
  putOnClipboard("text/plain", "0,0");
  run("PASTECLIP", {});
  EXPECT_TRUE(printed("The clipboard holds no drawing.")) << qPrintable(output.join('\n'));
  struct Case
  {
    const char* name;
    QByteArray bytes;
    const char* says;
  };
  const Case cases[] = {
    { "not a drawing", "GIF89a", "cannot be read" },
    { "damaged", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\nten\n0\n0\nENDSEC\n0\nEOF\n"), "cannot be read" },
    { "cut short", whole.left(whole.size() / 2), "cannot be read" },
    { "empty", QByteArray(), "cannot be read" },
    { "base point not a number", vxtest::DxfTags("0 SECTION|2 HEADER|9 $INSBASE|10 nan|20 0|30 0|0 ENDSEC|"
                                                 "0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|0 EOF"),
      "cannot be read" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putOnClipboard("image/vnd.dxf", c.bytes);
    const QString why = failure("PASTECLIP", {});
    EXPECT_TRUE(why.contains(QLatin1String(c.says))) << qPrintable(why);
    EXPECT_TRUE(entities().empty());
  }
}

// The benchmark drawing's whole DXF, copied: every entity arrives.
TEST_F(ClipboardCommandsTest, AWholeLargeDrawingPastesComplete)
{
  OdDbDatabasePtr large = makeBenchmarkDrawing(100000);
  putOnClipboard("image/vnd.dxf", dxfOf(large.get()));
  run("PASTECLIP", { "0,0" });
  EXPECT_EQ(entities().size(), 100000u);
}

// A small drawing whose dimensions' blocks each draw ten dimensions of the block below, six
// deep, pastes as what it holds: each block once, in proportion to the drawing read.
TEST_F(ClipboardCommandsTest, NestedBlocksPasteOnceEach)
{
  const QByteArray nested = vxtest::DxfTags(vxtest::NestedDimensionBlocks(6, 10));
  ASSERT_LT(nested.size(), 64 * 1024);
  putOnClipboard("image/vnd.dxf", nested);
  const std::size_t before = OdDbEntityCopy::entityCount(db.get());
  run("PASTECLIP", { "5,5" });
  EXPECT_EQ(entities().size(), 10u);
  // The ten dimensions and the six blocks below them: 61 entities in all.
  EXPECT_EQ(OdDbEntityCopy::entityCount(db.get()) - before, 61u) << qPrintable(output.join('\n'));
}

// A copy that would make more than its bound in proportion to the drawing it comes from is
// refused, saying so, before anything is added.
TEST_F(ClipboardCommandsTest, ACopyOutOfProportionIsRefusedBeforeAnythingIsAdded)
{
  OdDbDatabasePtr nested = vxtest::ReadDxf(vxtest::NestedDimensionBlocks(3, 4));
  const std::vector<OdDbObjectId> ids = OdDbBlockTableRecord::cast(nested->getModelSpaceId().openObject())->entityIds();
  // 4 + 4 + 4 + 1 entities held; the copy moved makes as many.
  QString error;
  EXPECT_TRUE(CFxGeometryDrag::CopyStaysInProportion(nested.get(), ids, OdGeVector3d(1, 0, 0), error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(CFxGeometryDrag::CopyStaysInProportion(nested.get(), ids, OdGeVector3d(1, 0, 0), error, 0));
  EXPECT_TRUE(error.contains(QLatin1String("would make 13 objects"))) << qPrintable(error);
  EXPECT_TRUE(error.contains(QLatin1String("nothing was added"))) << qPrintable(error);
}
