#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include "CFxActionRecorder.h"
#include "VxFakeActionRecorder.h"
#include "CFxCommandContextImpl.h"
#include "CFxCustomEvent.h"
#include "CFxEdInputTracker.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbDatabase.h"

namespace {

struct Document
{
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  void Click(double x, double y)
  {
    Send(QEvent::MouseButtonPress, site.Pixel(x, y), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, site.Pixel(x, y), Qt::LeftButton);
  }
  void Move(double x, double y) { MoveEvent(site.Pixel(x, y)); }
  void MoveEvent(const QPoint& pixel) { Send(QEvent::MouseMove, pixel, Qt::NoButton); }
  void Send(QEvent::Type type, const QPoint& pixel, Qt::MouseButton button)
  {
    QMouseEvent e(type, QPointF(pixel), QPointF(pixel), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&site.view, &e);
  }
  bool HasTracker(const char* name) const { return ShowsTracker(io, name); }
};

OdGeVector3d XAxisOf(const OdGePlane& plane)
{
  OdGePoint3d origin;
  OdGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  return x;
}

// Runs the steps one after the other from the event loop of whatever prompt waits then.
void Later(std::function<void()> step, int ms = 0)
{
  QTimer::singleShot(ms, step);
}

}  // namespace

// A press and a release at different places: the mouse gives the press, a touch screen
// (TOUCHSCREENMODE on) the place where the finger lifts.
TEST(CFxUserIOWait, TouchScreenModeTakesThePointFromTheRelease)
{
  for (const bool touch : { false, true }) {
    Document d;
    d.site.touchScreen = touch;
    OdGePoint3d p;
    Later([&] {
      d.Send(QEvent::MouseButtonPress, d.site.Pixel(5, 2), Qt::LeftButton);
      d.Move(7, 3);
      d.Send(QEvent::MouseButtonRelease, d.site.Pixel(7, 3), Qt::LeftButton);
    });
    EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
    EXPECT_TRUE(p.isEqualTo(touch ? OdGePoint3d(7, 3, 0) : OdGePoint3d(5, 2, 0)))
        << "touch " << touch << ": " << p.x << "," << p.y;
  }
}

TEST(CFxUserIOWait, ClickAnswersAPointPromptOnly)
{
  Document d;
  OdGePoint3d p;
  Later([&] { d.Click(5, 2); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(5, 2, 0)));
  EXPECT_TRUE(d.site.lastPoint.isEqualTo(p)) << "LASTPOINT is the answer";

  // A click at a text prompt reaches the view and nothing else; typed text answers.
  QString text;
  Later([&] {
    d.Click(1, 1);
    Later([&] { d.io.PostInput(QStringLiteral("abc\n")); });
  });
  EXPECT_EQ(d.io.GetString(false, QStringLiteral("Text"), QString(), text), 5100);
  EXPECT_EQ(text, QStringLiteral("abc"));
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
}

// A point asked with no drawing to take it in fails at once: no wait begins, no input is taken,
// LASTPOINT and the base point stay, and no prompt frame is left open. With the drawing back the
// same request waits for its point.
TEST(CFxUserIOWait, APointPromptWithoutADrawingFailsAtOnce)
{
  struct Case { const char* name; bool noDrawing; bool noDocument; };
  const Case cases[] = { { "no drawing", true, false }, { "no document", false, true }, { "neither", true, true } };
  for (const Case& c : cases) {
    Document d;
    if (c.noDrawing)
      d.site.database = nullptr;
    d.site.detached = c.noDocument;
    d.site.lastPoint = OdGePoint3d(4, 4, 0);
    d.site.Type(QStringLiteral("1,2\n"));
    const int frames = d.io.FrameCount();
    const OdGePoint3d base(1, 1, 0);
    OdGePoint3d p(9, 9, 9);
    EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, &base, p), -5001) << c.name;
    EXPECT_EQ(d.site.waits, 0) << c.name;
    EXPECT_FALSE(d.site.queue.IsEmpty()) << c.name << ": the typed answer is left for what comes next";
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(9, 9, 9))) << c.name;
    EXPECT_TRUE(d.site.lastPoint.isEqualTo(OdGePoint3d(4, 4, 0))) << c.name;
    EXPECT_FALSE(d.io.GetBasePoint().has_value()) << c.name;
    EXPECT_EQ(d.io.FrameCount(), frames) << c.name;
  }
  Document d;
  OdGePoint3d p;
  Later([&] { d.Click(5, 2); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_EQ(d.site.waits, 1);
}

// A point prompt drawing a pick-drag enabler among its extra trackers takes the point of a
// button's release as well (a drag ended over the view); without one a release alone is no
// answer, and the next click is.
TEST(CFxUserIOWait, APickDragEnablerLetsAReleaseAnswerAPointPrompt)
{
  struct Named : CFxTracker
  {
    explicit Named(const char* name) : name(QString::fromLatin1(name)) {}
    QString Name() const override { return name; }
    QString name;
  };
  struct Case { const char* tracker; bool releaseAnswers; };
  const Case cases[] = { { "CFxPickDragEnablerTracker", true },
                         { "CFxPickDragEnablerTrackerX", false },  // the name is compared exactly
                         { nullptr, false } };
  for (const Case& c : cases) {
    Document d;
    Named enabler(c.tracker ? c.tracker : "");
    std::vector<CFxTracker*> extra;
    if (c.tracker)
      extra.push_back(&enabler);
    OdGePoint3d p;
    Later([&] {
      d.Send(QEvent::MouseButtonRelease, d.site.Pixel(7, 3), Qt::LeftButton);
      Later([&] { d.Click(2, 2); });
    });
    EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p, nullptr, QString(), extra.empty() ? nullptr : &extra),
              5100);
    const OdGePoint3d expected = c.releaseAnswers ? OdGePoint3d(7, 3, 0) : OdGePoint3d(2, 2, 0);
    EXPECT_TRUE(p.isEqualTo(expected)) << (c.tracker ? c.tracker : "none") << ": " << p.x << "," << p.y;
    QCoreApplication::processEvents();  // the click not taken goes nowhere
  }
}

