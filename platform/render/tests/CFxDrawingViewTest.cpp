// Pixel tests of the plain view widget on small drawings made by the engine and by ezdxf.
#include "OdDbHostAppServices.h"
#include "OdStaticRxObject.h"
#include "ViewFixture.h"

#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbXline.h"

#include <gtest/gtest.h>

namespace {
// Checks what the view paints by reading pixels back. Each test fills a small drawing through a
// ViewFixture, calls Show, grabs the widget as an image and counts pixels around world points.
// Count looks for one colour and Drawn for anything drawn, both in a square whose half-side is
// given in pixels. Several tests then change a layer, a lineweight setting or the host services
// and grab again, so they also cover how changes reach a view already shown. The colours here
// carry no alpha, so code that compares raw pixels masks them with 0xFFFFFF first.
const QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kYellow = 0xFFFF00;

// A null layer id leaves the line on the layer it was created with. Colour 256 is ByLayer, so the
// layer's colour shows unless a caller passes its own index.
OdDbObjectId addLineOn(OdDbDatabase* db, double x1, double y1, double x2, double y2, const OdDbObjectId& layer,
                       int colour = 256)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(x1, y1, 0));
  line->setEndPoint(OdGePoint3d(x2, y2, 0));
  if (!layer.isNull())
    line->setLayer(layer);
  line->setColorIndex(OdInt16(colour));
  return rendertest::addToModelSpace(db, line);
}

// Callers use the returned pointer as a temporary, so the write-open layer is let go at the end of
// the statement, before the next Grab reads it.
OdDbLayerTableRecordPtr openLayer(const OdDbObjectId& id)
{
  return OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite));
}

// A block of the given name holding one line from (0, 0) to (10, 0) in the given colour.
OdDbObjectId addBlock(OdDbDatabase* db, const QString& name, int colour)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(name));
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  // The id given by the table is what block references point to, so the block has to be added
  // before anything can insert it.
  const OdDbObjectId id = blocks->add(block);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  line->setColorIndex(OdInt16(colour));
  block->appendOdDbEntity(line);
  return id;
}

// The owner can be model space or another block, which is how the tests nest blocks. It must be
// open for write. The scale is the same on all three axes; colour 0 (ByBlock) hands on the colour
// of the enclosing reference.
OdDbObjectId insert(OdDbBlockTableRecord* owner, const OdDbObjectId& block, double x, double y, double scale,
                    int colour = 256)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  ref->setPosition(OdGePoint3d(x, y, 0));
  ref->setScaleFactors(OdGeVector3d(scale, scale, scale));
  ref->setColorIndex(OdInt16(colour));
  return owner->appendOdDbEntity(ref);
}
} // namespace

TEST(CFxDrawingViewTest, ColoursComeFromTheLayerTheEntityOrItsTrueColour)
{
  ViewFixture f;
  const OdDbObjectId red = rendertest::addLayer(f.db, QStringLiteral("Red"), 1);
  addLineOn(f.db, 10, 20, 90, 20, red);               // ByLayer: red
  addLineOn(f.db, 10, 40, 90, 40, red, 3);            // its own colour: green
  OdDbLinePtr trueColour = OdDbLine::createObject();
  trueColour->setStartPoint(OdGePoint3d(10, 60, 0));
  trueColour->setEndPoint(OdGePoint3d(90, 60, 0));
  trueColour->setTrueColor(0x123456);
  rendertest::addToModelSpace(f.db, trueColour);
  addLineOn(f.db, 10, 80, 90, 80, OdDbObjectId(), 7);   // colour 7 on a black background: white
  f.Show();
  const QImage image = f.Grab();
  // Half-side 2 gives a square of 5 x 5 pixels. A line one pixel thick crosses it in 5 of them, so
  // "more than 3" leaves room for one lost pixel.
  EXPECT_GT(f.Count(image, 50, 20, 2, kRed), 3);
  EXPECT_GT(f.Count(image, 50, 40, 2, kGreen), 3);
  EXPECT_GT(f.Count(image, 50, 60, 2, 0x123456), 3);
  EXPECT_GT(f.Count(image, 50, 80, 2, kWhite), 3);
  EXPECT_EQ(f.Drawn(image, 50, 30, 3), 0);

  // The layer's colour changes: the ByLayer line follows, the green one stays.
  openLayer(red)->setColorIndex(5);
  // Nothing asks for a repaint between the two grabs, so the layer's change must reach the picture
  // by itself.
  const QImage after = f.Grab();
  EXPECT_GT(f.Count(after, 50, 20, 2, kBlue), 3);
  // The old colour must be gone, not merely have the new one drawn beside it.
  EXPECT_EQ(f.Count(after, 50, 20, 2, kRed), 0);
  EXPECT_GT(f.Count(after, 50, 40, 2, kGreen), 3);
}

