// Block references drawn through their blocks' display lists: the graphics of nested references
// cost their blocks, not their expansion, and what lies at the bottom of them is drawn, picked
// and snapped where the references put it; clipped references keep only what shows.
#include "CFxOsnapFinder.h"
#include "CFxPickShapeBuilder.h"
#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "MeterServices.h"
#include "NestedBlockDrawing.h"
#include "OdStaticRxObject.h"
#include "OdDbLinetypeTableRecord.h"
#include "ViewFixture.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

const QRgb kWhite = 0xFFFFFF;

// Points of a space's graphics and of the block lists its references are drawn through.
std::size_t pointsHeld(const CFxScene& scene, const CFxScene::Space& space)
{
  std::size_t points = space.points.size();
  for (std::uint32_t serial = 1; serial < 100000; ++serial)
    if (const CFxBlockGraphics::List* list = scene.BlockLists().Get(serial))
      points += list->graphics.points.size();
  return points;
}

// The device segments painted of a space through the transformation.
std::vector<QLineF> painted(const CFxScene& scene, const CFxScene::Space& space, const QTransform& toDevice)
{
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  std::vector<QLineF> lines;
  std::vector<QPointF> dots;
  CFxScenePainter scenePainter(painter, scene.Layers(), CFxScenePainter::Options());
  scenePainter.SetRecorder(&lines, &dots);
  scenePainter.PaintSpace(space, toDevice, QRectF(0, 0, 400, 400));
  scenePainter.Flush();
  return lines;
}

} // namespace

// Ten references a block, five levels (ten thousand lines a reference at the top), ten on top:
// a hundred thousand lines shown, a few hundred points held, a regeneration builds the ten
// references and the five lists again.
TEST(CFxBlockLists, NestedReferencesCostTheirBlocksNotTheirExpansion)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  const std::vector<OdDbObjectId> blocks = nestedblocks::makeNestedBlocks(db.get(), 10, 5);
  nestedblocks::insertRows(db.get(), blocks.back(), 10);
  OdStaticRxObject<CFxScene> scene(db.get());
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), 10u);
  EXPECT_LE(scene.BlockLists().Count(), 5u);
  EXPECT_LT(pointsHeld(scene, *space), 1000u);
  // Every reference's box is its block's whole row: L5 is 19,999 units wide.
  for (const CFxScene::Record& r : space->records)
  {
    EXPECT_FALSE(r.IsIncomplete());
    EXPECT_NEAR(r.box.left(), 0.0, 1e-9);
    EXPECT_NEAR(r.box.right(), 19999.0, 1e-6);
  }

  const std::size_t builds = scene.BuildCount();
  scene.RegenerateAll();
  EXPECT_EQ(scene.BuildCount() - builds, 10u);
  EXPECT_LE(scene.BlockLists().Count(), 5u);
  EXPECT_LT(pointsHeld(scene, *scene.SpaceOf(db->getModelSpaceId())), 1000u);

  // Painted where the lines are twenty pixels long: the bottom block's lines of the first ten
  // rows' first twenty units, each where its references put it.
  const std::vector<QLineF> lines = painted(scene, *space, QTransform(20, 0, 0, -20, 0, 390));
  std::size_t whole = 0;
  for (const QLineF& l : lines)
  {
    EXPECT_NEAR(l.p1().y(), l.p2().y(), 1e-9);
    const double y = (390 - l.p1().y()) / 20;
    EXPECT_NEAR(y, std::round(y / 2) * 2, 1e-9);   // on a row
    whole += std::fabs(l.length() - 20) < 1e-6 && std::fmod(l.p1().x() / 20 + 1e-9, 2.0) < 1e-6 ? 1 : 0;
  }
  EXPECT_GE(whole, 100u);
}

