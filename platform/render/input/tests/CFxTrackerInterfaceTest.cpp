// What a document's input point manager asks of its trackers beside following the cursor: the
// order a tracker added first or an eager one is asked in, the abort of a regeneration, the
// change of the pickfirst set, the drawing of dragged geometry, and what the hit-test
// information tells them of the event.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>

#include "CFxCustomEvent.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxTrackerContext.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"

namespace {

struct Probe : CFxTracker
{
  QString name;
  QStringList* log = nullptr;
  bool eager = false;
  bool abort = false;
  QString Name() const override { return name; }
  void Draw(QPainter&, const QTransform&) const override {}
  bool DoAction(const QKeyEvent&) override
  {
    log->append(name);
    return false;
  }
  bool IsEager(const CFxHitTestInfo*) const override { return eager; }
  bool CheckRegenAbort(const CFxInputPointManager*) const override { return abort; }
  void OnMainSelectionSetChanged(const CFxHitTestInfo*) override { log->append(name + " selection"); }
};

TEST(CFxTrackerInterface, TrackersAddedFirstAndEagerOnesAreAskedFirst)
{
  CFxInputPointManagerImpl manager;
  QStringList log;
  Probe a, b, c, d;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  d.name = "d";
  for (Probe* t : { &a, &b, &c, &d })
    t->log = &log;
  manager.AddTracker(&a);
  manager.AddTracker(&b);
  manager.AddTracker(&c, true);   // before those there
  manager.AddTracker(&d);
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  manager.UpdateTrackers(key);
  EXPECT_EQ(log, QStringList({ "c", "a", "b", "d" }));
  log.clear();
  b.eager = true;
  d.eager = true;
  manager.UpdateTrackers(key);
  EXPECT_EQ(log, QStringList({ "b", "d", "c", "a" }));

  // Every tracker hears that the pickfirst set changed.
  log.clear();
  manager.UpdateOnMainSelectionChanged({});
  EXPECT_EQ(log, QStringList({ "c selection", "a selection", "b selection", "d selection" }));

  // A regeneration stops when one tracker says so.
  EXPECT_FALSE(manager.CheckTrackersRegenAbort());
  a.abort = true;
  EXPECT_TRUE(manager.CheckTrackersRegenAbort());
}

TEST(CFxTrackerInterface, TheHitTestInformationTellsTheEvent)
{
  CFxInputPointManagerImpl manager;
  const CFxHitTestInfo& info = manager.GetHitTestInfo();
  const QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), QPointF(12, 34), Qt::RightButton,
                          Qt::RightButton | Qt::LeftButton, Qt::ShiftModifier);
  manager.InitializeHitTestInfo(press);
  EXPECT_TRUE(info.IsButtonPressed(Qt::RightButton));
  EXPECT_FALSE(info.IsButtonPressed(Qt::LeftButton));
  EXPECT_TRUE(info.IsButtonHeld(Qt::LeftButton));
  EXPECT_FALSE(info.IsButtonReleased(Qt::RightButton));
  EXPECT_TRUE(info.IsShiftDown());
  EXPECT_FALSE(info.IsControlDown());
  EXPECT_EQ(info.GetScreenPoint(), QPoint(12, 34));
  EXPECT_FALSE(info.IsDoubleClick());

  const QWheelEvent wheel(QPointF(5, 6), QPointF(5, 6), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
  manager.InitializeHitTestInfo(wheel);
  EXPECT_EQ(info.GetWheelDelta(), -240);
  EXPECT_TRUE(info.IsControlDown());
  EXPECT_FALSE(info.IsButtonPressed(Qt::RightButton));

  // A key keeps the cursor where the last mouse event left it; Esc is the cancel key.
  const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  manager.UpdateTrackers(escape);
  EXPECT_TRUE(info.IsCancelKey());
  EXPECT_EQ(info.GetScreenPoint(), QPoint(5, 6));
  manager.UpdateTrackers(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  EXPECT_FALSE(info.IsCancelKey());

  // The program's events name their document.
  auto* document = reinterpret_cast<CFxDocument*>(std::uintptr_t(0x1000));
  manager.InitializeHitTestInfo(CFxCustomEvent(document, EVENT_INPUT_BEGINS, 0));
  EXPECT_EQ(info.GetEventDocument(), document);
  EXPECT_EQ(info.GetWheelDelta(), 0);
}

// Draws what it is given to draw of dragged geometry: the entities the event names, moved.
struct DragProbe : CFxTracker
{
  QString Name() const override { return QStringLiteral("DragProbe"); }
  void Draw(QPainter&, const QTransform&) const override {}
  void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override
  {
    ++drawn;
    const QTransform by = QTransform::fromTranslate(10, 0);
    for (const OdDbObjectId& id : event->GetDropEntities()) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      context->DrawDrawable(entity.get(), false, &by);
    }
  }
  mutable int drawn = 0;
};

TEST(CFxTrackerInterface, DraggedGeometryIsDrawnByTheTrackersWhileTheEventNamesIt)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(2, 5, 0));
  line->setEndPoint(OdGePoint3d(8, 5, 0));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  const OdDbObjectId id = model->appendOdDbEntity(line);
  line.release();
  model.release();

  CFxInputPointManagerImpl manager;
  DragProbe probe;
  manager.AddTracker(&probe);
  QImage image(30, 10, QImage::Format_ARGB32);
  auto paint = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    manager.DrawTrackers(painter, QTransform());
  };
  paint();
  EXPECT_EQ(probe.drawn, 0) << "nothing is dragged";
  manager.GetHitTestInfoImpl().SetDrop(db.get(), { id }, QStringLiteral("/tmp/drag.dxf"), OdGePoint3d());
  paint();
  EXPECT_EQ(probe.drawn, 1);
  // The line, moved 10 to the right, runs from (12,5) to (18,5).
  EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  manager.GetHitTestInfoImpl().ClearDrop();
  paint();
  EXPECT_EQ(probe.drawn, 1);
}

}  // namespace