TEST(CFxDrawingViewTest, LayersOffAndFrozenHideTheirEntities)
{
  ViewFixture f;
  const OdDbObjectId a = rendertest::addLayer(f.db, QStringLiteral("A"), 1);
  const OdDbObjectId b = rendertest::addLayer(f.db, QStringLiteral("B"), 3);
  addLineOn(f.db, 10, 30, 90, 30, a);
  addLineOn(f.db, 10, 70, 90, 70, b);
  f.Show();
  struct Case
  {
    bool aOff, bFrozen;
  } cases[] = { { true, false }, { false, true }, { false, false } };
  for (const Case& c : cases)
  {
    // Both flags are written in each round, so no case inherits a state from the one before. The
    // last case clears both and shows that hidden lines come back.
    openLayer(a)->setIsOff(c.aOff);
    openLayer(b)->setIsFrozen(c.bFrozen);
    const QImage image = f.Grab();
    EXPECT_EQ(f.Drawn(image, 50, 30, 2) > 0, !c.aOff) << c.aOff << c.bFrozen;
    EXPECT_EQ(f.Drawn(image, 50, 70, 2) > 0, !c.bFrozen) << c.aOff << c.bFrozen;
  }
}

TEST(CFxDrawingViewTest, BlockReferencesDrawTheirBlockPlacedAndColouredByBlock)
{
  ViewFixture f;
  const OdDbObjectId inner = addBlock(f.db, QStringLiteral("INNER"), 0);   // ByBlock line
  // OUTER holds INNER at (0, 10), scale 1, ByBlock.
  OdDbBlockTableRecordPtr outer = OdDbBlockTableRecord::createObject();
  outer->setName(OdString(u"OUTER"));
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(f.db->getBlockTableId().openObject(OdDb::kForWrite));
  const OdDbObjectId outerId = blocks->add(outer);
  insert(outer, inner, 0, 10, 1, 0);
  // Lets go of the block and the block table before model space is filled and the view reads them.
  outer.release();
  blocks.release();
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(f.db->getModelSpaceId().openObject(OdDb::kForWrite));
  insert(ms, inner, 20, 20, 3, 1);     // red line from (20, 20) to (50, 20)
  // The offsets multiply: OUTER at (20, 50) with scale 2 puts INNER at (20, 50 + 2 * 10), and its
  // line of 10 becomes 20 long. Colour 5 passes through two ByBlock levels to reach that line.
  insert(ms, outerId, 20, 50, 2, 5);   // blue line from (20, 70) to (40, 70)
  ms.release();
  f.Show();
  const QImage image = f.Grab();
  // An unscaled line would end at x 30, so red at x 35 also proves the scale of 3.
  EXPECT_GT(f.Count(image, 35, 20, 2, kRed), 3);
  EXPECT_EQ(f.Drawn(image, 60, 20, 3), 0);   // beyond the scaled line's end
  EXPECT_GT(f.Count(image, 30, 70, 2, kBlue), 3);
  EXPECT_EQ(f.Drawn(image, 30, 50, 3), 0);   // nothing at the reference point itself
}

