// The idle view's clicks: a click on a grip of the pickfirst set makes it hot and hands
// "._SNAPGRIP " with the grip's point to the document's command input, between the end and the
// return of the quiescent state; Shift+click only makes the grip hot. Any other click hands
// "._MAINSELECT " with its point, whose command selects into the pickfirst set.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include "CFxAPI.h"
#include "CFxInputContextReactor.h"
#include "CFxMainTracker.h"
#include "CFxSystemServicesFake.h"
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
    const char* sends;  // the command sent, or none
    OdGePoint3d point;  // with this point
    int quiescentPairs;
    bool hotAfter;
  };
  const Case cases[] = {
    { "plain click on the end grip", { 10, 0.1 }, Qt::NoModifier, false, "._SNAPGRIP ", { 10, 0, 0 }, 1, false },
    { "Shift+click on the grip", { 10, 0.1 }, Qt::ShiftModifier, false, nullptr, {}, 1, true },
    { "click off every grip", { 7, 3 }, Qt::NoModifier, false, "._MAINSELECT ", { 7, 3, 0 }, 0, false },
    { "grip of an entity on a locked layer", { 10, 0.1 }, Qt::NoModifier, true, nullptr, {}, 1, false },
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
      EXPECT_EQ(command->getString().qstr(), QString(c.sends));
      const OdResBuf* point = command->next();
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->restype(), OdResBuf::kRtPoint3d);
      // A grip's point, not the click's.
      EXPECT_TRUE(point->getPoint3d().isEqualTo(c.point)) << point->getPoint3d().x << "," << point->getPoint3d().y;
      EXPECT_EQ(point->next(), nullptr);
    }
    EXPECT_EQ(g.quiescent.ends, c.quiescentPairs);
    EXPECT_EQ(g.quiescent.begins, c.quiescentPairs);
    EXPECT_EQ(g.io.GetGripPoint() != nullptr, c.hotAfter);
    // The locked line left the set that grip editing would have worked on.
    EXPECT_EQ(g.site.pickfirst.GetTotal(), c.lockLayer ? 0 : 1);
  }
}


namespace {
// Two lines, A (0,0)-(10,0) and B (0,5)-(10,5), in the view's pick index; nothing selected.
struct TwoLines
{
  TwoLines()
  {
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (double y : { 0.0, 5.0 }) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db.get());
      line->setStartPoint(OdGePoint3d(0, y, 0));
      line->setEndPoint(OdGePoint3d(10, y, 0));
      ids.push_back(space->appendOdDbEntity(line));
      CFxPickShape shape(ids.back());
      shape.AddSegment({ 0, y }, { 10, y });
      site.index.Insert(shape);
    }
  }
  // A press at the drawing point and the selection command that it sends, run with the
  // point that came with it (the corner, when one is asked for, is typed before).
  int Click(double x, double y, Qt::KeyboardModifiers modifiers)
  {
    const QPointF p(site.Pixel(x, y));
    QMouseEvent e(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, modifiers);
    site.sent.clear();
    tracker.Filter(&site.view, &e);
    if (site.sent.size() != 1 || !site.sent[0]->next()) {
      ADD_FAILURE() << "no selection command sent";
      return 0;
    }
    EXPECT_EQ(site.sent[0]->getString().qstr(), QString("._MAINSELECT "));
    return tracker.MainSelect(site.sent[0]->next()->getPoint3d());
  }
  QString Selected() const
  {
    QString names;
    for (int i = 0; i < 2; ++i)
      if (site.pickfirst.IsMember(ids[i]))
        names += QChar('A' + i);
    return names;
  }

  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> ids;
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  CFxMainTracker tracker{ &site, &io };
};
}  // namespace

