// The input modifiers typed at point prompts: point filters, FROm, the middle of two points,
// the temporary tracking point, tracking and the object-snap overrides, with their nesting and
// what they give back to the prompt that asked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cmath>
#include <functional>
#include "CFxGetPointModifier.h"
#include "CFxPickShapeBuilder.h"
#include "CFxUserIOExtendedIntersectionTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOTracker.h"
#include "Ezdxf.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "TestSupport.h"

namespace {

struct Document
{
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  // Answers queued as a script would give them, one per line.
  void Queue(const QString& lines) { site.Type(lines); }
  int Point(OdGePoint3d& p, const QString& keywords = QString())
  {
    if (!keywords.isEmpty()) {
      CFxKeywordArray array;
      for (const QString& k : keywords.split(QLatin1Char(' ')))
        array.push_back(QLatin1Char('_') + k, k);
      io.SetKeywords(0, array);
    }
    return io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p);
  }
};

}  // namespace

TEST(CFxPointModifier, ModifierTableByAnswerLength)
{
  struct Case { QString answer; QString global; };
  // One character sees no row; two see rows 1 to 5; ".XYZ" only with four.
  const Case cases[] = {
    { "X", "" }, { ".X", "_.X,.X" }, { ".x", "_.X,.X" }, { "TT", "_TT" }, { "_.XY", "_.XY,.XY" },
    { ".XY", "_.XY,.XY" }, { ".XYZ", "_.XYZ,.XYZ" }, { "end", "_ENDpoint" }, { "EN", "" }, { "m2p", "_M2P,M2P" },
    { "fro", "_FROm" }, { "tra", "_TRAcking" }, { "int", "_INTersection" }, { "_NON", "_NONe" }, { "PAR", "_PARallel" },
  };
  for (const Case& c : cases) {
    QString bare = c.answer;
    bare.remove(QLatin1Char('_'));
    QStringList globals, locals;
    CFxGetPointModifier::ModifierKeywords(int(bare.size()), globals, locals);
    EXPECT_EQ(globals.size(), bare.size() < 2 ? 0 : bare.size() == 2 ? 5 : bare.size() == 3 ? 26 : 27) << c.answer.toStdString();
    CFxKeywordsResolver resolver;
    resolver.SetKeywords(globals, locals);
    QString global;
    std::vector<int> indices;
    resolver.FindKeyword(c.answer, global, indices);
    EXPECT_EQ(indices.size() == 1 ? global : QString(), c.global) << c.answer.toStdString();
    if (!c.global.isEmpty())
      EXPECT_TRUE(CFxGetPointModifier::MayBeModifier(c.answer)) << "a modifier passes the first test: " << c.answer.toStdString();
  }
  // Every name of every row, local or global, in any case, passes the first test; points and
  // numbers do not.
  QStringList globals, locals;
  CFxGetPointModifier::ModifierKeywords(100, globals, locals);
  for (const QString& name : globals + locals)
    for (QString part : name.split(QLatin1Char(','))) {
      if (part.startsWith(QLatin1Char('_')))
        part.remove(0, 1);
      for (const QString& typed : { part, part.toLower(), QLatin1Char('_') + part, QStringLiteral("  ") + part })
        EXPECT_TRUE(CFxGetPointModifier::MayBeModifier(typed)) << typed.toStdString();
    }
  for (const char* typed : { "1,0", "@1,1", "-2.5,3", "<45", "#0,0", "*1,1", "12", "", "   ", "_" })
    EXPECT_FALSE(CFxGetPointModifier::MayBeModifier(QString::fromLatin1(typed))) << typed;
  int mode = -1;
  EXPECT_EQ(CFxGetPointModifier::OsnapModeFromKeyword(QStringLiteral("per"), mode), 5100);
  EXPECT_EQ(mode, 8);
  EXPECT_EQ(CFxGetPointModifier::OsnapModeFromKeyword(QStringLiteral("N"), mode), -5001) << "NODe, NEArest, NONe";
  EXPECT_EQ(CFxGetPointModifier::OsnapModeFromKeyword(QStringLiteral("_app"), mode), 5100);
  EXPECT_EQ(mode, 12);
  EXPECT_EQ(CFxGetPointModifier::GetOsnapModeName(3), QStringLiteral("Center point"));
  EXPECT_EQ(CFxGetPointModifier::GetOsnapModeName(11), QStringLiteral("ESnaps"));
}

