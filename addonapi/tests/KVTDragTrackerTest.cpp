// The drag tracker of add-ons draws what is dragged as the view draws it: a C add-on built
// against kvt.h drags what it made through a point prompt and then puts it where the drag left
// it, and what the tracker drew over the view at the cursor is what the view itself draws of
// the entities once they are there (a text's glyphs, a ray to the edge of the view, an
// ellipse), in three dimensions; the drawing is not changed by the drag and keeps its heights.
// The tracker draws only in the view points are taken in.
#include "AddOnInterfaceFixture.h"
#include "DraggingWrapper.h"

#include "CFxKVTDragGenTracker.h"
#include "CFxLayoutControl.h"
#include "CFxSelectionSet.h"
#include "CFxTrackerContextImpl.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbText.h"

#include <QImage>
#include <QPainter>

#include <dlfcn.h>

namespace {

class KVTDragTrackerTest : public ::testing::Test, protected AddOnDrawingOf<RedrawnViewDocument, DraggingWrapper>
{
protected:
  KVTDragTrackerTest()
  {
    document.Show(100.0);
    library = dlopen(VX_ADDON_DIR "/kvt_drags.so", RTLD_NOW | RTLD_LOCAL);
    if (library) {
      make = reinterpret_cast<int (*)(int)>(dlsym(library, "drags_make"));
      run = reinterpret_cast<int (*)(int, double*)>(dlsym(library, "drags_run"));
      heightOf = reinterpret_cast<double (*)(int)>(dlsym(library, "drags_z"));
    }
  }
  ~KVTDragTrackerTest() override
  {
    if (library)
      dlclose(library);
  }

  QImage Blank() const
  {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(document.device->Background());
    return image;
  }
  // The view as its device paints it now.
  QImage View()
  {
    QImage image = Blank();
    document.device->GetScene()->Sync();
    QPainter painter(&image);
    document.device->Paint(painter, image.rect());
    return image;
  }
  // The trackers alone over the view's background.
  QImage Overlay()
  {
    QImage image = Blank();
    QPainter painter(&image);
    document.points.DrawTrackers(painter, document.device->GetActiveView()->WorldToDevice(), document.device.get());
    return image;
  }
  QRgb Background() const { return document.device->Background().rgb(); }
  int Lit(const QImage& image) const
  {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) != Background();
    return n;
  }
  static int Differing(const QImage& a, const QImage& b)
  {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  QPoint Pixel(double x, double y) const
  {
    return document.device->GetActiveView()->WorldToDevice().map(QPointF(x, y)).toPoint();
  }
  OdGePoint3d TextPosition() const
  {
    OdDbBlockTableRecordPtr space = document.database->getModelSpaceId().openObject();
    for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbTextPtr text = OdDbText::cast(it->objectId().openObject()); !text.isNull())
        return text->position();
    return OdGePoint3d(-1, -1, -1);
  }

  void* library = nullptr;
  int (*make)(int) = nullptr;
  int (*run)(int, double*) = nullptr;
  double (*heightOf)(int) = nullptr;
};