namespace {

// The caller's tracker of a prompt: the points it was given.
struct Probe : CFxEdInputTracker
{
  QString Name() const override { return QStringLiteral("Probe"); }
  void SetValue(const OdGePoint3d& p) override { values.push_back(p); }
  std::vector<OdGePoint3d> values;
};

// An extra tracker of a prompt, known by its name.
struct Extra : CFxTracker
{
  QString Name() const override { return QStringLiteral("Extra"); }
};

} // namespace

// A corner prompt asked with the caller's tracker, extra trackers and a working plane: while it
// waits the caller's tracker follows the cursor, the rectangle and the extra tracker draw, and the
// plane is the prompt's; afterwards none of them is left.
TEST(CFxUserIOWait, ACornerPromptCarriesTheCallersTrackersAndPlane)
{
  Document d;
  Probe probe;
  Extra extra;
  const std::vector<CFxTracker*> extras{ &extra };
  const OdGePlane before = d.io.GetWorkingPlane();
  const OdGePlane tilted(OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1));
  bool planeSeen = false, drawn = false;
  Later([&] {
    d.Move(6, 3);
    planeSeen = XAxisOf(d.io.GetWorkingPlane()).isEqualTo(XAxisOf(tilted));
    drawn = d.HasTracker("Extra") && d.HasTracker("CFxFrameTracker");
    d.Click(6, 3);
  });
  const OdGePoint3d base(1, 1, 0);
  OdGePoint3d p;
  ASSERT_EQ(d.io.GetCorner(QStringLiteral("Corner"), nullptr, base, p, &probe, QString(), &extras, &tilted), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(6, 3, 0)));
  EXPECT_TRUE(planeSeen);
  EXPECT_TRUE(drawn);
  ASSERT_FALSE(probe.values.empty());
  EXPECT_TRUE(probe.values.back().isEqualTo(OdGePoint3d(6, 3, 0)));
  const std::size_t heard = probe.values.size();
  d.io.UpdateTrackers(OdGePoint3d(9, 9, 0));
  EXPECT_EQ(probe.values.size(), heard) << "no tracker of the prompt stays";
  EXPECT_FALSE(d.HasTracker("Extra"));
  EXPECT_TRUE(XAxisOf(d.io.GetWorkingPlane()).isEqualTo(XAxisOf(before)));
}

// A distance, angle or orientation asked with the caller's tracker, extra trackers and a working
// plane: the caller's tracker follows the cursor before the first point and along the rubber band
// after it, the extra tracker draws in both phases, and nothing of the prompt stays afterwards.
TEST(CFxUserIOWait, TwoPointPromptsCarryTheCallersTrackersAndPlane)
{
  // The plane turns the world's Y axis into its X axis: from (1,1) to (1,5) is angle 0 in it.
  const OdGePlane turned(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  using Ask = std::function<int(CFxUserIOImpl&, Probe&, const std::vector<CFxTracker*>&, double&)>;
  struct Case { const char* name; Ask ask; double expected; };
  const Case cases[] = {
    { "distance",
      [&](CFxUserIOImpl& io, Probe& p, const std::vector<CFxTracker*>& x, double& v) {
        return io.GetDistance(QStringLiteral("D"), nullptr, nullptr, v, nullptr, QString(), &p, &x, &turned);
      },
      4.0 },
    { "angle",
      [&](CFxUserIOImpl& io, Probe& p, const std::vector<CFxTracker*>& x, double& v) {
        return io.GetAngle(QStringLiteral("A"), nullptr, nullptr, v, QString(), &turned, &p, &x);
      },
      0.0 },
    { "orientation",
      [&](CFxUserIOImpl& io, Probe& p, const std::vector<CFxTracker*>& x, double& v) {
        return io.GetOrientation(QStringLiteral("O"), nullptr, nullptr, v, QString(), &turned, &p, &x);
      },
      0.0 },
  };
  for (const Case& c : cases) {
    Document d;
    Probe probe;
    Extra extra;
    const std::vector<CFxTracker*> extras{ &extra };
    const OdGePlane before = d.io.GetWorkingPlane();
    std::vector<bool> drawn;
    bool planeSeen = false;
    std::size_t heardFirst = 0;
    Later([&] {
      d.Move(1, 1);
      heardFirst = probe.values.size();
      drawn.push_back(d.HasTracker("Extra"));
      planeSeen = XAxisOf(d.io.GetWorkingPlane()).isEqualTo(OdGeVector3d(0, 1, 0));
      d.Click(1, 1);
      Later([&] {
        d.Move(1, 5);
        drawn.push_back(d.HasTracker("Extra") && d.HasTracker("CFxUserIOLineTracker"));
        d.Click(1, 5);
      });
    });
    double value = -1;
    ASSERT_EQ(c.ask(d.io, probe, extras, value), 5100) << c.name;
    EXPECT_NEAR(value, c.expected, 1e-9) << c.name;
    EXPECT_GE(heardFirst, 1u) << c.name << ": the cursor before the first point";
    ASSERT_FALSE(probe.values.empty()) << c.name;
    EXPECT_TRUE(probe.values.back().isEqualTo(OdGePoint3d(1, 5, 0))) << c.name << ": the cursor along the band";
    EXPECT_EQ(drawn, std::vector<bool>({ true, true })) << c.name;
    EXPECT_TRUE(planeSeen) << c.name;
    const std::size_t heard = probe.values.size();
    d.io.UpdateTrackers(OdGePoint3d(9, 9, 0));
    EXPECT_EQ(probe.values.size(), heard) << c.name;
    EXPECT_FALSE(d.HasTracker("Extra")) << c.name;
    EXPECT_TRUE(XAxisOf(d.io.GetWorkingPlane()).isEqualTo(XAxisOf(before))) << c.name;
  }
}

// A point prompt given a working plane measures in it while it waits; the plane before it comes
// back on every way out.
TEST(CFxUserIOWait, APointPromptsWorkingPlaneIsItsOwn)
{
  Document d;
  const OdGePlane before = d.io.GetWorkingPlane();
  const OdGePlane tilted(OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1));
  for (const bool cancel : { false, true }) {
    OdGePoint3d p;
    bool seen = false;
    Later([&] {
      seen = XAxisOf(d.io.GetWorkingPlane()).isEqualTo(XAxisOf(tilted));
      if (cancel)
        d.io.PostInput(QString(CFxInputQueue::kCancel));
      else
        d.Click(5, 2);
    });
    EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p, nullptr, QString(), nullptr, &tilted),
              cancel ? -5002 : 5100);
    EXPECT_TRUE(seen) << cancel;
    EXPECT_TRUE(XAxisOf(d.io.GetWorkingPlane()).isEqualTo(XAxisOf(before))) << cancel;
  }
}

