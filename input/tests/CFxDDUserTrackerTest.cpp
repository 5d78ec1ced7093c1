/*
 * Checks how trackers supplied by a caller take part in prompts. An engine tracker is wrapped so
 * that cursor moves and the final answer reach its setValue, and so that its preview can be
 * painted with the prompt's own rubber line. The tests first drive wrappers and prompt trackers
 * directly, then run whole prompts on an engine over a fake site, answering either by text queued
 * beforehand or by a zero-delay timer that fires while the prompt waits. Painting tests draw into
 * a small black image and look at single pixels. Trackers are held by pointer, so each test
 * declares them ahead of whatever refers to them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <functional>
#include <vector>

#include "CFxDDUserTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbUserIO.h"
#include "OdStaticRxObject.h"

namespace {

// Keeps every point in order of arrival, duplicates included, so a test can tell a missing call
// from a repeated one as well as check the values.
class RecordingPointTracker : public OdEdPointTracker
{
public:
  void setValue(const OdGePoint3d& value) override { values.push_back(value); }
  std::vector<OdGePoint3d> values;
};

class RecordingRealTracker : public OdEdRealTracker
{
public:
  void setValue(double value) override { values.push_back(value); }
  std::vector<double> values;
};

}  // namespace

// Both routes into the wrapper, Update for a cursor move and SetValue for an answer, must arrive
// as setValue on the wrapped tracker, in the order they were made and with z kept.
TEST(CFxDDUserTracker, CursorPointsReachOnlyAnEnginePointTracker)
{
  OdStaticRxObject<RecordingPointTracker> points;
  CFxDDPointTracker wrapped(&points);
  wrapped.Update(OdGePoint3d(1, 2, 0));
  wrapped.SetValue(OdGePoint3d(3, 4, 5));
  ASSERT_EQ(points.values.size(), 2u);
  EXPECT_EQ(points.values[0], OdGePoint3d(1, 2, 0));
  EXPECT_EQ(points.values[1], OdGePoint3d(3, 4, 5));
  EXPECT_EQ(wrapped.GetTracker(), &points);

  // A tracker of other values hears of no points; wrappers of no tracker pass nothing on.
  OdStaticRxObject<RecordingRealTracker> reals;
  // The log of reals would gain an entry if a coordinate were passed on as a number, so an empty
  // log shows that both calls were dropped.
  CFxDDUserTracker user(&reals);
  user.Update(OdGePoint3d(1, 2, 0));
  user.SetValue(OdGePoint3d(1, 2, 0));
  EXPECT_TRUE(reals.values.empty());
  // With a null tracker there is no log to look at; the check is that these calls return normally
  // and that GetTracker gives the null back.
  CFxDDPointTracker none(nullptr);
  none.Update(OdGePoint3d(1, 2, 0));
  none.SetValue(OdGePoint3d(1, 2, 0));
  CFxDDUserTracker noUser(nullptr);
  noUser.SetValue(OdGePoint3d(1, 2, 0));
  EXPECT_EQ(noUser.GetTracker(), nullptr);
}

// Runs the engine's blocking getPoint with its answer already typed, since nothing after the call
// could supply it.
TEST(CFxDDUserTracker, EngineGetPointGivesItsTrackerTheAnswer)
{
  FakeUserIOSite site;
  site.exiting = true;
  CFxUserIOImpl io(&site);
  OdStaticRxObject<RecordingPointTracker> points;
  site.Type(QStringLiteral("3,4\n"));
  const OdGePoint3d answer = io.getPoint(OdString(u"Point"), 0, nullptr, OdString(), &points);
  EXPECT_EQ(answer, OdGePoint3d(3, 4, 0));
  ASSERT_FALSE(points.values.empty());
  // Only the last value is compared, because cursor points may be passed on while the prompt
  // waits; the answer has to come after them.
  EXPECT_EQ(points.values.back(), OdGePoint3d(3, 4, 0));
  EXPECT_FALSE(ShowsTracker(io, "CFxDDPointTracker")) << "the wrapper leaves with the prompt";

  // A cancelled prompt gives the tracker nothing.
  OdStaticRxObject<RecordingPointTracker> cancelled;
  // The character 0x1b is Esc. Here the prompt ends by throwing, so no point is returned and the
  // tracker's log must stay empty.
  site.Type(QStringLiteral("\x1b"));
  EXPECT_ANY_THROW(io.getPoint(OdString(u"Point"), 0, nullptr, OdString(), &cancelled));
  EXPECT_TRUE(cancelled.values.empty());
}

// Probe overrides SetValue and not Update, so its log holds answers. A size of exactly one catches
// an answer delivered both by the prompt and by the tracker around it.
TEST(CFxDDUserTracker, ThePointPromptGivesTheCallersTrackerTheAnswerOnce)
{
  struct Probe : CFxEdInputTracker
  {
    QString Name() const override { return QStringLiteral("Probe"); }
    void SetValue(const OdGePoint3d& p) override { values.push_back(p); }
    std::vector<OdGePoint3d> values;
  };
  FakeUserIOSite site;
  site.exiting = true;
  CFxUserIOImpl io(&site);
  Probe probe;
  site.Type(QStringLiteral("5,6\n"));
  OdGePoint3d point;
  const std::vector<CFxTracker*> extra;
  ASSERT_EQ(io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, point, &probe, QString(), &extra), 5100);
  ASSERT_EQ(probe.values.size(), 1u) << "the answer, once";
  EXPECT_EQ(probe.values[0], OdGePoint3d(5, 6, 0));
  io.UpdateTrackers(OdGePoint3d(9, 9, 0));
  EXPECT_EQ(probe.values.size(), 1u) << "no longer a tracker of the view after the prompt";
}

// Follows a cursor point down the chain: prompt tracker, then the caller's wrapper, then the
// engine tracker. The two prompt trackers share one wrapper, so values[0] comes from the plain one
// and values[1] from the line.
TEST(CFxDDUserTracker, PromptTrackersPassTheCursorToTheCallersTracker)
{
  OdStaticRxObject<RecordingPointTracker> points;
  CFxDDPointTracker caller(&points);
  CFxUserIOTracker plain(&caller);
  CFxUserIOLineTracker line(OdGePoint3d(0, 0, 0), &caller);
  plain.Update(OdGePoint3d(1, 1, 0));
  line.Update(OdGePoint3d(2, 2, 0));
  ASSERT_EQ(points.values.size(), 2u);
  EXPECT_EQ(points.values[1], OdGePoint3d(2, 2, 0));
  EXPECT_EQ(line.Cursor(), OdGePoint3d(2, 2, 0)) << "the rubber band follows as well";
  CFxUserIOTracker none;  // a prompt without a caller's tracker
  none.Update(OdGePoint3d(3, 3, 0));
  EXPECT_EQ(points.values.size(), 2u);
}

// An engine tracker's preview of its point (a grip's line as it would be) is drawn with the
// rubber line of the prompt around it, in view pixels; a tracker with no preview draws nothing.
TEST(CFxDDUserTracker, TheEngineTrackersPreviewIsDrawnOverTheView)
{
  struct Previewing : OdEdPointTracker
  {
    void setValue(const OdGePoint3d& value) override { at = value; }
    void getPreview(std::vector<std::vector<OdGePoint3d>>& curves) const override
    {
      // One curve of two points, from the origin to the last value set; the tracker therefore
      // needs an Update before Draw for the line to have any length.
      curves = { { OdGePoint3d(0, 0, 0), at } };
    }
    OdGePoint3d at;
  };
  OdStaticRxObject<Previewing> preview;
  OdStaticRxObject<RecordingPointTracker> plain;
  const auto painted = [](const CFxTracker& tracker) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The mapping takes (x, y) to pixel (x, 100 - y): the cursor at (80, 80) lands on pixel (80,
    // 20).
    tracker.Draw(painter, QTransform(1, 0, 0, -1, 0, 100));   // y up, as the view's mapping
    painter.end();
    return image;
  };
  CFxDDPointTracker wrapped(&preview);
  CFxUserIOLineTracker line(OdGePoint3d(90, 10, 0), &wrapped);
  line.Update(OdGePoint3d(80, 80, 0));
  const QImage drawn = painted(line);
  // Pixel (40, 60) is drawing point (40, 40), halfway along the preview. Pixel (85, 55) is (85,
  // 45), halfway between the base (90, 10) and the cursor (80, 80). Neither line passes through
  // the other's pixel, so each check stands for one line.
  EXPECT_NE(drawn.pixelColor(40, 60), QColor(Qt::black)) << "the preview from (0,0) to the cursor";
  EXPECT_NE(drawn.pixelColor(85, 55), QColor(Qt::black)) << "the rubber line from the base";
  CFxDDPointTracker bare(&plain);
  bare.Update(OdGePoint3d(80, 80, 0));
  const QImage nothing = painted(bare);
  EXPECT_EQ(nothing.pixelColor(40, 60), QColor(Qt::black));
}

// The rubber line asked dashed leaves gaps along its length; the solid one none.
TEST(CFxUserIOLineTracker, ADashedBandHasGapsASolidOneNone)
{
  // The band runs level from x 5 to 95 at y 50, which maps to pixel row 50. The scan covers the 81
  // columns from 10 to 90, staying 5 pixels inside both ends so that the way the ends are drawn
  // cannot count as a gap.
  for (const bool dashed : { false, true }) {
    CFxUserIOLineTracker line(OdGePoint3d(5, 50, 0), nullptr, dashed);
    line.Update(OdGePoint3d(95, 50, 0));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    line.Draw(painter, QTransform(1, 0, 0, -1, 0, 100));
    painter.end();
    int gaps = 0;
    for (int x = 10; x <= 90; ++x)
      if (image.pixelColor(x, 50) == QColor(Qt::black))
        ++gaps;
    if (dashed)
      EXPECT_GT(gaps, 10);
    else
      EXPECT_EQ(gaps, 0);
  }
}

// Entities a command places (pasted ones) are outlined where the point would put them: moved by
// the tracker's vector, as geometry dragged over the view is.
TEST(CFxDDUserTracker, EntitiesBeingPlacedAreOutlinedMovedToTheCursor)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 10, 0));
  line->setEndPoint(OdGePoint3d(20, 10, 0));
  const OdDbObjectId id = space->appendOdDbEntity(line.get());
  // Lets go of the pointer once the line belongs to the model space; from here on the test refers
  // to it by its id alone.
  line.release();
  struct Placing : OdEdPointTracker
  {
    void setValue(const OdGePoint3d& value) override { at = value; }
    void getPreviewEntities(std::vector<OdDbObjectId>& shown, OdGeVector3d& by) const override
    {
      // The displacement is measured from the origin, so it equals the cursor point itself: with
      // the cursor at (50, 40), the line's start (0, 10) is shown at (50, 50).
      shown = ids;
      by = at - OdGePoint3d::kOrigin;
    }
    std::vector<OdDbObjectId> ids;
    OdGePoint3d at;
  };
  OdStaticRxObject<Placing> placing;
  placing.ids = { id };
  CFxDDPointTracker wrapped(&placing);
  wrapped.Update(OdGePoint3d(50, 40, 0));
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  wrapped.Draw(painter, QTransform(1, 0, 0, -1, 0, 100));   // y up, as the view's mapping
  painter.end();
  // Counts the pixels that are not black. QRect's right() and bottom() are the last column and row
  // inside it, hence the inclusive loops: QRect(50, 48, 21, 5) covers columns 50 to 70 and rows 48
  // to 52.
  const auto inkIn = [&image](const QRect& area) {
    int n = 0;
    for (int py = area.top(); py <= area.bottom(); ++py)
      for (int px = area.left(); px <= area.right(); ++px)
        n += image.pixelColor(px, py) != QColor(Qt::black);
    return n;
  };
  EXPECT_GT(inkIn(QRect(50, 48, 21, 5)), 0) << "the line moved to (50,50)-(70,50), pixel row 50";
  // The line's stored place, y 10, is pixel row 90, the middle of rows 87 to 93. Ink there would
  // mean the entity was drawn unmoved.
  EXPECT_EQ(inkIn(QRect(0, 87, 22, 7)), 0) << "nothing where the line lies in its own drawing";
  EXPECT_EQ(inkIn(QRect(25, 45, 20, 11)), 0) << "nothing before the moved line's start";
}

namespace {
// Ignores its values: the prompt tests compare only the tracker's address, to see that the very
// object passed in is the one wrapped.
class NoIntegers : public OdEdIntegerTracker
{
public:
  void setValue(int) override {}
};
class NoStrings : public OdEdStringTracker
{
public:
  void setValue(const OdString&) override {}
};

// The tracker of the caller's that the waiting prompt draws (through its own tracker, or
// beside it), or null.
template <class Tracker>
const Tracker* Shown(const CFxUserIOImpl& io)
{
  for (CFxTracker* t : io.Trackers()) {
    // A prompt's own tracker is replaced by the caller's tracker inside it, which may be null;
    // dynamic_cast of null gives null, so the search simply moves on to the next tracker.
    if (const auto* own = dynamic_cast<const CFxUserIOTracker*>(t))
      t = own->GetInputTracker();
    if (const auto* found = dynamic_cast<const Tracker*>(t))
      return found;
  }
  return nullptr;
}
const CFxDDUserTracker* ShownWrapper(const CFxUserIOImpl& io)
{
  return Shown<CFxDDUserTracker>(io);
}
}  // namespace

// The engine's prompt entries hand the command's tracker to the program's prompt, wrapped: it is
// among the trackers while the prompt waits, and gone when it ends. Without one, no wrapper.
TEST(CFxDDUserTracker, TheEnginesValuePromptsHandTheirTrackerOn)
{
  FakeUserIOSite site;
  CFxUserIOImpl io(&site);
  // The calls go through the engine's base interface, the way a command makes them, while io stays
  // at hand for looking at the trackers and posting input.
  OdDbUserIO& engine = io;
  OdStaticRxObject<NoIntegers> integers;
  OdStaticRxObject<RecordingRealTracker> reals;
  OdStaticRxObject<NoStrings> strings;
  // The tracker is kept by its common base so that it can be compared with what the wrapper
  // returns. Each ask casts it back down unchecked, so a row's tracker must be of the kind its
  // lambda names; a null stays null through the cast.
  struct Case
  {
    const char* name;
    const OdEdInputTracker* tracker;
    const char* answer;
    std::function<void(OdEdInputTracker*)> ask;
  };
  const Case cases[] = {
    { "getKeyword", &integers, "Two\n",
      [&](OdEdInputTracker* t) { engine.getKeyword(OdString(u"Which"), OdString(u"One Two"), -1, 0, static_cast<OdEdIntegerTracker*>(t)); } },
    { "getInt", &integers, "3\n",
      [&](OdEdInputTracker* t) { engine.getInt(OdString(u"Count"), 0, 0, OdString(), static_cast<OdEdIntegerTracker*>(t)); } },
    { "getReal", &reals, "2.5\n",
      [&](OdEdInputTracker* t) { engine.getReal(OdString(u"Factor"), 0, 0.0, OdString(), static_cast<OdEdRealTracker*>(t)); } },
    { "getString", &strings, "abc\n",
      [&](OdEdInputTracker* t) { engine.getString(OdString(u"Name"), 0, OdString(), OdString(), static_cast<OdEdStringTracker*>(t)); } },
    { "getFilePath", &strings, "plan.dxf\n",
      [&](OdEdInputTracker* t) { engine.getFilePath(OdString(u"File name"), 0, OdString(), OdString(u"dxf"), OdString(), OdString(),
                                                    OdString(), static_cast<OdEdStringTracker*>(t)); } },
    { "getAngle", &reals, "30\n",
      [&](OdEdInputTracker* t) { engine.getAngle(OdString(u"Angle"), 0, 0.0, OdString(), static_cast<OdEdRealTracker*>(t)); } },
    { "getDist", &reals, "4\n",
      [&](OdEdInputTracker* t) { engine.getDist(OdString(u"Distance"), 0, 0.0, OdString(), static_cast<OdEdRealTracker*>(t)); } },
  };
  for (const Case& c : cases) {
    for (const bool given : { true, false }) {
      SCOPED_TRACE(std::string(c.name) + (given ? " with a tracker" : " without"));
      const OdEdInputTracker* seen = nullptr;
      bool wrapped = false;
      // Must be set up before ask, which blocks: the timer fires from the event loop the prompt
      // runs while waiting. The trackers are read before the answer is posted, because the answer
      // ends the prompt and takes the wrapper away. Capturing locals by reference works since ask
      // returns within the same pass.
      QTimer::singleShot(0, [&] {
        const CFxDDUserTracker* wrapper = ShownWrapper(io);
        wrapped = wrapper != nullptr;
        seen = wrapper ? wrapper->GetTracker() : nullptr;
        io.PostInput(QString::fromLatin1(c.answer));
      });
      EXPECT_NO_THROW(c.ask(given ? const_cast<OdEdInputTracker*>(c.tracker) : nullptr));
      EXPECT_EQ(wrapped, given);
      EXPECT_EQ(seen, given ? c.tracker : nullptr);
      EXPECT_EQ(ShownWrapper(io), nullptr) << "the wrapper leaves with the prompt";
    }
  }
}

// The typed-value prompts of the kernel's interface draw the caller's tracker and extra
// trackers while they wait, and take them away when they end.
TEST(CFxDDUserTracker, TypedValuePromptsDrawTheCallersTrackers)
{
  FakeUserIOSite site;
  CFxUserIOImpl io(&site);
  CFxUserIO& prompts = io;
  // Adds nothing but a name; having a type of its own lets Shown find it, and the address then
  // proves it is this object.
  struct Callers : CFxEdInputTracker
  {
    QString Name() const override { return QStringLiteral("Callers"); }
  } callers;
  struct Extra : CFxTracker
  {
    QString Name() const override { return QStringLiteral("Extra"); }
  } extra;
  const std::vector<CFxTracker*> extras{ &extra };
  QString text;
  double real = 0;
  int integer = 0;
  struct Case
  {
    const char* name;
    const char* answer;
    std::function<int()> ask;
  };
  const Case cases[] = {
    { "string", "abc\n", [&] { return prompts.GetString(false, QStringLiteral("Name"), QString(), text, &callers, &extras); } },
    { "keyword", "Two\n", [&] {
        CFxKeywordArray k;
        k.push_back(QStringLiteral("_Two"), QStringLiteral("Two"));
        // The keywords are set ahead of the prompt that uses them, so that the typed "Two" has an
        // entry to match.
        prompts.SetKeywords(0, k);
        return prompts.GetKeyword(QStringLiteral("Which"), QString(), text, &callers, &extras);
      } },
    { "real", "2.5\n", [&] { return prompts.GetReal(QStringLiteral("Factor"), nullptr, real, nullptr, QString(), &callers, &extras); } },
    { "integer", "7\n", [&] { return prompts.GetInteger(QStringLiteral("Count"), nullptr, integer, nullptr, QString(), &callers, &extras); } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      // Both must hold at the same moment: the caller's tracker is reached through the prompt's
      // tracker or beside it, and the extra one is among the engine's trackers.
      shown = Shown<Callers>(io) == &callers && ShowsTracker(io, "Extra");
      io.PostInput(QString::fromLatin1(c.answer));
    });
    EXPECT_EQ(c.ask(), 5100);
    EXPECT_TRUE(shown);
    // Stricter than looking for the two names: this engine had no trackers of its own added, so
    // the prompt must leave the list empty, its own tracker gone too.
    EXPECT_TRUE(io.Trackers().empty());
  }
  // Read after the loop, these show that the prompts still delivered their values, 2.5 and 7, with
  // trackers attached.
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(integer, 7);
}