namespace {

// Gives the from-point modifier another local name, as a language of the program would.
class FromTranslator : public QTranslator
{
public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override
  {
    return QLatin1String(context) == QLatin1String("CFxUserIOImpl") && QLatin1String(source) == QLatin1String("FROm")
        ? QStringLiteral("VONaus")
        : QString();
  }
};

QString matched(const CFxKeywordsResolver& resolver, const QString& answer)
{
  QString global;
  std::vector<int> indices;
  resolver.FindKeyword(answer, global, indices);
  return indices.size() == 1 ? global : QString();
}

}  // namespace

TEST(CFxPointModifier, KeptModifierNamesFollowTheLanguage)
{
  ASSERT_EQ(matched(CFxGetPointModifier::ModifierResolver(3), QStringLiteral("fro")), QStringLiteral("_FROm"));
  ASSERT_EQ(matched(CFxGetPointModifier::ModifierResolver(3), QStringLiteral("von")), QString());
  // The kept rows are the table's: the same as made afresh, for every length.
  for (int length = 0; length < 8; ++length) {
    QStringList globals, locals;
    CFxGetPointModifier::ModifierKeywords(length, globals, locals);
    EXPECT_EQ(CFxGetPointModifier::ModifierResolver(length).GetKeywords().size(), globals.size()) << length;
  }
  {
    FromTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(matched(CFxGetPointModifier::ModifierResolver(3), QStringLiteral("von")), QStringLiteral("_FROm"));
    EXPECT_EQ(matched(CFxGetPointModifier::ModifierResolver(4), QStringLiteral("fro")), QString());
    EXPECT_TRUE(CFxGetPointModifier::MayBeModifier(QStringLiteral("von"))) << "the local name's letter counts";
    QCoreApplication::removeTranslator(&translator);
  }
  EXPECT_EQ(matched(CFxGetPointModifier::ModifierResolver(3), QStringLiteral("fro")), QStringLiteral("_FROm"));
  EXPECT_FALSE(CFxGetPointModifier::MayBeModifier(QStringLiteral("von")));
}

TEST(CFxPointModifier, PointFiltersTakeCoordinatesFromSeveralPoints)
{
  struct Case { QString script; OdGePoint3d expected; };
  const Case cases[] = {
    { ".X\n1,2,3\n4,5,6\n", { 1, 5, 6 } },
    { ".XY\n1,2,3\n7\n", { 1, 2, 7 } },
    { ".z\n1,2,3\n.x\n8,9,10\n0,5,0\n", { 8, 5, 3 } },  // ".x" at the filter's question retargets it
    { "_.YZ\n1,2,3\n4,5,6\n", { 4, 2, 3 } },
    { ".XYZ\n1,2,3\n", { 1, 2, 3 } },
  };
  for (const Case& c : cases) {
    Document d;
    d.Queue(c.script);
    OdGePoint3d p;
    ASSERT_EQ(d.Point(p), 5100) << c.script.toStdString();
    EXPECT_TRUE(p.isEqualTo(c.expected)) << c.script.toStdString() << ": " << p.x << "," << p.y << "," << p.z;
  }
  // The prompt names what is still needed.
  Document d;
  d.Queue(".X\n1,2,3\n4,5,6\n");
  OdGePoint3d p;
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(d.site.TakeOutput().contains(QStringLiteral("(need YZ)")));
}