TEST(CFxDrawingViewTest, ABlockThatHoldsItselfIsDrawnOnceWithoutEndlessWork)
{
  ViewFixture f;
  const OdDbObjectId loop = addBlock(f.db, QStringLiteral("LOOP"), 2);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(loop.openObject(OdDb::kForWrite));
  insert(block, loop, 0, 5, 1);   // LOOP contains LOOP
  block.release();
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(f.db->getModelSpaceId().openObject(OdDb::kForWrite));
  insert(ms, loop, 40, 40, 1);
  ms.release();
  f.Show();
  const QImage image = f.Grab();
  EXPECT_GT(f.Count(image, 45, 40, 2, kYellow), 3);   // the block's own line
  EXPECT_EQ(f.Drawn(image, 45, 45, 3), 0);           // the block is not entered again
  // The scene holds one record for the single reference in model space. The size is asserted first
  // because the next check indexes the record, which must say that part of its content was left
  // out.
  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(f.db->getModelSpaceId());
  ASSERT_EQ(space->records.size(), 1u);
  EXPECT_TRUE(space->records[0].IsIncomplete());
}

TEST(CFxDrawingViewTest, TextSitsWhereItsAlignmentPutsIt)
{
  struct Case
  {
    OdDb::TextHorzMode h;
    OdDb::TextVertMode v;
    double left, right;   // x ranges (world) where pixels must be, around the anchor at x 50
  } cases[] = {
    { OdDb::kTextLeft, OdDb::kTextBase, 52, 60 },
    { OdDb::kTextRight, OdDb::kTextBase, 40, 48 },
    { OdDb::kTextCenter, OdDb::kTextBase, 46, 54 },
  };
  for (const Case& c : cases)
  {
    ViewFixture f;
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString(u"HHHHHH"));
    text->setHeight(5);
    text->setColorIndex(2);
    // Both points get the same place because the mode decides which one counts: left-aligned
    // baseline text uses the position, the other modes use the alignment point.
    text->setPosition(OdGePoint3d(50, 50, 0));
    text->setAlignmentPoint(OdGePoint3d(50, 50, 0));
    text->setHorizontalMode(c.h);
    text->setVerticalMode(c.v);
    rendertest::addToModelSpace(f.db, text);
    f.Show();
    const QImage image = f.Grab();
    // Pixels above the baseline within the expected stretch, none below the baseline.
    int inside = 0;
    // Samples at half the text height, one unit apart. Neighbouring squares can share pixels, so
    // the sum is a measure of ink and not an exact count.
    for (double x = c.left; x <= c.right; x += 1)
      inside += f.Count(image, x, 52.5, 1, kYellow);
    EXPECT_GT(inside, 5) << c.h;
    EXPECT_EQ(f.Drawn(image, 50, 46, 3), 0) << c.h;
    EXPECT_EQ(f.Drawn(image, 50, 58, 1), 0) << c.h;   // height 5: nothing at 8 above
    // Left-aligned text must stay right of the anchor and right-aligned text left of it. Centred
    // text covers both sides, so neither check applies to it.
    if (c.h == OdDb::kTextLeft)
      EXPECT_EQ(f.Drawn(image, 45, 52.5, 3), 0);
    if (c.h == OdDb::kTextRight)
      EXPECT_EQ(f.Drawn(image, 55, 52.5, 3), 0);
  }
}

TEST(CFxDrawingViewTest, ConstructionLinesCrossTheWholeViewAndDashesLeaveGaps)
{
  ViewFixture f;
  OdDbXlinePtr xline = OdDbXline::createObject();
  xline->setBasePoint(OdGePoint3d(50, 20, 0));
  xline->setUnitDir(OdGeVector3d(1, 0, 0));
  xline->setColorIndex(3);
  rendertest::addToModelSpace(f.db, xline);
  // A dashed linetype: 4 units of dash, 4 of gap.
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
  dashed->setName(OdString(u"DASH4"));
  // A positive length is a dash and a negative one a gap; the pattern length is the sum of their
  // sizes, 4 + 4 = 8.
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 4);
  dashed->setDashLengthAt(1, -4);
  dashed->setPatternLength(8);
  OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(f.db->getLinetypeTableId().openObject(OdDb::kForWrite));
  const OdDbObjectId dashId = linetypes->add(dashed);
  linetypes.release();
  dashed.release();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 60, 0));
  line->setEndPoint(OdGePoint3d(100, 60, 0));
  line->setLinetype(dashId);
  line->setColorIndex(1);
  rendertest::addToModelSpace(f.db, line);
  f.Show();
  const QImage image = f.Grab();
  // The line is given only by a point and a direction, so it must show close to both edges of the
  // view.
  EXPECT_GT(f.Count(image, 1, 20, 1, kGreen), 0);
  EXPECT_GT(f.Count(image, 99, 20, 1, kGreen), 0);
  int dashes = 0, gaps = 0;
  // x runs 2, 10, ... 90, which is 12 periods. With dashes at 0 to 4 and gaps at 4 to 8, x is
  // mid-dash and x + 4 mid-gap. Half-side 0 tests a single pixel, and one miss in 12 is allowed.
  for (double x = 2; x < 96; x += 8)
  {
    dashes += f.Count(image, x, 60, 0, kRed) > 0 ? 1 : 0;       // middle of a dash
    gaps += f.Count(image, x + 4, 60, 0, kRed) == 0 ? 1 : 0;    // middle of a gap
  }
  EXPECT_GE(dashes, 11);
  EXPECT_GE(gaps, 11);
}