// The press that closes an open popup menu must not reach the view beneath as a click (it
// would answer the waiting prompt with a point the user never meant).
TEST(CFxUserIOWait, ThePressThatClosesAPopupMenuIsNotReplayed)
{
  Document d;
  CFxEventFilter::Instance();
  QMenu menu;
  menu.addAction(QStringLiteral("Item"));
  menu.popup(QPoint(0, 0));
  for (int i = 0; i < 50 && QApplication::activePopupWidget() != &menu; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  // A release or a move leaves the popup's replay alone; the press switches it off.
  d.MoveEvent(d.site.Pixel(1, 1));
  d.Send(QEvent::MouseButtonRelease, d.site.Pixel(1, 1), Qt::LeftButton);
  EXPECT_FALSE(menu.testAttribute(Qt::WA_NoMouseReplay));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  d.Send(QEvent::MouseButtonPress, d.site.Pixel(1, 1), Qt::LeftButton);
  EXPECT_TRUE(menu.testAttribute(Qt::WA_NoMouseReplay));
  menu.close();
}

// The add-on's read of one event tells a cursor move (kind 5), a click (kind 3) and a key (2)
// apart; the general add-on input takes a click as a point with no typed text.
TEST(CFxUserIOWait, AddOnReadsTellMovesClicksAndKeysApart)
{
  Document d;
  CFxUserIO::AddOnEvent event;
  Later([&] { d.Move(4, 5); });
  EXPECT_EQ(d.io.KVTGrRead(0, true, event), 5100);
  EXPECT_EQ(event.kind, 5);
  EXPECT_TRUE(event.point.isEqualTo(OdGePoint3d(4, 5, 0))) << event.point.x << "," << event.point.y;

  // Without move tracking a move reports nothing; the click that follows is the event.
  Later([&] {
    d.Move(1, 1);
    d.Click(6, 2);
  });
  EXPECT_EQ(d.io.KVTGrRead(0, false, event), 5100);
  EXPECT_EQ(event.kind, 3);
  EXPECT_TRUE(event.point.isEqualTo(OdGePoint3d(6, 2, 0))) << event.point.x << "," << event.point.y;

  // The window hands keys to the trackers of the waiting prompt.
  Later([&] { d.io.UpdateTrackers(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))); });
  EXPECT_EQ(d.io.KVTGrRead(0, false, event), 5100);
  EXPECT_EQ(event.kind, 2);
  EXPECT_TRUE(event.keyRead);
  EXPECT_EQ(event.text, QStringLiteral("a"));

  CFxUserIO::AddOnInput input;
  Later([&] { d.Click(3, 7); });
  EXPECT_EQ(d.io.KVTGetInput(QStringLiteral("Anything"), 0, input), 5100);
  EXPECT_EQ(input.status, 5100);
  EXPECT_FALSE(input.isNumber);
  EXPECT_TRUE(input.point.isEqualTo(OdGePoint3d(3, 7, 0)));
  EXPECT_TRUE(input.typed.isEmpty()) << input.typed.toStdString();
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
}