TEST(CFxPointModifier, MiddleOfTwoPointsAndFromABasePoint)
{
  Document d;
  OdGePoint3d p;
  d.Queue("MTP\n0,0,0\n2,4,6\n");
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 2, 3)));
  d.Queue("_m2p\n-2,0\n2,0\n");
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(0, 0, 0)));

  // FROm: the offset is relative to the base; the manager's base point is given back.
  const OdGePoint3d rubberBase(9, 9, 0);
  d.io.SetBasePoint(rubberBase);
  d.Queue("FRO\n0,0\n@5,7\n");
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(5, 7, 0))) << p.x << "," << p.y;
  ASSERT_TRUE(d.io.GetBasePoint());
  EXPECT_TRUE(d.io.GetBasePoint()->isEqualTo(rubberBase));
}

TEST(CFxPointModifier, NestingEndsAndStateComesBack)
{
  Document d;
  OdGePoint3d p;
  d.site.osmode = 37;
  // A TT inside a TT is an error that ends the prompt.
  d.Queue("TT\nTT\n");
  EXPECT_EQ(d.Point(p), -5001);
  EXPECT_TRUE(!d.io.HasActiveModifier());

  // A TT gives no point: the prompt waits on and takes the next; the point is a tracking base.
  d.Queue("TT\n3,4\n5,5\n");
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(5, 5, 0)));

  // Esc at a modifier's question ends the prompt; the keywords, flags and OSMODE are back.
  d.Queue(QStringLiteral(".X\n") + QChar(0x1b));
  EXPECT_EQ(d.Point(p, QStringLiteral("Undo Close")), -5002);
  EXPECT_EQ(d.io.GetCurrentOSMODE(), 37);
  EXPECT_TRUE(!d.io.HasActiveModifier());

  // An outer keyword at a modifier's question is the prompt's keyword.
  d.Queue("END\nu\n");
  EXPECT_EQ(d.Point(p, QStringLiteral("Undo Close")), -5005);
  EXPECT_EQ(d.io.GetLastInputText(), QStringLiteral("_Undo"));
  EXPECT_EQ(d.io.GetCurrentOSMODE(), 37);
  EXPECT_TRUE(d.io.IsOsnapCalculationEnabled());
  EXPECT_TRUE(d.io.IsOtrackCalculationEnabled());

  // "X" alone is no modifier: the prompt's keyword.
  d.Queue("X\n");
  EXPECT_EQ(d.Point(p, QStringLiteral("X Y")), -5005);

  // Tracking gives no point of its own: Enter at "Next point" hands the empty answer on to
  // the prompt, which ends as with Enter.
  d.Queue("TK\n1,1\n5,1\n\n");
  EXPECT_EQ(d.Point(p), -5005);
  EXPECT_TRUE(d.io.GetLastInputText().isEmpty());
  EXPECT_FALSE(d.io.HasActiveModifier());
}