TEST_F(KVTDragTrackerTest, WhatIsDraggedIsDrawnAsTheViewDrawsItWhereTheCursorTakesIt)
{
  ASSERT_TRUE(make && run && heightOf) << dlerror();
  // A text, a ray, an ellipse and a construction line at height 7, dragged by 25,15 in the XY
  // plane.
  ASSERT_EQ(make(0), 4);
  const QImage before = View();
  QImage dragged;
  OdGePoint3d textWhileDragged;
  api.io.promptStatus = KVT_RESULT_OK;
  api.io.answer = OdGePoint3d(45, 35, 0);
  api.io.whileWaiting = [&] {
    document.points.UpdateTrackers(OdGePoint3d(45, 35, 0));
    dragged = Overlay();
    textWhileDragged = TextPosition();
  };
  double point[3] = {};
  ASSERT_EQ(run(0, point), KVT_RESULT_OK);
  EXPECT_EQ(textWhileDragged, OdGePoint3d(20, 20, 7));
  EXPECT_EQ(TextPosition(), OdGePoint3d(45, 35, 7));
  for (int i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ(heightOf(i), 7.0) << i;

  // The view of the entities where the add-on put them is what the drag showed there, pixel
  // for pixel: the text's glyphs rather than its box, the ray and the construction line across
  // the view.
  const QImage placed = View();
  const int lit = Lit(placed);
  ASSERT_GT(lit, 400);
  EXPECT_GT(Differing(before, placed), lit / 2);
  EXPECT_LE(Differing(dragged, placed), lit / 100);
  // The ray from 35,75 leaves the view at its top edge.
  const double top = document.device->GetActiveView()->WorldToDevice().inverted().map(QPointF(0, 0)).y();
  const QPoint leaves = Pixel(35 + 0.8 * (top - 75) / 0.6, top);
  int litAtEdge = 0;
  for (int x = leaves.x() - 3; x <= leaves.x() + 3; ++x)
    litAtEdge += dragged.valid(x, 0) && dragged.pixel(x, 0) != Background();
  EXPECT_GT(litAtEdge, 0) << "the ray is not drawn to the edge of the view";
  const QPoint across = Pixel(75, 0);
  for (int y : {0, 399}) {
    int hits = 0;
    for (int x = across.x() - 1; x <= across.x() + 1; ++x)
      hits += dragged.pixel(x, y) != Background();
    EXPECT_GT(hits, 0) << "the construction line does not cross the view at row " << y;
  }
}

TEST_F(KVTDragTrackerTest, TheMatrixActsInThreeDimensions)
{
  ASSERT_TRUE(make && run && heightOf) << dlerror();
  // A line standing upright at 30,30 shows as a point from above; laid down along y by a
  // quarter turn about the x axis with its foot at the cursor, it runs from 50,20 to 50,60.
  ASSERT_EQ(make(1), 1);
  QImage dragged;
  api.io.promptStatus = KVT_RESULT_OK;
  api.io.answer = OdGePoint3d(50, 20, 0);
  api.io.whileWaiting = [&] {
    document.points.UpdateTrackers(OdGePoint3d(50, 20, 0));
    dragged = Overlay();
  };
  double point[3] = {};
  ASSERT_EQ(run(1, point), KVT_RESULT_OK);
  EXPECT_NEAR(heightOf(0), 0.0, 1e-9);
  const QImage placed = View();
  const int lit = Lit(placed);
  ASSERT_GT(lit, 50);
  EXPECT_LE(Differing(dragged, placed), lit / 100);
  auto litNear = [&](const QPoint& p) {
    for (int dx = -1; dx <= 1; ++dx)
      if (dragged.pixel(p + QPoint(dx, 0)) != Background())
        return true;
    return false;
  };
  EXPECT_TRUE(litNear(Pixel(50, 40)));
  EXPECT_TRUE(litNear(Pixel(50, 58)));
}

TEST_F(KVTDragTrackerTest, ACallbackThatLeavesTheMatrixDrawsTheSetInPlace)
{
  const OdDbObjectId line = AppendLine(document.database.get(), OdGePoint3d(10, 10, 0), OdGePoint3d(60, 40, 0));
  CFxSelectionSet set;
  set.SetIdArray({line});
  CFxKVTDragGenTracker tracker(&set, [](double*, double (*)[4]) { return int(KVT_RESULT_OK); }, &document);
  document.points.AddTracker(&tracker);
  document.points.UpdateTrackers(OdGePoint3d(80, 80, 0));
  const QImage dragged = Overlay();
  document.points.RemoveTracker(&tracker);
  const QImage view = View();
  ASSERT_GT(Lit(view), 50);
  EXPECT_EQ(Differing(dragged, view), 0);
}

// Step by step of the current layout: the tracker draws in the layout's own view while its
// overall viewport is active, and in the view through the sheet's active viewport otherwise.
TEST_F(KVTDragTrackerTest, TheSetIsDrawnOnlyInTheViewPointsAreTakenIn)
{
  const OdDbObjectId line = AppendLine(document.database.get(), OdGePoint3d(10, 10, 0), OdGePoint3d(60, 10, 0));
  ASSERT_FALSE(CFxLayoutControl::FixEmptyLayout(CFxString(u"Layout1"), document.database.get(), false, nullptr).isNull());
  CFxSelectionSet set;
  set.SetIdArray({line});
  CFxKVTDragGenTracker tracker(&set, [](double*, double (*)[4]) { return int(KVT_RESULT_OK); }, &document);
  tracker.Update(OdGePoint3d(20, 20, 0));
  const QTransform toPixel = document.device->GetActiveView()->WorldToDevice();

  struct Case
  {
    bool sheet;
    int cvport;
    bool layoutView;
    bool drawn;
  };
  const Case cases[] = {
    {false, 2, true, true}, {false, 2, false, false},   // model space: its own view
    {true, 1, true, true},  {true, 1, false, false},    // the sheet itself worked on
    {true, 2, true, false}, {true, 2, false, true},     // a viewport of the sheet worked in
  };
  for (const Case& c : cases) {
    document.database->setCurrentLayout(OdString(c.sheet ? u"Layout1" : u"Model"));
    document.database->setCVPORT(OdInt16(c.cvport));
    QImage image = Blank();
    {
      QPainter painter(&image);
      CFxTrackerContextImpl context(&document.points, &painter, toPixel, QRectF(image.rect()), nullptr, c.layoutView);
      tracker.DrawTracker(&context, nullptr);
    }
    EXPECT_EQ(Lit(image) > 0, c.drawn) << c.sheet << " " << c.cvport << " " << c.layoutView;
  }
}

} // namespace