// The read of a moving cursor waits for a move: the notices that input begins and ends are no
// moves, wherever the cursor rests (here away from the drawing's origin, where the tracker's
// own last point starts) and whatever the last mouse event was.
TEST(CFxUserIOWait, AddOnMoveReadWaitsForAMoveWhereverTheCursorRests)
{
  Document d;
  CFxUserIO& io = d.io;
  d.Move(2, 3);
  CFxUserIO::AddOnEvent event;
  bool moved = false;
  Later([&] {
    moved = true;
    d.Move(8, 1);
  });
  EXPECT_EQ(io.KVTGrRead(0, true, event), 5100);
  EXPECT_TRUE(moved) << "the read ended before the cursor moved";
  EXPECT_EQ(event.kind, 5);
  EXPECT_TRUE(event.point.isEqualTo(OdGePoint3d(8, 1, 0))) << event.point.x << "," << event.point.y;

  // Without a move since, the next read waits too: a click answers it.
  Later([&] { d.Click(6, 2); });
  EXPECT_EQ(io.KVTGrRead(0, true, event), 5100);
  EXPECT_EQ(event.kind, 3);
  EXPECT_TRUE(event.point.isEqualTo(OdGePoint3d(6, 2, 0))) << event.point.x << "," << event.point.y;
}

TEST(CFxUserIOWait, RubberLineAndDirectDistance)
{
  Document d;
  const OdGePoint3d base(1, 1, 0);
  d.site.lastPoint = OdGePoint3d(9, 9, 9);
  OdGePoint3d p;
  bool lineShown = false;
  OdGePoint3d lastPointWhileWaiting;
  Later([&] {
    d.Move(10, 1);  // the rubber band runs along +X
    lineShown = d.HasTracker("CFxUserIOLineTracker");
    lastPointWhileWaiting = d.site.lastPoint;
    d.io.PostInput(QStringLiteral("4\n"));
  });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Next"), nullptr, &base, p), 5100);
  EXPECT_TRUE(lineShown);
  EXPECT_TRUE(lastPointWhileWaiting.isEqualTo(base)) << "LASTPOINT is the base while the prompt waits";
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(5, 1, 0)));
  EXPECT_TRUE(d.io.Trackers().empty());

  // Esc gives LASTPOINT back as it was.
  d.site.lastPoint = OdGePoint3d(7, 7, 0);
  Later([&] { d.io.PostInput(QStringLiteral("\x1b")); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Next"), nullptr, &base, p), -5002);
  EXPECT_TRUE(d.site.lastPoint.isEqualTo(OdGePoint3d(7, 7, 0)));
}

TEST(CFxUserIOWait, BadInputIsRefusedAndAskedAgain)
{
  Document d;
  OdGePoint3d p;
  Later([&] {
    d.io.PostInput(QStringLiteral("abc\n"));
    Later([&] { d.io.PostInput(QStringLiteral("\n")); });
    Later([&] { d.io.PostInput(QStringLiteral("3,4\n")); }, 5);
  });
  d.io.SetInitFlags(0x01);
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(d.site.TakeOutput().count(QStringLiteral("Invalid point.")), 2);
}

TEST(CFxUserIOWait, ObjectSnapThatFindsNothingSaysSoAndTheOverrideIsUsedUp)
{
  Document d;
  OdGePoint3d p;
  // "end" asks "of", the pick finds no end point: the message, and the prompt waits on; the
  // next pick is taken as it is.
  Later([&] {
    d.io.PostInput(QStringLiteral("end\n"));
    Later([&] {
      d.Click(5, 2);
      Later([&] { d.Click(7, 1); });
    });
  });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(7, 1, 0)));
  const QString output = d.site.TakeOutput();
  EXPECT_TRUE(output.contains(QStringLiteral("of "))) << output.toStdString();
  EXPECT_EQ(output.count(QStringLiteral("No End point found for specified point.")), 1) << output.toStdString();

  // NONe takes the pick as it is; snaps are not offered at a text prompt.
  Later([&] {
    d.io.PostInput(QStringLiteral("_NON\n"));
    Later([&] { d.Click(3, 3); });
  });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 3, 0)));
  QString text;
  Later([&] { d.io.PostInput(QStringLiteral("END\n")); });
  EXPECT_EQ(d.io.GetString(false, QStringLiteral("Text"), QString(), text), 5100);
  EXPECT_EQ(text, QStringLiteral("END"));
}

TEST(CFxUserIOWait, AnExceptionInAWaitLeavesNothingBehind)
{
  Document d;
  d.site.lastPoint = OdGePoint3d(2, 2, 0);
  d.site.queue.SetIgnoreWhiteSpace(true);
  d.site.failingPixel = QPoint(30, 30);
  struct Ends : CFxInputContextReactor
  {
    QList<int> statuses;
    void endPrompt(PromptKind, int status) override { statuses << status; }
  } ends;
  d.io.AddInputContextReactor(&ends);
  OdGePoint3d p;
  bool framed = false;
  Later([&] {
    d.Move(1, 1);
    framed = d.HasTracker("CFxFrameTracker") && d.io.IsPending();
    d.MoveEvent(QPoint(30, 30));  // the view throws
  });
  EXPECT_THROW(d.io.GetCorner(QStringLiteral("Corner"), nullptr, OdGePoint3d(0, 0, 0), p), OdError);
  EXPECT_TRUE(framed);
  EXPECT_FALSE(d.io.IsPending());
  EXPECT_TRUE(d.io.Trackers().empty());
  EXPECT_EQ(d.io.FrameCount(), 1);
  EXPECT_TRUE(d.site.queue.IsWhiteSpaceIgnored()) << "the queue's setting is given back";
  EXPECT_TRUE(d.site.lastPoint.isEqualTo(OdGePoint3d(2, 2, 0)));
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
  EXPECT_EQ(ends.statuses, QList<int>{ -5001 }) << "the listeners hear that the prompt ended, with an error";
}