// The selection command of a press: a pick adds (PICKADD 1) or replaces (PICKADD 0), Shift
// takes out, a press on members only leaves the set as it is (a drag may follow); beside every
// entity the opposite corner is asked for: to the right a window (entities wholly inside), to
// the left a crossing (entities touched). LASTPOINT stays where it was.
TEST(CFxMainTracker, TheSelectionCommandPicksTogglesAndAsksForTheOtherCorner)
{
  struct Case
  {
    const char* name;
    const char* before;
    int pickadd;
    QPointF press;
    Qt::KeyboardModifiers modifiers;
    const char* corner;  // typed at the corner prompt, or none
    const char* after;
  };
  const Case cases[] = {
    { "a pick adds", "", 1, { 5, 0.1 }, Qt::NoModifier, nullptr, "A" },
    { "a pick adds to the set", "A", 1, { 5, 5.1 }, Qt::NoModifier, nullptr, "AB" },
    { "PICKADD 0 replaces the set", "A", 0, { 5, 5.1 }, Qt::NoModifier, nullptr, "B" },
    { "a press on a member leaves the set", "AB", 0, { 5, 0.1 }, Qt::NoModifier, nullptr, "AB" },
    { "Shift takes a member out", "AB", 1, { 5, 0.1 }, Qt::ShiftModifier, nullptr, "B" },
    { "Shift with PICKADD 0 keeps the rest", "AB", 0, { 5, 5.1 }, Qt::ShiftModifier, nullptr, "A" },
    { "a window holds what is wholly inside", "", 1, { -1, -1 }, Qt::NoModifier, "11,2", "A" },
    { "a window misses what it cuts", "", 1, { 2, -1 }, Qt::NoModifier, "20,2", "" },
    { "a crossing takes what it cuts", "", 1, { 20, 2 }, Qt::NoModifier, "2,-1", "A" },
    { "PICKADD 0 window replaces the set", "B", 0, { -1, -1 }, Qt::NoModifier, "11,2", "A" },
    { "a window of no size selects nothing", "B", 0, { 30, 30 }, Qt::NoModifier, "30,30", "B" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLines t;
    t.site.pickadd = c.pickadd;
    t.site.lastPoint = OdGePoint3d(7, 7, 0);
    std::vector<OdDbObjectId> before;
    for (const char* n = c.before; *n; ++n)
      before.push_back(t.ids[*n - 'A']);
    t.site.pickfirst.SelectIds(before);
    if (c.corner)
      t.site.Type(QString::fromLatin1(c.corner) + QLatin1Char('\n'));
    EXPECT_EQ(t.Click(c.press.x(), c.press.y(), c.modifiers), 5100);
    EXPECT_EQ(t.Selected(), QString(c.after));
    EXPECT_TRUE(t.site.lastPoint.isEqualTo(OdGePoint3d(7, 7, 0)));
    EXPECT_EQ(t.tracker.SelectionChanged(), false) << "the command ran after the press here";
  }
}

// Cancelling at the opposite corner reads as the prompt, a blank and the cancel notice.
TEST(CFxMainTracker, ACancelledCornerStandsApartFromItsPrompt)
{
  TwoLines t;
  t.site.TakeOutput();
  t.site.Type(QStringLiteral("\x1b"));
  t.Click(-1, -1, Qt::NoModifier);
  const QString output = t.site.TakeOutput();
  EXPECT_TRUE(output.contains(QStringLiteral("Specify opposite corner: *Cancel*"))) << output.toStdString();
  EXPECT_EQ(t.Selected(), QString());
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

// A left press into another viewport of a sheet makes it active and is used up with its
// release; from the sheet's own view, into the same viewport, onto the sheet, with Ctrl or when
// the drawing refuses, the press goes on to the prompt or the selection.
TEST(CFxMainTracker, APressIntoAnotherViewportMakesItActive)
{
  struct Case
  {
    const char* name;
    CFxViewHit active;
    Qt::KeyboardModifiers modifiers;
    bool refuse;
    bool used;
    int activeAfter;
  };
  const CFxViewHit sheet{ 1, true }, left{ 2, false };
  const Case cases[] = {
    { "into the other viewport", left, Qt::NoModifier, false, true, 3 },
    { "with Shift", left, Qt::ShiftModifier, false, true, 3 },
    { "with Ctrl", left, Qt::ControlModifier, false, false, 2 },
    { "from the sheet's own view", sheet, Qt::NoModifier, false, false, 1 },
    { "refused by the drawing", left, Qt::NoModifier, true, false, 2 },
    { "no viewports (no view)", CFxViewHit(), Qt::NoModifier, false, false, 0 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GripsShown s;
    s.site.activeViewport = c.active;
    s.site.refuseViewport = c.refuse;
    // Viewport 2 on the left half of the view, viewport 3 on the right half, the sheet below.
    s.site.viewportAt = [](const QPoint& p) {
      return p.y() > 250 ? CFxViewHit{ 1, true } : p.x() < 200 ? CFxViewHit{ 2, false } : CFxViewHit{ 3, false };
    };
    const QPointF right(300, 100);
    QMouseEvent press(QEvent::MouseButtonPress, right, right, Qt::LeftButton, Qt::LeftButton, c.modifiers);
    QMouseEvent release(QEvent::MouseButtonRelease, right, right, Qt::LeftButton, Qt::NoButton, c.modifiers);
    EXPECT_EQ(s.tracker.SwitchViewportByClick(&s.site.view, &press), c.used);
    EXPECT_EQ(s.tracker.SwitchViewportByClick(&s.site.view, &release), c.used);
    EXPECT_EQ(s.site.activeViewport.GetViewportNumber(), c.activeAfter);
  }

  // Into the viewport that is active already, or onto the sheet beside the viewports: nothing.
  for (const QPointF at : { QPointF(100, 100), QPointF(300, 280) }) {
    GripsShown s;
    s.site.activeViewport = left;
    s.site.viewportAt = [](const QPoint& p) { return p.y() > 250 ? CFxViewHit{ 1, true } : CFxViewHit{ 2, false }; };
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(s.tracker.SwitchViewportByClick(&s.site.view, &press));
    EXPECT_EQ(s.site.activeViewport, left);
  }
  // No command runs: nothing blocks the switch.
  GripsShown s;
  EXPECT_FALSE(s.tracker.CommandBlocksViewportSwitch());
}

namespace {

// Services that keep the chains sent as typed input, as "^C|^C|._MODELMODE|CVPORT|3".
class ChainServices : public CFxSystemServicesFake
{
public:
  ChainServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~ChainServices() override { SetFxSystemServices(m_previous); }
  OdResBufPtr SendCommand(const CFxExpressionParserData*, const OdResBufPtr& chain) override
  {
    QStringList items;
    for (const OdResBuf* rb = chain.get(); rb; rb = rb->next())
      switch (rb->restype()) {
        case -5002: items << QStringLiteral("^C"); break;
        case OdResBuf::kRtString: items << rb->getString().toQString(); break;
        case OdResBuf::kRtInt16: items << QString::number(rb->getInt16()); break;
        case OdResBuf::kRtNone: break;
        default: items << QStringLiteral("?%1").arg(rb->restype());
      }
    sent << items.join(QLatin1Char('|'));
    return OdResBufPtr();
  }
  QStringList sent;

private:
  CFxSystemServices* m_previous;
};

}  // namespace

TEST(CFxMainTracker, ADoubleClickStepsIntoAViewportFromTheSheetAndOutOfItOntoTheSheet)
{
  struct Case
  {
    const char* name;
    CFxViewHit active;
    QPoint at;
    const char* sent;
    bool usedUp;
  };
  const CFxViewHit sheet{ 1, true }, left{ 2, false }, none;
  // Viewport 2 on the left half of the view, viewport 3 on the right half, the sheet below.
  const QPoint inLeft(100, 100), inRight(300, 100), onSheet(300, 280);
  const Case cases[] = {
    { "from the sheet into a viewport", sheet, inRight, "^C|^C|._MODELMODE|CVPORT|3", false },
    { "from a viewport onto the sheet", left, onSheet, "^C|^C|CVPORT|1", true },
    { "from a viewport into another one (the press switched already)", left, inRight, "", false },
    { "into the viewport that is current", left, inLeft, "", false },
    { "on the sheet while it is current", sheet, onSheet, "", false },
    { "without viewports", none, inLeft, "", false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainServices services;
    GripsShown s;
    s.site.activeViewport = c.active;
    s.site.viewportAt = [&c](const QPoint& p) {
      if (!c.active)
        return CFxViewHit();
      return p.y() > 250 ? CFxViewHit{ 1, true } : p.x() < 200 ? CFxViewHit{ 2, false } : CFxViewHit{ 3, false };
    };
    EXPECT_EQ(s.tracker.SwitchViewportByDoubleClick(c.at), c.usedUp);
    EXPECT_EQ(services.sent.join(QStringLiteral(" / ")), QString::fromLatin1(c.sent));
  }
}

namespace {
// A tracker drawn beside the cursor, as the recording's dot is: where it was last told the
// cursor is.
class CursorFollower : public CFxTracker
{
public:
  QString Name() const override { return QStringLiteral("CursorFollower"); }
  void Update(const OdGePoint3d& cursor) override { last = cursor; }
  OdGePoint3d last{ -1, -1, -1 };
};
}  // namespace

// Between commands, with no prompt's loop to follow the mouse, a tracker beside the cursor
// (the recording's red dot) still moves with it; the manager's cursor point moves too.
TEST(CFxMainTracker, ATrackerFollowsTheMouseBetweenCommands)
{
  GripsShown s;
  CursorFollower follower;
  s.io.AddTracker(&follower);
  for (const OdGePoint3d& at : { OdGePoint3d(30, 20, 0), OdGePoint3d(5, 40, 0) }) {
    const QPointF pixel(s.site.Pixel(at.x, at.y));
    QMouseEvent move(QEvent::MouseMove, pixel, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(s.tracker.Filter(&s.site.view, &move));
    EXPECT_TRUE(follower.last.isEqualTo(at)) << follower.last.x << "," << follower.last.y;
    EXPECT_TRUE(s.io.GetCursorPoint().isEqualTo(at));
  }
  s.io.RemoveTracker(&follower);
}

namespace {
// Services that keep the text sent as typed input and the options it was sent with.
class TypedServices : public CFxSystemServicesFake
{
public:
  TypedServices() : m_previous(GetFxSystemServices()) { SetFxSystemServices(this); }
  ~TypedServices() override { SetFxSystemServices(m_previous); }
  OdResBufPtr SendCommandString(bool typedInput, const CFxString& text, const CFxExpressionParserData* options) override
  {
    EXPECT_TRUE(typedInput);
    sent << text.toQString();
    if (options)
      this->options = *options;
    return OdResBufPtr();
  }
  QStringList sent;
  CFxExpressionParserData options;

private:
  CFxSystemServices* m_previous;
};
}  // namespace

// A middle double click zooms to the drawing as a view change only: the command is neither
// echoed nor kept in the history, and the selection stays.
TEST(CFxMainTracker, AMiddleDoubleClickZoomsWithoutEchoHistoryOrSelectionChange)
{
  TypedServices services;
  GripsShown s;
  const QPointF at(s.site.Pixel(5, 5));
  QMouseEvent e(QEvent::MouseButtonDblClick, at, at, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  EXPECT_TRUE(s.tracker.Buttons(&s.site.view, &e));
  ASSERT_EQ(services.sent, QStringList{ QStringLiteral("'._ZOOM _E ") });
  const auto& o = services.options;
  EXPECT_TRUE(o.m_bSuppressSystemOutput && o.m_bSuppressCommandOutput && o.m_bSuppressCommandNames);
  EXPECT_TRUE(o.m_bDisableHistory);
  EXPECT_TRUE(o.m_bProhibitSelectionSetModifications);
  EXPECT_TRUE(o.m_bSmartViewModification);
  EXPECT_FALSE(o.m_bIgnoreWhiteSpace || o.m_bUserInput);
}

namespace {
// An add-on's mouse hook that hears the middle button.
class MiddleHook : public CFxAPI
{
public:
  int GetMouseHookButtons() override { return 4; }
};
class HookedSite : public FakeUserIOSite
{
public:
  CFxAPI* GetKVTWrapper() override { return &hook; }
  MiddleHook hook;
};
}  // namespace

// An add-on's mouse hook gets the middle click as its command, sent so that the command it
// starts leaves the user's selection as it is.
TEST(CFxMainTracker, TheMouseHooksCommandKeepsTheSelection)
{
  HookedSite site;
  CFxUserIOImpl io{ &site };
  CFxMainTracker tracker{ &site, &io };
  const QPointF at(site.Pixel(5, 5));
  QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  EXPECT_TRUE(tracker.Buttons(&site.view, &e));
  ASSERT_EQ(site.sent.size(), 1u);
  EXPECT_EQ(site.sent.front()->getString().qstr(), QStringLiteral("._MOUSEHOOK "));
  EXPECT_EQ(site.keptSelection, std::vector<bool>{ true });
}