TEST(CFxDrawingViewTest, LineweightsShowOnlyWithLwdisplay)
{
  ViewFixture f;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(10, 50, 0));
  line->setEndPoint(OdGePoint3d(90, 50, 0));
  line->setLineWeight(OdDb::kLnWt200);   // 2 mm: about 8 pixels
  line->setColorIndex(1);
  rendertest::addToModelSpace(f.db, line);
  f.Show();
  // Counts the red pixels in one column through the middle of the line; rows 80 to 119 lie around
  // world y 50.
  auto thickness = [&](const QImage& image) {
    int n = 0;
    for (int y = 80; y < 120; ++y)
      n += (image.pixel(100, y) & 0xFFFFFF) == kRed ? 1 : 0;
    return n;
  };
  EXPECT_EQ(thickness(f.Grab()), 1);
  // Only this database setting changes between the two grabs, with no call to invalidate the view.
  f.db->setLWDISPLAY(true);
  EXPECT_GE(thickness(f.Grab()), 6);
}

// LWDISPSCALE scales the lineweights shown in model space: its default, 0.55, shows them at
// their size on a 96-dpi screen; values outside 0.1 to 1.0 count as the nearest bound.
TEST(CFxDrawingViewTest, LwdispscaleScalesTheLineweightsOfModelSpace)
{
  ViewFixture f;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(10, 50, 0));
  line->setEndPoint(OdGePoint3d(90, 50, 0));
  line->setLineWeight(OdDb::kLnWt100);   // 1 mm: about 4 pixels at 96 dpi
  line->setColorIndex(1);
  rendertest::addToModelSpace(f.db, line);
  f.db->setLWDISPLAY(true);
  f.Show();
  auto thickness = [&](const QImage& image) {
    int n = 0;
    for (int y = 80; y < 120; ++y)
      n += (image.pixel(100, y) & 0xFFFFFF) == kRed ? 1 : 0;
    return n;
  };
  OdStaticRxObject<OdDbHostAppServices> host;
  f.db->setAppServices(&host);
  OdDbHostAppServices* services = &host;
  // At 96 dpi 1 mm is 3.8 pixels, shown at 0.55. Scale 1.0 gives 3.8 / 0.55, about 6.9, and 0.1
  // gives 0.7, which still shows as one pixel. 7.0 must look like 1.0, and 0.0 like 0.1.
  const struct {
    double scale;
    int least, most;
  } cases[] = { { 0.55, 3, 5 }, { 1.0, 6, 8 }, { 0.1, 1, 1 }, { 7.0, 6, 8 }, { 0.0, 1, 1 } };
  for (const auto& c : cases) {
    services->setLWDISPSCALE(c.scale);
    // The scale lives in the host services and not in the drawing, so the test itself asks the
    // view to draw again.
    f.device->InvalidateAllViewports();
    const int n = thickness(f.Grab());
    EXPECT_GE(n, c.least) << c.scale;
    EXPECT_LE(n, c.most) << c.scale;
  }
  // The host is declared after the fixture and so is destroyed before it; the database must not
  // keep a pointer to it.
  f.db->setAppServices(nullptr);
}

