// The picture of the view follows changes of the drawing by painting only what they touch.
#include "ViewFixture.h"

#include "CFxScene.h"
#include "CFxViewCanvas.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace {
// A grid of 400 short lines over the view, so that a full repaint paints many entities.
void addGrid(OdDbDatabase* db)
{
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      rendertest::addLine(db, 2 + i * 5, 2 + j * 5, 4 + i * 5, 2 + j * 5);
}
} // namespace

TEST(CFxViewChangesTest, AnAddedEntityIsDrawnOverThePicture)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  const CFxViewCanvas::LastPaint& first = f.widget->Canvas().GetLastPaint();
  EXPECT_TRUE(first.full);
  EXPECT_EQ(first.entities, 400u);

  rendertest::addLine(f.db, 10, 13, 30, 13);
  const QImage image = f.Grab();
  const CFxViewCanvas::LastPaint& second = f.widget->Canvas().GetLastPaint();
  EXPECT_FALSE(second.full);
  EXPECT_EQ(second.entities, 1u);
  EXPECT_GT(f.Drawn(image, 20, 13, 1), 0);

  // Nothing changed: the picture is shown as it is.
  f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().fromPicture);
  EXPECT_EQ(f.widget->Canvas().GetLastPaint().entities, 0u);
}

TEST(CFxViewChangesTest, ChangingOrErasingAnEntityRepaintsOnlyItsOldAndNewPlaces)
{
  ViewFixture f;
  addGrid(f.db);
  const OdDbObjectId moved = rendertest::addLine(f.db, 50, 51, 53, 51);
  f.Show();
  f.Grab();
  {
    OdDbLinePtr line = OdDbLine::cast(moved.openObject(OdDb::kForWrite));
    line->setStartPoint(OdGePoint3d(70, 71, 0));
    line->setEndPoint(OdGePoint3d(73, 71, 0));
  }
  QImage image = f.Grab();
  const CFxViewCanvas::LastPaint& paint = f.widget->Canvas().GetLastPaint();
  EXPECT_FALSE(paint.full);
  EXPECT_GT(paint.entities, 0u);
  EXPECT_LT(paint.entities, 20u);   // the neighbours of the two places, not the 401 entities
  EXPECT_LT(paint.region.width() * paint.region.height(), 200 * 200 / 4);
  EXPECT_EQ(f.Drawn(image, 51.5, 51, 0), 0);   // gone from the old place
  EXPECT_GT(f.Drawn(image, 71.5, 71, 1), 0);   // drawn at the new one
  EXPECT_GT(f.Drawn(image, 52, 52, 0), 0);     // the grid line under the old place is intact

  moved.openObject(OdDb::kForWrite)->erase();
  image = f.Grab();
  EXPECT_FALSE(f.widget->Canvas().GetLastPaint().full);
  EXPECT_EQ(f.Drawn(image, 71.5, 71, 1), 0);
  EXPECT_EQ(f.device->GetScene()->SpaceOf(f.db->getModelSpaceId())->index.Size(), 400u);

  // Undoing brings it back.
  moved.openObject(OdDb::kForWrite, true)->erase(false);
  image = f.Grab();
  EXPECT_GT(f.Drawn(image, 71.5, 71, 1), 0);
}

// Glyphs reach past a text's box (ascenders and accents above cap height): erasing the text
// takes all of its pixels away, not only those within its box.
TEST(CFxViewChangesTest, ErasingATextTakesAwayGlyphsThatReachAboveItsCapHeight)
{
  ViewFixture f;
  addGrid(f.db);
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(OdString(u"\u00C5lbd\u00C9f"));
  text->setHeight(8);
  text->setPosition(OdGePoint3d(20, 50, 0));
  const OdDbObjectId id = rendertest::addToModelSpace(f.db, text);
  f.Show();
  const QImage before = f.Grab();
  // Pixels above the cap height (8 world units over the baseline at y 50) and below y 75.
  int above = 0;
  for (double x = 20; x < 60; x += 0.5)
    for (double y = 58.5; y < 61.5; y += 0.5)
      above += f.Drawn(before, x, y, 0) > 0 ? 1 : 0;
  ASSERT_GT(above, 0) << "no glyph reaches above cap height in this font";

  id.openObject(OdDb::kForWrite)->erase();
  const QImage after = f.Grab();
  EXPECT_FALSE(f.widget->Canvas().GetLastPaint().full);
  // Where the text was, the view is as a view of the grid alone.
  ViewFixture plain;
  addGrid(plain.db);
  plain.Show();
  const QImage expected = plain.Grab();
  const QRect area(f.At(18, 64), f.At(62, 47));
  EXPECT_EQ(after.copy(area), expected.copy(area));
}