// A line at the bottom of two nested references, each turned, scaled and moved: drawn, picked
// and snapped to where the references put it, and nowhere else.
TEST(CFxBlockLists, TheBottomOfNestedReferencesIsDrawnPickedAndSnappedInPlace)
{
  ViewFixture f;
  const OdDbObjectId inner = nestedblocks::addBlock(f.db, QStringLiteral("INNER"));
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(inner.openObject(OdDb::kForWrite));
    nestedblocks::addLine(block.get(), 0, 0, 1, 0);
  }
  const OdDbObjectId outer = nestedblocks::addBlock(f.db, QStringLiteral("OUTER"));
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(outer.openObject(OdDb::kForWrite));
    nestedblocks::insert(block.get(), inner, 2, 3, 2, M_PI / 2);   // (2, 3)-(2, 5)
  }
  OdDbObjectId top;
  {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(f.db->getModelSpaceId().openObject(OdDb::kForWrite));
    top = nestedblocks::insert(ms.get(), outer, 20, 20, 3);   // (26, 29)-(26, 35)
  }
  f.Show();
  const QImage image = f.Grab();
  EXPECT_GT(f.Count(image, 26, 32, 1, kWhite), 0);
  EXPECT_EQ(f.Drawn(image, 30, 32, 2), 0);
  EXPECT_EQ(f.Drawn(image, 23, 20, 2), 0);

  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(f.db->getModelSpaceId());
  ASSERT_EQ(space->records.size(), 1u);
  EXPECT_NEAR(space->records[0].box.left(), 26, 1e-9);
  EXPECT_NEAR(space->records[0].box.top(), 29, 1e-9);
  EXPECT_NEAR(space->records[0].box.bottom(), 35, 1e-9);
  OdDbEntityPtr ref = OdDbEntity::cast(top.openObject());
  const CFxPickShape shape = CFxPickShapeBuilder::Shown(top, ref.get(), space);
  EXPECT_LT(shape.DistanceTo(QPointF(26.05, 33)), 0.1);
  EXPECT_GT(shape.DistanceTo(QPointF(27, 33)), 0.9);

  const auto snap = CFxOsnapFinder::FindAmong({ top }, 1 << (CFxOsnapFinder::kEnd - 1), QPointF(26.1, 35.2), 0.6);
  ASSERT_TRUE(snap.has_value());
  EXPECT_TRUE(snap->point.isEqualTo(OdGePoint3d(26, 35, 0), OdGeTol(1e-9)));
}

// A dashed line in a block cuts its dashes in world units through a list of any scale, as the
// same line drawn in model space does.
TEST(CFxBlockLists, DashesThroughAScaledReferenceKeepTheirWorldLength)
{
  for (const double scale : { 1.0, 2.0, 0.5 })
  {
    SCOPED_TRACE(scale);
    OdDbDatabasePtr db = rendertest::newDrawing();
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(OdString(u"DASH1"));
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 1);
    dashed->setDashLengthAt(1, -1);
    dashed->setPatternLength(2);
    OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject(OdDb::kForWrite));
    const OdDbObjectId dashId = linetypes->add(dashed);
    linetypes.release();
    dashed.release();
    const OdDbObjectId block = nestedblocks::addBlock(db.get(), QStringLiteral("DASHED"));
    {
      OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
      OdDbLinePtr line = OdDbLine::cast(nestedblocks::addLine(b.get(), 0, 0, 20 / scale, 0).openObject(OdDb::kForWrite));
      line->setLinetype(dashId);
    }
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    nestedblocks::insert(ms.get(), block, 0, 0, scale);
    OdDbLinePtr line = OdDbLine::cast(nestedblocks::addLine(ms.get(), 0, 5, 20, 5).openObject(OdDb::kForWrite));
    line->setLinetype(dashId);
    line.release();
    ms.release();
    OdStaticRxObject<CFxScene> scene(db.get());
    const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
    ASSERT_EQ(space->records.size(), 2u);
    const std::vector<QLineF> lines = painted(scene, *space, QTransform::fromScale(10, 10));
    std::vector<QLineF> inBlock, inSpace;
    for (const QLineF& l : lines)
      (l.p1().y() < 25 ? inBlock : inSpace).push_back(l);
    ASSERT_EQ(inBlock.size(), inSpace.size());
    ASSERT_EQ(inBlock.size(), 10u);
    for (std::size_t i = 0; i < inBlock.size(); ++i)
    {
      EXPECT_NEAR(inBlock[i].p1().x(), inSpace[i].p1().x(), 1e-6);
      EXPECT_NEAR(inBlock[i].p2().x(), inSpace[i].p2().x(), 1e-6);
    }
  }
}