// A lineweight of "Default" shows as LWDEFAULT says.
TEST(CFxDrawingViewTest, DefaultLineweightsShowAsLwdefaultSays)
{
  ViewFixture f;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(10, 50, 0));
  line->setEndPoint(OdGePoint3d(90, 50, 0));
  line->setLineWeight(OdDb::kLnWtByLwDefault);
  line->setColorIndex(1);
  rendertest::addToModelSpace(f.db, line);
  f.db->setLWDISPLAY(true);
  OdStaticRxObject<OdDbHostAppServices> host;
  f.db->setAppServices(&host);
  f.Show();
  auto thickness = [&](const QImage& image) {
    int n = 0;
    for (int y = 80; y < 120; ++y)
      n += (image.pixel(100, y) & 0xFFFFFF) == kRed ? 1 : 0;
    return n;
  };
  // In pixels at 96 dpi: 0.25 mm is 0.9, 2 mm is 7.6 and 1 mm is 3.8. The order goes up and then
  // down, so a width kept from the round before fails either way.
  const struct {
    OdDb::LineWeight weight;
    int least, most;
  } cases[] = { { OdDb::kLnWt025, 1, 1 }, { OdDb::kLnWt200, 6, 9 }, { OdDb::kLnWt100, 3, 5 } };
  for (const auto& c : cases) {
    host.setLWDEFAULT(c.weight);
    f.device->InvalidateAllViewports();
    const int n = thickness(f.Grab());
    EXPECT_GE(n, c.least) << int(c.weight);
    EXPECT_LE(n, c.most) << int(c.weight);
  }
  f.db->setAppServices(nullptr);
}

TEST(CFxDrawingViewTest, WidePolylinesAreFilled)
{
  ViewFixture f;
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  pl->addVertexAt(0, OdGePoint2d(20, 50));
  pl->addVertexAt(1, OdGePoint2d(80, 50));
  pl->setConstantWidth(10);
  pl->setColorIndex(3);
  rendertest::addToModelSpace(f.db, pl);
  f.Show();
  const QImage image = f.Grab();
  // Width 10 around y 50 fills 45 to 55. Over 20 of the 25 pixels must be green at y 53 and 47,
  // which outlines alone would not give.
  EXPECT_GT(f.Count(image, 50, 53, 2, kGreen), 20);
  EXPECT_GT(f.Count(image, 50, 47, 2, kGreen), 20);
  EXPECT_EQ(f.Drawn(image, 50, 58, 2), 0);
}

TEST(CFxDrawingViewTest, LinesRunningFarOutOfTheViewKeepTheirSlope)
{
  // Each line starts in the view and runs out of it to a point far away; inside the view it
  // goes through the two points named, and not through the third.
  struct Case
  {
    // The square of 1e300 overflows a double, so a length computed directly becomes infinite; 1e20
    // is beyond a 64-bit integer. The third line follows x + y = 100, hence (70, 30) and (20, 80).
    // In the last case both ends lie far outside the view.
    double x1, y1, x2, y2;
    double onX, onY, on2X, on2Y, offX, offY;
  } cases[] = {
    { 0, 0, 1e300, 1e300, 30, 30, 80, 80, 60, 30 },
    { 0, 0, 1e20, 1e20, 30, 30, 80, 80, 60, 30 },
    { 100, 0, -1e300, 1e300, 70, 30, 20, 80, 30, 30 },
    { 0, 50, 1e300, 50, 20, 50, 90, 50, 50, 70 },
    { 50, 0, 50, 1e300, 50, 20, 50, 90, 70, 50 },
    { -1e300, -1e300, 1e300, 1e300, 10, 10, 90, 90, 10, 90 },
  };
  for (const Case& c : cases)
  {
    // A new fixture for each case keeps earlier lines out of the image.
    ViewFixture f;
    addLineOn(f.db, c.x1, c.y1, c.x2, c.y2, OdDbObjectId(), 1);
    f.Show();
    const QImage image = f.Grab();
    SCOPED_TRACE(testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
    EXPECT_GT(f.Count(image, c.onX, c.onY, 1, kRed), 0);
    EXPECT_GT(f.Count(image, c.on2X, c.on2Y, 1, kRed), 0);
    EXPECT_EQ(f.Count(image, c.offX, c.offY, 3, kRed), 0);
  }
}