TEST(CFxViewChangesTest, PanAndZoomShowThePictureMovedUntilItRests)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  const std::size_t builds = f.device->GetScene()->BuildCount();
  CFxView* view = f.device->GetActiveView();
  QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  const double before = view->Scale();
  f.widget->Canvas().Wheel(&wheel);
  EXPECT_NEAR(view->Scale(), before * 1.25, 1e-9);
  f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().fromPicture);
  // Panning and zooming never build graphics again.
  EXPECT_EQ(f.device->GetScene()->BuildCount(), builds);
  // Once the movement has rested the picture is painted anew, however late the timer comes.
  QDeadlineTimer rested(vxtest::kHangMs);
  do {
    QTest::qWait(CFxViewCanvas::kSettleMs);
    f.Grab();
  } while (!f.widget->Canvas().GetLastPaint().full && !rested.hasExpired());
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full);
}

TEST(CFxViewChangesTest, OverlaysArePaintedWithoutRepaintingTheDrawing)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  int calls = 0;
  const int key = f.widget->Canvas().AddOverlay([&](QPainter& p, const CFxView& view) {
    ++calls;
    p.setPen(QColor(0xFF00FF));
    p.drawLine(view.WorldToDevice().map(QPointF(0, 0)), view.WorldToDevice().map(QPointF(100, 100)));
  });
  QImage image = f.Grab();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().fromPicture);
  EXPECT_GT(f.Count(image, 50, 50, 1, 0xFF00FF), 0);
  f.widget->Canvas().RemoveOverlay(key);
  image = f.Grab();
  EXPECT_EQ(f.Count(image, 50, 50, 1, 0xFF00FF), 0);
}

TEST(CFxViewChangesTest, AskingForTheIndexKeepsTheChangesForThePicture)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  const OdDbObjectId added = rendertest::addLine(f.db, 10, 13, 30, 13);
  // The input engine looks the new line up before the view paints.
  const CFxSpatialIndex* index = f.device->GetSpatialIndex();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->AtPoint(20, 13, 0.1), std::vector<OdDbObjectId>{ added });
  const QImage image = f.Grab();
  EXPECT_EQ(f.widget->Canvas().GetLastPaint().entities, 1u);
  EXPECT_GT(f.Drawn(image, 20, 13, 1), 0);
}

TEST(CFxViewChangesTest, UndoAndRedoOfAnAddedLineTakeItFromTheViewAndBringItBack)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  f.db->startUndoRecord();
  const OdDbObjectId added = rendertest::addLine(f.db, 10, 13, 30, 13);
  f.db->startUndoRecord();   // the step ends
  EXPECT_GT(f.Drawn(f.Grab(), 20, 13, 1), 0);

  f.db->undo();
  QImage image = f.Grab();
  EXPECT_EQ(f.Drawn(image, 20, 13, 1), 0);
  EXPECT_FALSE(f.widget->Canvas().GetLastPaint().full);
  EXPECT_TRUE(f.device->GetSpatialIndex()->AtPoint(20, 13, 0.1).empty());

  f.db->redo();
  image = f.Grab();
  EXPECT_GT(f.Drawn(image, 20, 13, 1), 0);
  EXPECT_EQ(f.device->GetSpatialIndex()->AtPoint(20, 13, 0.1), std::vector<OdDbObjectId>{ added });
}

TEST(CFxViewChangesTest, CommandsShowAnAreaAndRegenerateTheGraphics)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  CFxDrawingView& view = *f.device;
  EXPECT_TRUE(view.ShowsModelSpace());
  OdGePoint2d center;
  double width = 0, height = 0;
  view.GetShownArea(center, width, height);
  EXPECT_NEAR(center.x, 50, 1e-9);
  EXPECT_NEAR(center.y, 50, 1e-9);
  EXPECT_NEAR(width, 100, 1e-9);
  EXPECT_NEAR(height, 100, 1e-9);

  // The lower left quarter fills the view: world (25, 25) is the middle pixel.
  ASSERT_TRUE(view.ShowArea(OdGePoint2d(25, 25), 50));
  view.GetShownArea(center, width, height);
  EXPECT_NEAR(width, 50, 1e-9);   // the width follows the square device
  EXPECT_EQ(f.device->GetActiveView()->WorldToDevice().map(QPointF(25, 25)), QPointF(100, 100));
  f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full);

  // Areas that cannot be shown leave the view as it is.
  for (double bad : { 0.0, -1.0, std::nan(""), HUGE_VAL })
    EXPECT_FALSE(view.ShowArea(OdGePoint2d(0, 0), bad)) << bad;
  EXPECT_FALSE(view.ShowArea(OdGePoint2d(std::nan(""), 0), 10));
  view.GetShownArea(center, width, height);
  EXPECT_NEAR(height, 50, 1e-9);

  // A regeneration builds every entity again and paints the whole picture.
  const std::size_t builds = f.device->GetScene()->BuildCount();
  view.Regenerate();
  EXPECT_GE(f.device->GetScene()->BuildCount(), builds + 400);
  f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full);
}