// A clipped reference of nested blocks keeps only what its boundary lets show: its box is the
// boundary's, and nothing outside it is painted.
TEST(CFxBlockLists, AClippedReferenceOfNestedBlocksShowsOnlyWhatItsBoundaryLetsShow)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  const std::vector<OdDbObjectId> blocks = nestedblocks::makeNestedBlocks(db.get(), 10, 3);   // 10 rows of 10 lines
  const std::vector<OdDbObjectId> refs = nestedblocks::insertRows(db.get(), blocks.back(), 1);
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refs[0].openObject(OdDb::kForWrite));
    nestedblocks::clipReference(ref.get(), nestedblocks::ringBoundary(QPointF(30, 0), 10.5, 2000));
  }
  OdStaticRxObject<CFxScene> scene(db.get());
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  ASSERT_EQ(space->records.size(), 1u);
  const QRectF box = space->records[0].box;
  EXPECT_GE(box.left(), 19.5 - 1e-9);
  EXPECT_LE(box.right(), 40.5 + 1e-9);
  const std::vector<QLineF> lines = painted(scene, *space, QTransform::fromScale(5, 5).translate(0, 10));
  ASSERT_FALSE(lines.empty());
  for (const QLineF& l : lines)
  {
    EXPECT_GE(std::min(l.p1().x(), l.p2().x()), 19.5 * 5 - 1);
    EXPECT_LE(std::max(l.p1().x(), l.p2().x()), 40.5 * 5 + 1);
  }
}

namespace {
// The host of a drawing, its warnings kept.
class WarnedServices : public rendertest::MeterServices
{
public:
  QStringList warnings;
  void warning(const OdString& message) override { warnings << message.qstr(); }
};
// Blocks named prefix1..prefix12, each inserting the one before eight times at half its size
// (turned a little more each time), the first holding one line; model space inserts the last
// at (x, y) by the scale.
OdDbDatabasePtr eightTimesTwelveDeep(const QString& prefix, double x, double y, double scale)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  std::vector<OdDbObjectId> blocks;
  for (int level = 1; level <= 12; ++level) {
    const OdDbObjectId id = nestedblocks::addBlock(db.get(), prefix + QString::number(level));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (level == 1)
      nestedblocks::addLine(block.get(), 0, 0, 1, 0);
    else
      for (int i = 0; i < 8; ++i)
        nestedblocks::insert(block.get(), blocks.back(), i * 1.5, i % 3, 0.5, 0.1 * i);
    blocks.push_back(id);
  }
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  nestedblocks::insert(ms.get(), blocks.back(), x, y, scale);
  return db;
}
} // namespace

