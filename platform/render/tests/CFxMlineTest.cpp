// Multilines drawn from their multiline style (tests/data/kinds/mline.dxf, written by ezdxf): each
// element at its offset with its colour and linetype, the caps the style asks for, the fill
// between the outermost elements, the multiline's justification and scale; their extents and
// window selection follow what is drawn; a changed style draws again.
#include "CFxMlineGeometry.h"
#include "CFxViewPickSource.h"
#include "ViewFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbMline.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Colours are 0xRRGGBB with the alpha byte left zero, the form in which countRuns compares them
// with a run's rgb. Zero stands for "any colour" in the first test's table, so black can't be
// looked for there.
const QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Each call reads a database of its own, so a test that changes a multiline leaves the other
// tests' drawing alone.
OdDbDatabasePtr readMlines()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(QStringLiteral(VX_TEST_DATA_DIR "/kinds/mline.dxf")));
  return db;
}

// The ids come in the block's order. The tests rely on index 0 here and record 0 in runsOf being
// the same multiline.
std::vector<OdDbObjectId> modelIds(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  return ms->entityIds();
}

// The runs of the scene's record of the model-space entity at index.
std::vector<CFxEntityGraphics::Run> runsOf(ViewFixture& f, std::size_t index)
{
  // The space is asked for again on each call, so a call made after Sync reads the record's new
  // range of runs.
  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(f.db->getModelSpaceId());
  const CFxScene::Record& r = space->records.at(index);
  // A record holds only a range of the runs its space shares. The range is copied out, so the
  // caller's vector stays usable when the scene builds the entity again.
  return std::vector<CFxEntityGraphics::Run>(space->runs.begin() + r.firstRun,
                                             space->runs.begin() + r.firstRun + r.runCount);
}

int countRuns(const std::vector<CFxEntityGraphics::Run>& runs, CFxEntityGraphics::Kind kind, QRgb rgb)
{
  // Runs that take their colour from the layer are passed over whatever their rgb holds. A run
  // counts once however many pieces it has, so an element broken into dashes is still one.
  return int(std::count_if(runs.begin(), runs.end(), [&](const CFxEntityGraphics::Run& r) {
    return r.kind == kind && !(r.flags & CFxEntityGraphics::kColorByLayer) && r.rgb == rgb;
  }));
}

} // namespace

TEST(CFxMlineTest, ElementsCapsAndFillAreDrawnWhereTheStyleAndTheMultilinePutThem)
{
  struct Case
  {
    const char* what;
    double x, y;
    // How far the probe reaches around (x, y), kept small so that neighbouring elements stay out
    // of it. The path at y 85 with elements 3 to either side gives the probes at 88 and 82.
    int r;
    QRgb colour;   // 0: any drawn
    bool present;
  } cases[] = {
    { "red element 3 left of the path", 40, 88, 1, kRed, true },
    { "blue element 3 right of the path", 40, 82, 1, kBlue, true },
    { "green element on the path, in a dash", 40, 85, 1, kGreen, true },
    { "green element's gap", 43, 85, 1, kGreen, false },
    { "line across the start", 20, 83.5, 1, 0, true },
    { "round cap past the end", 63, 85, 1, 0, true },
    { "nothing past the round cap", 65, 85, 2, 0, false },
    { "top-justified: one element on the path", 45, 30, 1, 0, true },
    { "top-justified, scale 10: the other 10 to the right", 45, 20, 1, 0, true },
    { "nothing left of the top-justified path", 45, 40, 3, 0, false },
    { "second segment's inner element", 70, 45, 1, 0, true },
    { "second segment's outer element, past the miter", 80, 45, 1, 0, true },
    { "no caps without the style's flags", 20, 25, 2, 0, false },
    { "fill between the closed multiline's elements", 72, 82, 1, kBlue, true },
    { "outer element of the closed multiline", 70, 82, 1, kGreen, true },
    { "inner element", 74, 82, 1, kGreen, true },
    { "nothing inside the ring", 82, 82, 4, 0, false },
  };
  ViewFixture f(readMlines());
  f.Show();
  const QImage image = f.Grab();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Without a colour, anything drawn counts, so an absent case then demands an empty spot. With
    // one, only that colour has to be missing, as in the gap of the green dashes.
    const int n = c.colour ? f.Count(image, c.x, c.y, c.r, c.colour) : f.Drawn(image, c.x, c.y, c.r);
    if (c.present)
      EXPECT_GT(n, 0);
    else
      EXPECT_EQ(n, 0);
  }
}