TEST(CFxViewChangesTest, AReversedWheelZoomsOutWhereItZoomedIn)
{
  ViewFixture f;
  f.Show();
  CFxView* view = f.device->GetActiveView();
  QWheelEvent away(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  f.widget->Canvas().SetWheelFactor(1.1);
  for (bool reversed : { false, true }) {
    f.widget->Canvas().SetWheelReversed(reversed);
    const double before = view->Scale();
    f.widget->Canvas().Wheel(&away);
    EXPECT_NEAR(view->Scale(), reversed ? before / 1.1 : before * 1.1, 1e-9) << reversed;
  }
}

// The grid's points are drawn once for a camera and copied into every later background: the copy
// must equal the grid drawn point by point (on a pixmap), whole or in part, and follow the grid's
// spacing and the camera when they change.
TEST(CFxViewChangesTest, TheGridIsCopiedAsDrawnAndFollowsItsSpacingAndTheCamera)
{
  ViewFixture f;
  f.db->setGRIDMODE(true);
  f.db->setGRIDUNIT(OdGePoint2d(10, 10));   // a dot every 20 pixels
  f.Show();
  const QRect all(0, 0, 200, 200);
  const auto direct = [&](const QRect& area) {
    QPixmap pixmap(200, 200);
    pixmap.fill(Qt::magenta);
    QPainter p(&pixmap);
    f.device->PaintBackground(p, area);
    p.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto copied = [&](const QRect& area) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    f.device->PaintBackground(p, area);
    return image;
  };
  QImage image = copied(all);
  EXPECT_EQ(image, direct(all));
  EXPECT_GT(f.Drawn(image, 10, 10, 0), 0);
  EXPECT_EQ(f.Drawn(image, 15, 15, 1), 0);
  const std::size_t points = f.device->LastGridPoints();
  EXPECT_GE(points, 100u);   // 11 x 11, less any on the far edges
  // A part of the background, as a changed entity's place is painted again.
  const QRect part(25, 35, 60, 50);
  image = copied(part);
  EXPECT_EQ(image, direct(part));
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);   // outside the part

  f.db->setGRIDUNIT(OdGePoint2d(5, 5));
  image = copied(all);
  EXPECT_GT(f.Drawn(image, 15, 15, 0), 0);
  EXPECT_EQ(image, direct(all));

  f.device->GetActiveView()->zoom(2.0);
  image = copied(all);
  EXPECT_EQ(image, direct(all));
  EXPECT_EQ(f.device->LastGridPoints(), points);   // a dot every 20 pixels again, from the same corner

  // Turned off, the grid leaves the background plain and its picture goes.
  f.db->setGRIDMODE(false);
  image = copied(all);
  EXPECT_EQ(f.Drawn(image, 50, 50, 100), 0);
  EXPECT_EQ(f.device->LastGridPoints(), 0u);
}

// Paints asked for between two paints of the shown widget come as one, and one asked for after
// a paint is not lost, however many came before.
TEST(CFxViewChangesTest, PaintsAskedForBetweenPaintsComeAsOneAndNoneIsLost)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  struct PaintCounter : QObject
  {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
      if (event->type() == QEvent::Paint)
        ++paints;
      return false;
    }
  } counter;
  f.widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget.get()));
  QTest::qWait(20);
  f.widget->installEventFilter(&counter);
  const auto paintsAfter = [&](auto ask) {
    counter.paints = 0;
    ask();
    for (QDeadlineTimer painted(vxtest::kHangMs); counter.paints == 0 && !painted.hasExpired();)
      QTest::qWait(5);
    QTest::qWait(20);
    return counter.paints;
  };
  CFxViewCanvas& canvas = f.widget->Canvas();
  EXPECT_EQ(paintsAfter([&] {
              canvas.RequestPaint();
              canvas.UpdateOverlays();
              canvas.RequestPaint();
            }),
            1);
  EXPECT_EQ(paintsAfter([&] { canvas.RequestPaint(); }), 1) << "asked for after a paint";
  rendertest::addLine(f.db, 10, 13, 30, 13);   // the drawing asks through its device
  EXPECT_EQ(paintsAfter([] {}), 1) << "an added entity";
  EXPECT_EQ(canvas.GetLastPaint().entities, 1u);
  EXPECT_EQ(paintsAfter([&] { canvas.UpdateOverlays(); }), 1) << "overlays after the entity's paint";
}