TEST(CFxPointModifier, ObjectSnapOverridesOnEntitiesUnderThePick)
{
  Document d;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  const auto add = [&](OdDbEntity* e) { d.site.index.Insert(CFxPickShapeBuilder::FromEntity(space->appendOdDbEntity(e), e)); };
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(16, 0, 0));  // it crosses the circle at (15,0)
  add(line);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(20, 0, 0));
  circle->setRadius(5);
  add(circle);

  OdGePoint3d p;
  struct Case { QString script; int status; OdGePoint3d expected; };
  const Case cases[] = {
    { "END\n15.6,0.3\n", 5100, { 16, 0, 0 } },
    { "mid\n8.4,0.2\n", 5100, { 8, 0, 0 } },
    { "CEN\n20,5.2\n", 5100, { 20, 0, 0 } },
    { "QUA\n20.2,4.8\n", 5100, { 20, 5, 0 } },
    { "INT\n14.9,0.1\n", 5100, { 15, 0, 0 } },
    { "NEA\n3,0.4\n", 5100, { 3, 0, 0 } },
    { "_NON\n3,0.4\n", 5100, { 3, 0.4, 0 } },
    { "END\nEND\n15.6,0.3\n", 5100, { 16, 0, 0 } },  // a second override at "of " is ignored
  };
  for (const Case& c : cases) {
    d.Queue(c.script);
    ASSERT_EQ(d.Point(p), c.status) << c.script.toStdString();
    EXPECT_TRUE(p.isEqualTo(c.expected)) << c.script.toStdString() << ": " << p.x << "," << p.y;
  }
  // Nothing there: the message, and the prompt keeps waiting for its point.
  d.site.TakeOutput();
  d.Queue("END\n50,50\n1,1\n");
  ASSERT_EQ(d.Point(p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_EQ(d.site.TakeOutput().count(QStringLiteral("\nNo End point found for specified point.")), 1);
}

// Every override over a drawing that ezdxf wrote, a rotated and scaled block reference among
// its entities; ezdxf's geometry gives the expected points
// (tests/data/osnap_override_fixture.py). The picks are typed; an extension and a parallel
// follow the first line, acquired by resting the mouse on its end first.
TEST(CFxPointModifier, EveryOverrideGivesTheExactPointOverADrawing)
{
  if (!vxtest::HaveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  QTemporaryDir folder;
  const QString drawing = folder.filePath(QStringLiteral("overrides.dxf"));
  const QString cases = vxtest::RunPython(vxtest::dataPath(QStringLiteral("osnap_override_fixture.py")), {drawing});
  ASSERT_FALSE(cases.startsWith(QLatin1String("script failed"))) << cases.toStdString();
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(drawing));
  Document d;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (const OdDbObjectId& id : space->entityIds())
    d.site.index.Insert(CFxPickShapeBuilder::FromEntity(id, OdDbEntity::cast(id.openObject()).get()));

  QStringList seen;
  for (const QString& line : cases.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char(' '));
    ASSERT_GE(f.size(), 7) << line.toStdString();
    SCOPED_TRACE(line.toStdString());
    const QString key = f[0];
    seen << key;
    const OdGePoint3d expected(f[1].toDouble(), f[2].toDouble(), 0);
    const bool hasBase = !std::isnan(f[3].toDouble());
    const OdGePoint3d base(f[3].toDouble(), f[4].toDouble(), 0);
    QString typed = key + QLatin1Char('\n');
    for (int i = 5; i + 1 < f.size(); i += 2)
      typed += f[i] + QLatin1Char(',') + f[i + 1] + QLatin1Char('\n');
    const bool acquires = key == QLatin1String("EXT") || key == QLatin1String("PAR");
    d.site.osmode = acquires ? 1 : 0;  // end points, to acquire the line
    QTimer::singleShot(0, [&] {
      if (acquires) {
        const QPointF at(d.site.Pixel(9.05, 4.95));
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d.site.view, &move);
      }
      d.io.PostInput(typed);
    });
    OdGePoint3d p;
    d.site.TakeOutput();
    ASSERT_EQ(d.io.GetPoint(QStringLiteral("Point"), nullptr, hasBase ? &base : nullptr, p), 5100)
        << d.site.TakeOutput().toStdString();
    EXPECT_NEAR(p.x, expected.x, 1e-9);
    EXPECT_NEAR(p.y, expected.y, 1e-9);
  }
  EXPECT_EQ(seen.size(), 17) << seen.join(QLatin1Char(' ')).toStdString();
}