TEST(CFxMlineTest, TheScenesRecordsFollowTheStyleAndItsChange)
{
  ViewFixture f(readMlines());
  f.Show();
  // Record 0 is the multiline of three elements. An unbroken element becomes one kPolyline run,
  // while a dashed one becomes one kSegments run.
  std::vector<CFxEntityGraphics::Run> triple = runsOf(f, 0);
  EXPECT_EQ(countRuns(triple, CFxEntityGraphics::kPolyline, kRed), 1);
  EXPECT_EQ(countRuns(triple, CFxEntityGraphics::kPolyline, kBlue), 1);
  EXPECT_EQ(countRuns(triple, CFxEntityGraphics::kSegments, kGreen), 1) << "the dashed element";
  EXPECT_EQ(std::count_if(triple.begin(), triple.end(), [](const auto& r) { return r.kind == CFxEntityGraphics::kArc; }), 1)
      << "one round cap";
  const std::vector<CFxEntityGraphics::Run> filled = runsOf(f, 2);
  // The closed multiline has its fill as one run of its own, and its two elements are closed loops
  // rather than open polylines.
  EXPECT_EQ(countRuns(filled, CFxEntityGraphics::kFill, kBlue), 1);
  EXPECT_EQ(countRuns(filled, CFxEntityGraphics::kClosed, kGreen), 2);

  // Given the standard style, the first multiline draws two elements of the layer's colour.
  {
    // The block around this lets go of the pointer before Sync, so the multiline is no longer open
    // for writing when the scene reads it.
    OdDbMlinePtr m = OdDbMline::cast(modelIds(f.db.get()).at(0).openObject(OdDb::kForWrite));
    ASSERT_FALSE(m.isNull());
    m->setStyle(OdDbMline::styleOf(f.db, OdString(u"Standard")));
  }
  f.device->GetScene()->Sync();
  // The vector still holds copies of the old runs until it is read again.
  triple = runsOf(f, 0);
  EXPECT_EQ(countRuns(triple, CFxEntityGraphics::kPolyline, kRed), 0);
  // Counted by the flag directly, since countRuns leaves out runs coloured by layer.
  EXPECT_EQ(std::count_if(triple.begin(), triple.end(), [](const auto& r) { return r.flags & CFxEntityGraphics::kColorByLayer; }),
            2);
}

TEST(CFxMlineTest, ExtentsAndWindowsTakeInWhatIsDrawn)
{
  ViewFixture f(readMlines());
  f.Show();
  // From the top-justified multiline's offset element (y 20) to the closed one's outer element
  // (x and y 94); the start line at x 20.
  OdGePoint2d min, max;
  ASSERT_TRUE(f.device->GetDrawnExtents(min, max));
  EXPECT_NEAR(min.x, 20, 1e-6);
  EXPECT_NEAR(min.y, 20, 1e-6);
  EXPECT_NEAR(max.x, 94, 1e-6);
  EXPECT_NEAR(max.y, 94, 1e-6);

  CFxViewPickSource source(f.device.get());
  const std::vector<OdDbObjectId> ids = modelIds(f.db.get());
  std::vector<OdDbObjectId> inside;
  std::vector<const CFxPickShape*> others;
  // A window around the path of the top-justified one alone leaves out its offset element.
  source.QueryInside(QRectF(15, 25, 60, 40), inside, others);
  EXPECT_TRUE(inside.empty());
  // This window spans y 15 to 65 and x 15 to 85, so it takes in the offset element at y 20 and the
  // outer corner at x 80. The one before began at y 25 and cut that element off.
  source.QueryInside(QRectF(15, 15, 70, 50), inside, others);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0], ids.at(1));
  // A pick on the round cap finds the first.
  std::vector<const CFxPickShape*> found;
  source.Query(QRectF(62.5, 84.5, 1, 1), found);
  ASSERT_FALSE(found.empty());
  EXPECT_LT(found.front()->DistanceTo(QPointF(63, 85)), 0.5);
}