TEST(CFxUserIOWait, NestedWaitsInTwoDocumentsGetTheirOwnInput)
{
  Document a, b;
  OdGePoint3d pa;
  QString sb;
  int bStatus = 0;
  bool aStillWaitingWhileBWaits = false;
  Later([&] {
    // While a's point prompt waits, b asks for a text (its wait nests in a's).
    Later([&] {
      a.Click(3, 4);  // a's loop takes it, b's prompt goes on waiting
      Later([&] {
        aStillWaitingWhileBWaits = a.io.IsPending();
        b.Click(1, 1);  // b asks for text: the click is no answer
        b.io.PostInput(QStringLiteral("hello\n"));
      });
    });
    bStatus = b.io.GetString(false, QStringLiteral("Text"), QString(), sb);
  });
  EXPECT_EQ(a.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, pa), 5100);
  EXPECT_TRUE(pa.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(bStatus, 5100);
  EXPECT_EQ(sb, QStringLiteral("hello"));
  EXPECT_TRUE(aStillWaitingWhileBWaits);
}

TEST(CFxUserIOWait, InnerPromptOfTheSameDocumentHidesTheOuterTrackers)
{
  Document d;
  const OdGePoint3d base(0, 0, 0);
  OdGePoint3d p;
  QString inner;
  bool outerHidden = false, outerBack = false;
  Later([&] {
    Later([&] {
      outerHidden = !d.HasTracker("CFxUserIOLineTracker");
      d.Click(8, 8);  // the text prompt ignores the click; the outer point prompt does not get it
      d.io.PostInput(QStringLiteral("x\n"));
    });
    d.io.GetString(false, QStringLiteral("Inner"), QString(), inner);
    outerBack = d.HasTracker("CFxUserIOLineTracker");
    Later([&] { d.Click(2, 0); });
  });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Outer"), nullptr, &base, p), 5100);
  EXPECT_TRUE(outerHidden);
  EXPECT_TRUE(outerBack);
  EXPECT_EQ(inner, QStringLiteral("x"));
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(2, 0, 0)));
}

// An answer whose taking runs an expression that queues answers for the same prompt and wakes
// it (a command call typed at a prompt of the command it feeds): the prompt takes the first of
// them, the next prompt the second; the wake-up from inside the take answers nothing.
TEST(CFxUserIOWait, InputQueuedWhileAnAnswerIsTakenAnswersInOrder)
{
  Document d;
  QStringList queued;
  bool typed = false, expressionRan = false;
  d.site.queue.SetSource([&](QString& answer) {
    if (typed && !expressionRan) {
      expressionRan = true;
      queued << QStringLiteral("200,0") << QString();
      CFxCustomEvent wake(&d.site, CFxCustomEvent::kResumeInput, 0);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &wake);
    }
    if (queued.isEmpty())
      return false;
    answer = queued.takeFirst();
    return true;
  });
  OdGePoint3d p;
  // The typed line reaches the prompt as the command-string entry sends it: queued in the
  // document's command input (the source), with a wake-up.
  Later([&] {
    typed = true;
    CFxCustomEvent wake(&d.site, CFxCustomEvent::kResumeInput, 0);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &wake);
  });
  ASSERT_EQ(d.io.GetPoint(QStringLiteral("Next point"), nullptr, nullptr, p), 5100) << "the Enter overwrote the point";
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(200, 0, 0))) << p.x << "," << p.y;
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Next point"), nullptr, nullptr, p), -5005) << "the Enter queued second";
  EXPECT_TRUE(expressionRan);
  EXPECT_TRUE(queued.isEmpty());
}

TEST(CFxUserIOWait, ExitingProgramCancelsWithoutWaiting)
{
  Document d;
  d.site.exiting = true;
  double v = 0;
  EXPECT_EQ(d.io.GetReal(QStringLiteral("Number"), nullptr, v), -5002);
}

TEST(CFxUserIOWait, ListenersRemovedDuringANotificationAreNotCalled)
{
  Document d;
  struct Listener : CFxInputContextReactor
  {
    std::function<void()> onBegin;
    int calls = 0;
    void beginPrompt(PromptKind, const QString&) override
    {
      ++calls;
      if (onBegin)
        onBegin();
    }
  };
  Listener first, second, added;
  first.onBegin = [&] {
    d.io.RemoveInputContextReactor(&second);
    d.io.AddInputContextReactor(&added);
  };
  d.io.AddInputContextReactor(&first);
  d.io.AddInputContextReactor(&second);
  d.site.exiting = true;
  QString s;
  d.io.GetString(false, QStringLiteral("x"), QString(), s);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(added.calls, 0) << "added during the pass: called from the next one";
  d.io.GetString(false, QStringLiteral("x"), QString(), s);
  EXPECT_EQ(added.calls, 1);
}

TEST(CFxUserIOWait, FramesAnswerTheirSelectionStateAndForgetTheViewWhenInvalidated)
{
  Document d;
  d.io.GetCurrentFrame()->stateFlag = true;
  d.io.PushPromptFrame();
  CFxUserIOContext* inner = d.io.GetCurrentFrame();
  inner->stateFlag = true;
  inner->selecting = true;
  inner->singlePick = true;
  EXPECT_TRUE(d.io.IsSelecting());
  EXPECT_TRUE(d.io.IsSinglePick());
  EXPECT_FALSE(d.io.IsAreaMode());

  d.io.InvalidateFrames();
  EXPECT_FALSE(inner->stateFlag);
  d.io.PopPromptFrame();
  EXPECT_FALSE(d.io.GetCurrentFrame()->stateFlag) << "the outer frame forgets too";
  EXPECT_FALSE(d.io.IsSelecting());
}