TEST(CFxPointModifier, IntersectionOverridesMeetCurvesWhereTheirExtensionsCross)
{
  Document d;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  const auto add = [&](OdDbEntity* e) { d.site.index.Insert(CFxPickShapeBuilder::FromEntity(space->appendOdDbEntity(e), e)); };
  const auto line = [&](double x1, double y1, double x2, double y2) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x1, y1, 0));
    l->setEndPoint(OdGePoint3d(x2, y2, 0));
    add(l);
  };
  line(0, 0, 10, 0);      // a
  line(20, 5, 20, 15);    // b: a and b would meet at (20,0)
  line(0, 30, 10, 30);    // c: parallel to a
  line(40, 0, 50, 10);    // d and e cross at (45,5)
  line(40, 10, 50, 0);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(30, 40, 0));
  circle->setRadius(3);
  add(circle);
  line(0, 40, 5, 40);     // f: extended, it crosses the circle at (27,40) and (33,40)

  OdGePoint3d p;
  struct Case { QString script; int status; OdGePoint3d expected; };
  const Case cases[] = {
    { "INT\n5,0.2\n20,10.3\n", 5100, { 20, 0, 0 } },   // two picks: a, then b
    { "APP\n20.2,8\n8,-0.3\n", 5100, { 20, 0, 0 } },   // the other way round
    { "INT\n45.2,5.1\n", 5100, { 45, 5, 0 } },         // a real crossing: one pick
    { "APP\n2,40.2\n32.5,41.7\n", 5100, { 33, 40, 0 } },  // line and circle: the crossing nearer the pick
    { "APP\n2,40.2\n27.5,38.3\n", 5100, { 27, 40, 0 } },
  };
  for (const Case& c : cases) {
    d.site.TakeOutput();
    d.Queue(c.script);
    ASSERT_EQ(d.Point(p), c.status) << c.script.toStdString();
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.script.toStdString();
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.script.toStdString();
    if (c.script.count('\n') == 3)
      EXPECT_TRUE(d.site.TakeOutput().contains(QStringLiteral("and "))) << "the second pick is asked for";
  }
  // Parallel lines, and a first pick on nothing: the message, and the prompt keeps waiting.
  for (const QString& script : { QStringLiteral("INT\n5,0.2\n5,30.1\n1,1\n"), QStringLiteral("APP\n70,70\n1,1\n") }) {
    d.site.TakeOutput();
    d.Queue(script);
    ASSERT_EQ(d.Point(p), 5100) << script.toStdString();
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 1, 0))) << script.toStdString();
    EXPECT_TRUE(d.site.TakeOutput().contains(QStringLiteral("No "))) << script.toStdString();
  }
  // Esc at the second question ends the override with the outer prompt's state back.
  d.site.osmode = 5;
  d.Queue(QStringLiteral("INT\n5,0.2\n") + QChar(CFxInputQueue::kCancel));
  EXPECT_EQ(d.Point(p), -5002);
  EXPECT_EQ(d.io.GetCurrentOSMODE(), 5);
}

// While the first curve of an intersection override is pointed at, the mark of the mode is
// drawn on it at the size of the track icons of the prompt's own tracker.
TEST(CFxPointModifier, TheIntersectionMarkIsDrawnAtThePromptTrackersIconSize)
{
  Document d;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  d.site.index.Insert(CFxPickShapeBuilder::FromEntity(space->appendOdDbEntity(line), line));

  struct Wide : CFxUserIOTracker
  {
    int GetTrackIconSize() const override { return 40; }
  };
  CFxUserIOTracker plain;
  Wide wide;
  // The mark sits on the line's point nearest the cursor, (5,0), drawn at (50,50).
  const QTransform worldToPixel = QTransform::fromTranslate(45, 50);
  for (CFxUserIOTracker* prompt : { &plain, static_cast<CFxUserIOTracker*>(&wide) }) {
    const int size = prompt->GetTrackIconSize();
    SCOPED_TRACE(size);
    CFxUserIOExtendedIntersectionTracker tracker(d.io, prompt, 12);
    d.io.SetPrimaryPoint(OdGePoint3d(5, 0.2, 0));
    tracker.Track();
    ASSERT_FALSE(tracker.GetFirstPath().isNull());
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      tracker.Draw(painter, worldToPixel);
    }
    const auto drawn = [&](int x, int y) { return image.pixelColor(x, y) != QColor(Qt::black); };
    // The square's corner and its cross reach half the size from the point.
    EXPECT_TRUE(drawn(50 + size / 2 - 2, 50 + size / 2 - 2));
    EXPECT_TRUE(drawn(50 + size / 2, 50));
    EXPECT_EQ(drawn(68, 68), size == 40) << "the mark is not as wide as the prompt's icons";
  }
  EXPECT_EQ(plain.GetTrackIconSize(), 2 * CFxInputPointManagerImpl::kMarkerHalfSize)
      << "the track icons are not as wide as the object-snap markers";
}
