// The idle view's clicks on grips: a click on a grip of the pickfirst set makes it hot and
// hands "._SNAPGRIP " with the grip's point to the document's command input, between the end
// and the return of the quiescent state; Shift+click only makes the grip hot.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include "CFxInputContextReactor.h"
#include "CFxMainTracker.h"
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"

namespace {

class QuiescentCounter : public CFxInputContextReactor
{
public:
  void beginQuiescentState() override { ++begins; }
  void endQuiescentState() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

// The line (0,0)-(10,0) selected into the pickfirst set, its grips shown (ends and midpoint).
struct GripsShown
{
  GripsShown()
  {
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db.get());
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    id = space->appendOdDbEntity(line);
    CFxPickShape shape(id);
    shape.AddSegment({ 0, 0 }, { 10, 0 });
    site.index.Insert(shape);
    site.pickfirst.SelectIds({ id });
    io.GetGripPointsImpl().UpdateAll(site.pickfirst.GetIdArray());
    io.AddInputContextReactor(&quiescent);
  }
  ~GripsShown() { io.RemoveInputContextReactor(&quiescent); }
  void Press(double x, double y, Qt::KeyboardModifiers modifiers)
  {
    const QPointF p(site.Pixel(x, y));
    QMouseEvent e(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, modifiers);
    tracker.Filter(&site.view, &e);
  }

  OdDbDatabasePtr db;
  OdDbObjectId id;
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  CFxMainTracker tracker{ &site, &io };
  QuiescentCounter quiescent;
};

}  // namespace

TEST(CFxMainTracker, ClicksOnAndBesideGrips)
{
  struct Case
  {
    const char* name;
    QPointF click;
    Qt::KeyboardModifiers modifiers;
    bool lockLayer;
    bool sends;
    int quiescentPairs;
    bool hotAfter;
  };
  const Case cases[] = {
    { "plain click on the end grip", { 10, 0.1 }, Qt::NoModifier, false, true, 1, false },
    { "Shift+click on the grip", { 10, 0.1 }, Qt::ShiftModifier, false, false, 1, true },
    { "click off every grip", { 7, 3 }, Qt::NoModifier, false, false, 0, false },
    { "grip of an entity on a locked layer", { 10, 0.1 }, Qt::NoModifier, true, false, 1, false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GripsShown g;
    if (c.lockLayer) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(g.db->getCLAYER().openObject(OdDb::kForWrite));
      layer->setIsLocked(true);
    }
    g.Press(c.click.x(), c.click.y(), c.modifiers);

    ASSERT_EQ(g.site.sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      const OdResBuf* command = g.site.sent[0].get();
      EXPECT_EQ(command->restype(), OdResBuf::kRtString);
      EXPECT_EQ(command->getString().qstr(), QString("._SNAPGRIP "));
      const OdResBuf* point = command->next();
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->restype(), OdResBuf::kRtPoint3d);
      EXPECT_TRUE(point->getPoint3d().isEqualTo(OdGePoint3d(10, 0, 0)));  // the grip, not the click
      EXPECT_EQ(point->next(), nullptr);
    }
    EXPECT_EQ(g.quiescent.ends, c.quiescentPairs);
    EXPECT_EQ(g.quiescent.begins, c.quiescentPairs);
    EXPECT_EQ(g.io.GetGripPoint() != nullptr, c.hotAfter);
    // A click on a grip never starts an implied window; only one beside every grip and entity does.
    EXPECT_EQ(g.tracker.IsDraggingWindow(), c.quiescentPairs == 0);
    // The locked line left the set that grip editing would have worked on.
    EXPECT_EQ(g.site.pickfirst.GetTotal(), c.lockLayer ? 0 : 1);
  }
}


TEST(CFxMainTracker, TheCancelKeyPrintsCancelWhenIdleAndEmptiesThePickfirstSet)
{
  struct Case
  {
    const char* name;
    bool commandActive;
    bool selecting;
    bool printed;
    int remaining;
  };
  const Case cases[] = {
    { "idle", false, false, true, 0 },
    { "while a command runs", true, false, false, 0 },
    { "while a selection prompt builds its set", true, true, false, 1 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GripsShown s;
    s.site.commandActive = c.commandActive;
    s.io.GetCurrentFrame()->selecting = c.selecting;
    s.site.TakeOutput();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    s.tracker.Filter(&s.site.view, &escape);
    const QString output = s.site.TakeOutput();
    EXPECT_EQ(output.contains(QStringLiteral("*Cancel*")), c.printed) << output.toStdString();
    EXPECT_EQ(s.quiescent.ends, c.printed ? 1 : 0);
    EXPECT_EQ(s.quiescent.begins, c.printed ? 1 : 0);
    EXPECT_EQ(s.site.pickfirst.GetTotal(), c.remaining);
  }
}