TEST(CFxUserIOWait, ThePromptThatEndsGivesTheCursorBack)
{
  Document d;
  d.io.PushPromptFrame();
  d.io.GetHitTestInfoImpl().DisableCursor();
  d.io.GetHitTestInfoImpl().DisableCursor();
  ASSERT_TRUE(d.io.GetHitTestInfo().IsCursorDisabled());
  d.io.PopPromptFrame();
  EXPECT_FALSE(d.io.GetHitTestInfo().IsCursorDisabled());
}

TEST(CFxUserIOWait, ReleasingTheInputStateDropsTheGripsOfTheDetachedDrawing)
{
  Document d;
  CFxGripPoints::Grip grip;
  grip.point = OdGePoint3d(1, 2, 0);
  d.io.SetGripPoint(&grip);
  d.io.SetBasePoint(OdGePoint3d(3, 4, 0));
  d.io.GetCurrentFrame()->stateFlag = true;

  d.io.ReleaseInputState();
  EXPECT_EQ(d.io.GetGripPoint(), nullptr);
  EXPECT_FALSE(d.io.GetBasePoint().has_value());
  EXPECT_FALSE(d.io.GetCurrentFrame()->stateFlag);
  // The engine goes on for the next drawing.
  EXPECT_EQ(d.io.FrameCount(), 1);
}

// A raw read hands back what came, untouched: a queued token as its text (no keyword or point
// reading, nothing written), a click as a point, Esc as a cancel.
TEST(CFxUserIOWait, RawInputIsHandedBackUntouched)
{
  Document d;
  // Libraries that read their own input reach it through the kernel's interface.
  CFxUserIO& io = d.io;
  d.io.SetKeywords(0, [] {
    CFxKeywordArray k;
    k.push_back(QStringLiteral("_Exit"), QStringLiteral("Exit"));
    return k;
  }());
  OdResBufPtr answer;
  d.site.Type(QStringLiteral("E\n"));
  io.GetRawInput(true, false, nullptr, answer);
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(answer->restype(), OdResBuf::kRtString);
  EXPECT_EQ(answer->getString().qstr(), QStringLiteral("E"));
  d.site.Type(QStringLiteral("3,4\n"));
  io.GetRawInput(true, false, nullptr, answer);
  EXPECT_EQ(answer->restype(), OdResBuf::kRtString);
  EXPECT_EQ(answer->getString().qstr(), QStringLiteral("3,4"));
  EXPECT_TRUE(d.site.TakeOutput().isEmpty());

  Later([&] { d.Click(5, 2); });
  io.GetRawInput(true, false, nullptr, answer);
  ASSERT_EQ(answer->restype(), OdResBuf::kRtPoint3d);
  EXPECT_TRUE(answer->getPoint3d().isEqualTo(OdGePoint3d(5, 2, 0)));

  Later([&] { d.io.PostInput(QString(QChar(27))); });
  io.GetRawInput(true, false, nullptr, answer);
  EXPECT_EQ(answer->restype(), -5002);
}

// While a selection prompt waits, its set carries the prompt's remove flags (a command run at
// the prompt drops by them); the caller's flags are back when it ends.
TEST(CFxUserIOWait, AWaitingSelectionCarriesItsRemoveFlags)
{
  Document d;
  CFxSelectionSet set;
  set.SetRemoveFlags(CFxSelectionSet::kRemoveErased);
  int seen = -1;
  Later([&] {
    if (CFxSelectionSet* waiting = d.io.ActiveSelectionSet())
      seen = waiting->GetRemoveFlags();
    d.io.PostInput(QStringLiteral("\n"));
  });
  d.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(), nullptr,
                    nullptr, false, CFxSelectionSet::kRemoveOnLockedLayer, nullptr);
  EXPECT_EQ(seen, CFxSelectionSet::kRemoveOnLockedLayer);
  EXPECT_EQ(set.GetRemoveFlags(), CFxSelectionSet::kRemoveErased);
}