// Blocks that each insert the next eight times at half its size, twelve deep, keep their size
// from level to level: a view of them would draw eight to the eleventh lines. One painting
// draws at most its bound of references through their lists, the rest as their boxes, and the
// user is told once.
TEST(CFxBlockLists, ReferencesNestedPastTheBoundOfAPaintingAreDrawnAsTheirBoxes)
{
  OdDbDatabasePtr db = eightTimesTwelveDeep(QStringLiteral("N"), 10, 40, 3.0);
  static OdStaticRxObject<WarnedServices> services;
  services.warnings.clear();
  db->setAppServices(&services);
  {
    ViewFixture f(db);
    f.Show();
    f.Grab();
    QImage image(200, 200, QImage::Format_RGB32);
    CFxDisplayDeviceImpl::PaintStats stats;
    {
      QPainter painter(&image);
      f.device->Paint(painter, image.rect(), &stats);
    }
    EXPECT_GT(stats.lines, 0u) << "no box drawn";
    EXPECT_EQ(services.warnings.count(QStringLiteral(
                "Block references nested too many times over to draw in full are shown as their boxes.")),
              1)
      << services.warnings.join('\n').toStdString();
    // Painted again, it is not told again.
    {
      QPainter painter(&image);
      f.device->Paint(painter, image.rect(), &stats);
    }
    EXPECT_EQ(services.warnings.size(), 1);
  }
  db->setAppServices(nullptr);
}

// A block's list keeps the outline of what it draws: a reference's box is that outline carried
// to it, as tight as its lines, where the list's box carried level by level through turned
// references would grow at each level (and ZOOM E would show the drawing small in a corner).
TEST(CFxBlockLists, TheBoxOfTurnedNestedReferencesIsTheBoxOfTheirLines)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  // B1: the line (0,0)-(1,0); each level above holds one reference of the one below, turned
  // 45 degrees; eight levels turn it by a full turn, back to where it was.
  std::vector<OdDbObjectId> blocks;
  for (int level = 1; level <= 8; ++level) {
    const OdDbObjectId id = nestedblocks::addBlock(db.get(), QStringLiteral("T%1").arg(level));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (level == 1)
      nestedblocks::addLine(block.get(), 0, 0, 1, 0);
    else
      nestedblocks::insert(block.get(), blocks.back(), 0, 0, 1.0, M_PI / 4);
    blocks.push_back(id);
  }
  {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    nestedblocks::insert(ms.get(), blocks.back(), 10, 20, 2.0, M_PI / 4);
  }
  OdStaticRxObject<CFxScene> scene(db.get());
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), 1u);
  // Eight turns of 45 degrees: the line lies along x again, two units long from (10, 20).
  const QRectF box = space->records[0].box;
  EXPECT_NEAR(box.left(), 10.0, 1e-6);
  EXPECT_NEAR(box.right(), 12.0, 1e-6);
  EXPECT_NEAR(box.top(), 20.0, 1e-6);
  EXPECT_NEAR(box.bottom(), 20.0, 1e-6);
}

// Past what one painting may draw, blocks nested too many times over are drawn in full down to
// the same level everywhere and as small boxes below it: every reference shares what is left
// evenly with the other references of its list. Drawn depth first until the bound, the first
// corner would be whole and the rest large boxes as wide as half the drawing.
TEST(CFxBlockLists, ReferencesPastTheBoundAreSmallBoxesSpreadEvenly)
{
  OdDbDatabasePtr db = eightTimesTwelveDeep(QStringLiteral("E"), 0, 0, 1.0);
  OdStaticRxObject<CFxScene> scene(db.get());
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), 1u);
  // The drawing fitted to 360 pixels of the 400.
  const QRectF box = space->records[0].box;
  const double scale = 360.0 / std::max(box.width(), box.height());
  const QTransform toDevice = QTransform::fromTranslate(-box.left(), -box.top()) * QTransform::fromScale(scale, -scale)
                              * QTransform::fromTranslate(20, 380);
  const std::vector<QLineF> lines = painted(scene, *space, toDevice);
  ASSERT_FALSE(lines.empty());
  double longest = 0;
  QRectF reached;
  for (const QLineF& l : lines) {
    longest = std::max(longest, l.length());
    reached = reached.united(QRectF(l.p1(), l.p2()).normalized());
  }
  EXPECT_LT(longest, 360.0 / 8) << "a box past the bound is as large as a block near the top";
  // And the whole drawing is drawn, not only its first corner.
  EXPECT_GT(std::max(reached.width(), reached.height()), 360.0 * 0.8);
}