// A touchpad's pinch zooms about the fingers by 1 + f (s - 1) (f = 0.2 for the wheel's 1.25 a
// notch), its pan moves the drawing with them; a step too small to change the view changes nothing.
TEST(CFxViewChangesTest, APinchZoomsAboutTheFingersAndATwoFingerPanMovesTheDrawing)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  CFxView* view = f.device->GetActiveView();
  const QPointF at(60, 40);
  const auto gesture = [&](Qt::NativeGestureType type, double value, QPointF delta) {
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, f.widget->mapToGlobal(at),
                              value, delta);
    return QCoreApplication::sendEvent(f.widget.get(), &event) && event.isAccepted();
  };
  const double scale = view->Scale();
  const QPointF under = view->DeviceToWorld().map(at);
  EXPECT_TRUE(gesture(Qt::ZoomNativeGesture, 1.0, QPointF()));  // s = 2
  EXPECT_NEAR(view->Scale(), scale * 1.2, 1e-9);
  const QPointF still = view->WorldToDevice().map(under);
  EXPECT_NEAR(still.x(), at.x(), 1e-6);
  EXPECT_NEAR(still.y(), at.y(), 1e-6);

  const unsigned long long revision = view->Revision();
  EXPECT_TRUE(gesture(Qt::ZoomNativeGesture, 1e-13, QPointF()));
  EXPECT_EQ(view->Revision(), revision);

  const QPointF before = view->WorldToDevice().map(under);
  EXPECT_TRUE(gesture(Qt::PanNativeGesture, 0, QPointF(15, -5)));
  const QPointF after = view->WorldToDevice().map(under);
  EXPECT_NEAR(after.x() - before.x(), 15, 1e-6);
  EXPECT_NEAR(after.y() - before.y(), -5, 1e-6);

  // Other gestures are not the view's.
  EXPECT_FALSE(gesture(Qt::RotateNativeGesture, 10, QPointF()));
}

// A fine wheel's steps below a notch zoom nothing until they add up to one; three notches in
// one turn zoom three times.
TEST(CFxViewChangesTest, TheWheelZoomsByWholeNotches)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  CFxView* view = f.device->GetActiveView();
  const auto turn = [&](int delta) {
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    return f.widget->Canvas().Wheel(&wheel);
  };
  const double scale = view->Scale();
  EXPECT_TRUE(turn(40));
  EXPECT_TRUE(turn(40));
  EXPECT_DOUBLE_EQ(view->Scale(), scale);
  EXPECT_TRUE(turn(40));
  EXPECT_NEAR(view->Scale(), scale * 1.25, 1e-9);
  EXPECT_TRUE(turn(360));
  EXPECT_NEAR(view->Scale(), scale * std::pow(1.25, 4), 1e-9);
  // Backwards a notch and a half: one notch out, the half waits.
  EXPECT_TRUE(turn(-180));
  EXPECT_NEAR(view->Scale(), scale * std::pow(1.25, 3), 1e-9);
  EXPECT_TRUE(turn(-60));
  EXPECT_NEAR(view->Scale(), scale * std::pow(1.25, 2), 1e-9);
}

TEST(CFxViewChangesTest, ANewLinetypeScaleRebuildsThePictureOnlyWithAutomaticRegeneration)
{
  ViewFixture f;
  addGrid(f.db);
  f.Show();
  f.Grab();
  CFxScene* scene = f.device->GetScene();
  ASSERT_FALSE(scene->HasPendingChanges());
  // Regeneration off: the new scale waits for the user's REGEN.
  f.db->setREGENMODE(0);
  f.db->setLTSCALE(4.0);
  EXPECT_FALSE(scene->HasPendingChanges());
  // Regeneration on: the picture is built again at once.
  f.db->setREGENMODE(1);
  f.db->setLTSCALE(5.0);
  EXPECT_TRUE(scene->HasPendingChanges());
  f.Grab();
  EXPECT_TRUE(f.widget->Canvas().GetLastPaint().full);
}