// The user's Esc at a prompt of a playing macro stops the playback; a typed answer does not.
// While recording, every wait tells the recorder the kind of answer it took; a queued answer
// (no wait) tells nothing, and neither does a wait while a macro plays.
TEST(CFxUserIOWait, AWaitTellsThePlayingOrRecordingRecorderWhatItTook)
{
  Document d;
  VxFakeActionRecorder recorder;
  d.site.recorder = &recorder;
  OdGePoint3d p;
  QString text;

  recorder.playing = true;
  Later([&] { d.io.PostInput(QStringLiteral("abc\n")); });
  EXPECT_EQ(d.io.GetString(false, QStringLiteral("Text"), QString(), text), 5100);
  EXPECT_EQ(recorder.cancels, 0);
  EXPECT_TRUE(recorder.playing);
  Later([&] { d.io.PostInput(QString(QChar(27))); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), -5002);
  EXPECT_EQ(recorder.cancels, 1);
  EXPECT_FALSE(recorder.playing);
  EXPECT_TRUE(recorder.types.empty()) << "nothing is reported while a macro plays";

  recorder.recording = true;
  Later([&] { d.Click(5, 2); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  Later([&] { d.io.PostInput(QStringLiteral("\n")); });
  d.io.GetString(false, QStringLiteral("Text"), QString(), text);  // Enter alone
  d.site.Type(QStringLiteral("queued\n"));
  EXPECT_EQ(d.io.GetString(false, QStringLiteral("Text"), QString(), text), 5100);
  Later([&] { d.io.PostInput(QString(QChar(27))); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), -5002);
  EXPECT_EQ(recorder.types, (std::vector<int>{ 5009, 5005, -5002 }));
  EXPECT_EQ(recorder.cancels, 1);
}

namespace {
// A document that is its own command context, as the program's is.
struct ContextSite : FakeUserIOSite, CFxCommandContextImpl
{
  CFxCommandContext* GetCommandContext() override { return this; }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  void addRef() override {}
  void release() override {}
};
}  // namespace

// A menu macro repeating its command ("*") stops at the user's Esc at a waiting prompt, even
// when the command takes the cancel as its normal end; an answer keeps it repeating.
TEST(CFxUserIOWait, ACancelAtAWaitingPromptEndsTheMenuMacrosRepetition)
{
  ContextSite site;
  CFxUserIOImpl io{ &site };
  OdGePoint3d p;
  site.SetRepeatFlag(1);
  Later([&] { io.PostInput(QStringLiteral("1,2\n")); });
  EXPECT_EQ(io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  EXPECT_EQ(site.GetRepeatFlag(), 1);
  Later([&] { io.PostInput(QString(QChar(27))); });
  EXPECT_EQ(io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), -5002);
  EXPECT_EQ(site.GetRepeatFlag(), 0);
}

TEST(CFxUserIOWait, APromptWaitingForADrawingThatGoesEndsWithACancel)
{
  // A prompt asked outside any command (a client's pick) waits; a second prompt of the same
  // document nests in it, and one of another document waits too. The first document's drawing
  // is detached meanwhile (its drawing closes): both of its waits end with a cancel, innermost
  // first, and the other document's prompt still takes its own answer.
  Document a, b;
  OdGePoint3d outer, other;
  QString inner;
  int innerStatus = 0, otherStatus = 0;
  Later([&] {
    Later([&] {
      Later([&] {
        a.io.ReleaseInputState();
        Later([&] { b.Click(7, 8); });
      });
      innerStatus = a.io.GetString(false, QStringLiteral("Inner"), QString(), inner);
    });
    otherStatus = b.io.GetPoint(QStringLiteral("Other"), nullptr, nullptr, other);
  });
  EXPECT_EQ(a.io.GetPoint(QStringLiteral("Pick"), nullptr, nullptr, outer), -5002);
  EXPECT_EQ(innerStatus, -5002);
  EXPECT_EQ(otherStatus, 5100);
  EXPECT_TRUE(other.isEqualTo(OdGePoint3d(7, 8, 0)));
  EXPECT_FALSE(a.io.IsPending());
  EXPECT_EQ(a.io.FrameCount(), 1);
  EXPECT_EQ(CFxEventFilter::Instance().LoopCount(), 0);
}

// With ortho on, a line's next point keeps to the axes through its base point, but the
// opposite corner of a window is where the cursor is: the window is a rectangle, not a line
// along an axis (its rubber band and the corner taken alike).
TEST(CFxUserIOWait, OrthoKeepsALineOnTheAxesButNotAWindowsCorner)
{
  Document d;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  db->setORTHOMODE(1);
  d.site.database = db.get();
  const OdGePoint3d base(1, 1, 0);
  OdGePoint3d p;
  Later([&] { d.Click(9, 3); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Next"), nullptr, &base, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(9, 1, 0))) << p.x << "," << p.y;

  Later([&] {
    d.Move(9, 3);
    d.Click(9, 3);
  });
  EXPECT_EQ(d.io.GetCorner(QStringLiteral("Corner"), nullptr, base, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(9, 3, 0))) << p.x << "," << p.y;

  // The line's prompt after the window keeps to the axes again.
  Later([&] { d.Click(2, 8); });
  EXPECT_EQ(d.io.GetPoint(QStringLiteral("Next"), nullptr, &base, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 8, 0))) << p.x << "," << p.y;
  d.site.database = nullptr;
}

// While a string, keyword, real or integer is asked, no snap marker or tracking path follows
// the cursor; the switches are back when the prompt ends.
TEST(CFxUserIOWait, TypedValuePromptsWaitWithoutSnapsOrTracking)
{
  Document d;
  QString text;
  double real = 0;
  int integer = 0;
  const std::vector<std::pair<const char*, std::function<int()>>> prompts = {
    { "string", [&] { return d.io.GetString(false, QStringLiteral("Text"), QString(), text); } },
    { "keyword", [&] { return d.io.GetKeyword(QStringLiteral("Option"), QString(), text); } },
    { "real", [&] { return d.io.GetReal(QStringLiteral("Number"), nullptr, real); } },
    { "integer", [&] { return d.io.GetInteger(QStringLiteral("Count"), nullptr, integer); } },
  };
  for (const auto& [name, ask] : prompts) {
    d.io.EnableOsnapCalculation(true);
    d.io.EnableOtrackCalculation(true);
    CFxKeywordArray keywords;
    keywords.push_back(QStringLiteral("_Two"), QStringLiteral("Two"));
    d.io.SetKeywords(0, keywords);
    bool osnap = true, otrack = true;
    Later([&] {
      osnap = d.io.IsOsnapCalculationEnabled();
      otrack = d.io.IsOtrackCalculationEnabled();
      d.io.PostInput(QStringLiteral("t\n"));  // the keyword answers every one of them
    });
    EXPECT_NE(ask(), -5002) << name;
    EXPECT_FALSE(osnap) << name;
    EXPECT_FALSE(otrack) << name;
    EXPECT_TRUE(d.io.IsOsnapCalculationEnabled()) << name;
    EXPECT_TRUE(d.io.IsOtrackCalculationEnabled()) << name;
  }
}

// While a text prompt waits, the document's input parser reads what arrives as text: blanks
// as the prompt allows them and no LISP; its own options come back when the prompt is answered.
// Other prompts and an answer already queued leave the parser as it is.
TEST(CFxUserIOWait, ATextPromptHasTheDocumentsParserReadTextWhileItWaits)
{
  struct Case { const char* name; bool allowSpaces; bool text; bool queued; };
  const Case cases[] = {
    { "text without blanks", false, true, false },
    { "text with blanks", true, true, false },
    { "keyword", false, false, false },
    { "text already queued", true, true, true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document d;
    CFxExpressionParser parser(nullptr, OdResBufPtr());
    parser.SetIgnoreMacroSymbols(true);
    d.site.parser = &parser;
    EXPECT_EQ(d.io.GetParameterParser(), &parser);
    bool lisp = false, whiteSpace = false, macroSymbols = false, waited = false;
    Later([&] {
      waited = true;
      lisp = parser.IsLISPIgnored();
      whiteSpace = parser.IsWhiteSpaceIgnored();
      macroSymbols = parser.IsMacroSymbolsIgnored();
      d.io.PostInput(QStringLiteral("Two\n"));
    });
    if (c.queued)
      d.site.Type(QStringLiteral("(north wall)\n"));
    QString answer;
    CFxKeywordArray keywords;
    keywords.push_back(QStringLiteral("_Two"), QStringLiteral("Two"));
    d.io.SetKeywords(0, keywords);
    const int status = c.text ? d.io.GetString(c.allowSpaces, QStringLiteral("Name"), QString(), answer)
                              : d.io.GetKeyword(QStringLiteral("Option"), QString(), answer);
    EXPECT_NE(status, -5002);
    EXPECT_EQ(waited, !c.queued);
    if (!c.queued) {
      EXPECT_EQ(lisp, c.text);
      EXPECT_EQ(whiteSpace, c.text && c.allowSpaces);
      EXPECT_TRUE(macroSymbols);
    } else {
      EXPECT_EQ(answer, QStringLiteral("(north wall)"));
      QCoreApplication::processEvents();  // the step meant for a wait runs now, unneeded
    }
    EXPECT_FALSE(parser.IsLISPIgnored());
    EXPECT_FALSE(parser.IsWhiteSpaceIgnored());
    EXPECT_TRUE(parser.IsMacroSymbolsIgnored());
    d.site.parser = nullptr;
  }
}

// The trackers of a waiting prompt start from where the cursor is in the view (not from where
// the last prompt left them), and hear that input begins and ends.
TEST(CFxUserIOWait, TrackersStartFromTheCursorAndHearInputBeginAndEnd)
{
  struct Follows : CFxTracker
  {
    QString Name() const override { return QStringLiteral("Follows"); }
    void Update(const OdGePoint3d& cursor) override { points.push_back(cursor); }
    std::vector<OdGePoint3d> points;
  } follows;
  Document d;
  d.io.AddTracker(&follows);
  // The cursor moved over the view while no prompt waited.
  const QMouseEvent moved(QEvent::MouseMove, QPointF(d.site.Pixel(4, 3)), QPointF(d.site.Pixel(4, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
  d.io.InitializeHitTestInfo(moved);
  follows.points.clear();
  OdGePoint3d p;
  size_t beforeClick = 0;
  Later([&] {
    beforeClick = follows.points.size();
    d.Click(5, 2);
  });
  ASSERT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), 5100);
  ASSERT_GE(beforeClick, 1u);
  EXPECT_TRUE(follows.points.front().isEqualTo(OdGePoint3d(4, 3, 0)))
      << follows.points.front().x << "," << follows.points.front().y;
  EXPECT_TRUE(d.io.GetPrimaryPoint().isEqualTo(OdGePoint3d(5, 2, 0)));
  // The click's point, then the end of input.
  EXPECT_GE(follows.points.size(), beforeClick + 2);
  d.io.RemoveTracker(&follows);
}

// The engine's first frame starts from the drawing's last point; a prompt asked inside another
// starts from the point of the one around it.
TEST(CFxUserIOWait, PromptFramesStartFromTheEnclosingPointOrTheLastPoint)
{
  FakeUserIOSite site;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  site.database = db.get();
  site.lastPoint = OdGePoint3d(7, 8, 0);
  CFxUserIOImpl io(&site);
  EXPECT_TRUE(io.GetPrimaryPoint().isEqualTo(OdGePoint3d(7, 8, 0)));
  io.SetPrimaryPoint(OdGePoint3d(1, 2, 0));
  io.PushPromptFrame();
  EXPECT_TRUE(io.GetPrimaryPoint().isEqualTo(OdGePoint3d(1, 2, 0)));
  io.PopPromptFrame();
}