TEST(CFxMlineTest, AStyleOfMoreElementsThanDrawnDrawsItsFirstSixteen)
{
  // Before the three elements of "TRIPLE": twenty red ones.
  QFile file(QStringLiteral(VX_TEST_DATA_DIR "/kinds/mline.dxf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Line ends are made uniform first, because the searches below match text across lines.
  QByteArray dxf = file.readAll().replace("\r\n", "\n");
  // The group code after the name tells the style's own definition from other mentions of the
  // name.
  const qsizetype style = dxf.indexOf("TRIPLE\n 70\n");
  ASSERT_GE(style, 0);
  const qsizetype count = dxf.indexOf(" 71\n3\n", style);
  ASSERT_GT(count, style);
  QByteArray extra;
  // Offsets run from 0.1 to 2.0, all in colour 1, which is red.
  for (int i = 1; i <= 20; ++i)
    extra += " 49\n" + QByteArray::number(i * 0.1) + "\n 62\n1\n  6\nBYLAYER\n";
  // The matched text is 6 characters long, so the new elements go right after the count and before
  // the style's own three. The count itself still says 3.
  dxf.insert(count + 6, extra);
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(dxf.constData(), std::size_t(dxf.size()));
  ViewFixture f(db);
  f.Show();
  const std::vector<CFxEntityGraphics::Run> runs = runsOf(f, 0);
  // The first sixteen elements are all red ones, which leaves none of the style's own, hence no
  // blue run.
  EXPECT_EQ(countRuns(runs, CFxEntityGraphics::kPolyline, kRed), CFxMlineStyle::kMaxElements);
  EXPECT_EQ(countRuns(runs, CFxEntityGraphics::kPolyline, kBlue), 0);
  OdGePoint2d min, max;
  ASSERT_TRUE(f.device->GetDrawnExtents(min, max));
  EXPECT_NEAR(max.y, 94, 1e-6);
}

TEST(CFxMlineTest, HostilePathsAndStylesLayOutFinitePointsOrNothing)
{
  CFxMlineStyle two;
  // With offsets 1 and -1, lines[0] lies left of the path's direction and lines[1] right of it.
  two.elements = { { 1.0, 256, QString() }, { -1.0, 256, QString() } };
  const double nan = std::nan("");
  struct Case
  {
    const char* what;
    std::vector<QPointF> path;
    bool closed;
    double scale;
    // Vertices expected in each element's line once unusable points are dropped: the closed path
    // of four points that ends on its first keeps 3.
    std::size_t vertices;   // laid out; 0: nothing
  } cases[] = {
    { "no vertex", {}, false, 1, 0 },
    { "one vertex", { { 1, 1 } }, false, 1, 0 },
    { "one vertex repeated", { { 1, 1 }, { 1, 1 }, { 1, 1 } }, false, 1, 0 },
    { "a point that is not finite left out", { { 0, 0 }, { nan, 1 }, { 10, 0 } }, false, 1, 2 },
    { "repeated points left out", { { 0, 0 }, { 0, 0 }, { 10, 0 }, { 10, 0 } }, false, 1, 2 },
    { "closed with two points: open", { { 0, 0 }, { 10, 0 } }, true, 1, 2 },
    { "closed with its first point repeated last", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 } }, true, 1, 3 },
    { "turning back on itself", { { 0, 0 }, { 10, 0 }, { 0, 0 } }, false, 1, 3 },
    { "a scale that is not finite", { { 0, 0 }, { 10, 0 } }, false, std::numeric_limits<double>::infinity(), 2 },
    { "an almost straight-back turn", { { 0, 0 }, { 10, 0 }, { 0, 1e-9 } }, false, 1, 3 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const CFxMlineGeometry g = CFxMlineGeometry::Lay(c.path, c.closed, two, c.scale, 1);
    if (c.vertices == 0)
    {
      // Nothing laid out means no lines at all, not two empty ones.
      EXPECT_TRUE(g.lines.empty());
      continue;
    }
    ASSERT_EQ(g.lines.size(), 2u);
    for (const std::vector<QPointF>& line : g.lines)
    {
      // A sharp turn must still give one vertex per path point, and a finite one, although the
      // miter there grows without bound.
      ASSERT_EQ(line.size(), c.vertices);
      for (const QPointF& p : line)
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
  }
  // A square corner: each element keeps its offset from both segments.
  const CFxMlineGeometry corner = CFxMlineGeometry::Lay({ { 0, 0 }, { 10, 0 }, { 10, 10 } }, false, two, 2.0, 1);
  ASSERT_EQ(corner.lines.size(), 2u);
  // Scale 2 makes the offsets 2 and -2. Left of the first segment is y 2 and left of the second is
  // x 8, so the left element turns at (8, 2) and the right one at (12, -2).
  EXPECT_NEAR(corner.lines[0][1].x(), 8, 1e-9);
  EXPECT_NEAR(corner.lines[0][1].y(), 2, 1e-9);
  EXPECT_NEAR(corner.lines[1][1].x(), 12, 1e-9);
  EXPECT_NEAR(corner.lines[1][1].y(), -2, 1e-9);
  // Bottom justification: the rightmost element on the path.
  const CFxMlineGeometry bottom = CFxMlineGeometry::Lay({ { 0, 0 }, { 10, 0 } }, false, two, 1.0, 2);
  // Both elements move up by 1: the one at -1 lands on the path and the one at 1 ends up at 2.
  EXPECT_NEAR(bottom.lines[1][0].y(), 0, 1e-9);
  EXPECT_NEAR(bottom.lines[0][0].y(), 2, 1e-9);
}
