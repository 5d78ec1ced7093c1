// Numbers and angles to text and back, plane geometry and coordinate transforms as a C add-on
// reaches them: the texts are the ones the program's units formatter (the command line's)
// writes for the same unit and precision, and read back to the same values.
#include "AddOnInterfaceFixture.h"
#include "CFxUnitsFormatter.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdGeMatrix3d.h"

#include <kvt.h>

#include <cmath>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;
constexpr double kPi = 3.141592653589793;

// The base fixture supplies the document and the api object the tests work on; this class adds a
// second route to the same texts, the program's own formatter, so that the add-on calls can be
// compared with it.
class NumbersTest : public AddOnInterfaceTest
{
protected:
  OdDbDatabase* db() { return document.database.get(); }
  // The formatter of the drawing, as the command line formats with it.
  CFxUnitsFormatter programFormatter()
  {
    // The settings are read from the drawing once, when this is called. A test that changes one of
    // these variables has to do so before it asks for the formatter.
    CFxUnitsSettings s;
    s.lunits = db()->getLUNITS();
    s.luprec = db()->getLUPREC();
    s.aunits = db()->getAUNITS();
    s.auprec = db()->getAUPREC();
    s.angbase = db()->getANGBASE();
    s.angdir = db()->getANGDIR();
    return CFxUnitsFormatter(s);
  }
  // No length is passed, so the text is read up to its terminator. The buffer must therefore be
  // terminated, either by the call under test or by its zero fill.
  static QString wide(const char16_t* text) { return QString::fromUtf16(text); }
};

} // namespace

// Each row is checked against both the program's formatter and a fixed text. The first catches the
// two ways of formatting drifting apart, the second catches both changing together.
TEST_F(NumbersTest, RealsInEveryUnitAndPrecisionAsTheProgramWritesThem)
{
  struct Case { double value; int unit; int precision; const char* expected; };
  // The precision counts decimals in units 1 to 3 and halvings of the fraction in units 4 and 5:
  // 30.5 at precision 1 gives halves, 30.25 at precision 2 gives quarters. In the row for 11.999,
  // rounding to two decimals makes 12.00 inches, which must carry into the feet as 1'-0.00" and
  // not stay as 12 inches.
  const Case cases[] = {
    {1234.5, 1, 2, "1.23E+03"}, {1234.5, 1, 0, "1E+03"},
    {3.14159, 2, 0, "3"}, {3.14159, 2, 2, "3.14"}, {-3.14159, 2, 4, "-3.1416"},
    {30.5, 3, 2, "2'-6.50\""}, {11.999, 3, 2, "1'-0.00\""},
    {30.5, 4, 1, "2'-6 1/2\""}, {30.25, 4, 2, "2'-6 1/4\""},
    {2.75, 5, 2, "2 3/4"}, {-0.5, 5, 3, "-1/2"},
  };
  const CFxUnitsFormatter program = programFormatter();
  for (const Case& c : cases) {
    char narrow[64] = {};
    char16_t buffer[64] = {};
    // ASSERT ends the test at the first failed call, as the comparisons below would only look at
    // an unfilled buffer. The expected text in the message tells which row it was.
    ASSERT_EQ(kvt_RealToTextW(c.value, c.unit, c.precision, buffer, 64), kOk) << c.expected;
    ASSERT_EQ(kvt_RealToTextA(c.value, c.unit, c.precision, narrow, 64), kOk) << c.expected;
    QString ours;
    program.RealToString(ours, c.value, c.unit, c.precision);
    EXPECT_EQ(wide(buffer), ours);
    EXPECT_EQ(wide(buffer), QString::fromLatin1(c.expected));
    EXPECT_STREQ(narrow, c.expected);
    // Back: the text reads as the value it shows.
    double back = 0.0;
    ASSERT_EQ(kvt_TextToRealW(buffer, c.unit, &back), kOk) << c.expected;
    // The text holds only the rounded value, so the bound follows the precision. In unit 1, 1234.5
    // at precision 2 reads back as 1230, off by 4.5 with 5 allowed; at precision 0 it reads as
    // 1000, off by 234.5 with 500 allowed. The 3 in the exponent fits values in the thousands, so
    // a row of another magnitude needs its own bound. The other units are allowed one step of a
    // binary fraction, which is wide for decimals.
    EXPECT_NEAR(back, c.value, c.unit == 1 ? 0.5 * std::pow(10.0, 3 - c.precision) : std::pow(0.5, c.precision) + 1e-9)
      << c.expected;
  }
}

TEST_F(NumbersTest, AnglesInEveryUnitAsTheProgramWritesThemAndBack)
{
  struct Case { double angle; int unit; int precision; const char* expected; };
  // Every angle here is one its text shows without loss, for example 45.5 degrees as 45d30' and a
  // quarter turn as 100.0g. That is what lets the reading back below use a tolerance of 1e-9; a
  // row that rounds would fail there. An angle due west is written as the bare letter, without a
  // bearing.
  const Case cases[] = {
    {kPi / 4, 0, 2, "45.00"}, {kPi / 3, 0, 0, "60"},
    {kPi / 4 + kPi / 360, 1, 2, "45d30'"}, {kPi / 4, 1, 0, "45d"},
    {kPi / 2, 2, 1, "100.0g"},
    {1.25, 3, 2, "1.25r"},
    {kPi / 4, 4, 0, "N 45d E"}, {kPi, 4, 0, "W"},
  };
  const CFxUnitsFormatter program = programFormatter();
  for (const Case& c : cases) {
    char16_t buffer[64] = {};
    char narrow[64] = {};
    ASSERT_EQ(kvt_AngleToTextW(c.angle, c.unit, c.precision, buffer, 64), kOk) << c.expected;
    ASSERT_EQ(kvt_AngleToTextA(c.angle, c.unit, c.precision, narrow, 64), kOk) << c.expected;
    QString ours;
    program.AngleToString(ours, c.angle, c.unit, c.precision);
    EXPECT_EQ(wide(buffer), ours);
    EXPECT_EQ(wide(buffer), QString::fromLatin1(c.expected));
    EXPECT_STREQ(narrow, c.expected);
    // No row has a negative angle, so a call that reports success without writing its output fails
    // the comparison.
    double back = -1.0;
    ASSERT_EQ(kvt_TextToAngleW(buffer, c.unit, &back), kOk) << c.expected;
    EXPECT_NEAR(back, c.angle, 1e-9) << c.expected;
  }
}

TEST_F(NumbersTest, ABareNumberIsReadInTheUnitAskedFor)
{
  // One variable serves all four calls. Each expected angle differs from the one before it, so a
  // result left over from the previous call cannot pass. The first is 100 grads, a quarter turn.
  double angle = 0.0;
  EXPECT_EQ(kvt_TextToAngleA("100", 2, &angle), kOk); // grads
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  EXPECT_EQ(kvt_TextToAngleA("100", 0, &angle), kOk); // degrees
  EXPECT_NEAR(angle, 100 * kPi / 180, 1e-12);
  EXPECT_EQ(kvt_TextToAngleA("1.5", 3, &angle), kOk); // radians
  EXPECT_NEAR(angle, 1.5, 1e-12);
  EXPECT_EQ(kvt_TextToAngleA("1.5", -1, &angle), kOk); // the drawing's own (degrees)
  EXPECT_NEAR(angle, 1.5 * kPi / 180, 1e-12);
  // Feet and inches are reals in any unit.
  double value = 0.0;
  // Unit 2 is decimal, yet the feet mark is still understood: 2 * 12 + 6 = 30.
  EXPECT_EQ(kvt_TextToRealA("2'6\"", 2, &value), kOk);
  EXPECT_EQ(value, 30.0);
}

TEST_F(NumbersTest, BadTextsAndBuffersAreRefused)
{
  // The 7.0 is a marker: a refused text must leave the caller's variable as it was. It is checked
  // once, after all the refused readings of reals and angles that were given this variable.
  double value = 7.0;
  for (const char* text : {"", "abc", "1..2", "1e", "--1"})
    EXPECT_EQ(kvt_TextToRealA(text, 2, &value), kFailed) << text;
  EXPECT_EQ(kvt_TextToAngleA("north", 0, &value), kFailed);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(kvt_TextToRealA("1", 2, nullptr), kFailed);
  // A text cut to the buffer: two characters and the terminator in three.
  char16_t small[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(kvt_RealToTextW(3.14159, 2, 4, small, 3), kOk);
  EXPECT_EQ(wide(small), QStringLiteral("3."));
  char narrow[3] = {'x', 'x', 'x'};
  EXPECT_EQ(kvt_AngleToTextA(kPi / 4, 0, 2, narrow, 3), kOk);
  EXPECT_STREQ(narrow, "45");
  EXPECT_EQ(kvt_RealToTextW(1.0, 2, 2, nullptr, 10), kFailed);
  // A size of zero leaves no room even for the terminator, so it is refused, unlike a buffer that
  // is merely short.
  EXPECT_EQ(kvt_RealToTextW(1.0, 2, 2, small, 0), kFailed);
  EXPECT_EQ(kvt_RealToTextW(1.0, 9, 2, small, 3), kFailed); // no such unit
  EXPECT_EQ(kvt_RealToTextW(NAN, 2, 2, small, 3), kFailed);
}

TEST_F(NumbersTest, ReadDoubleReadsPlainNumbersOnly)
{
  struct Case { const char* text; int result; double value; };
  // Stricter than kvt_TextToReal, which accepts feet and inches: here a fraction or a foot mark is
  // refused. Surrounding spaces and a leading plus are allowed. The last row is a well-formed
  // number too large for a double, and is a failure rather than an infinity.
  const Case cases[] = {
    {"1.5e3", kOk, 1500.0}, {" -2.25 ", kOk, -2.25}, {"+7", kOk, 7.0},
    {"1/2", kFailed, 0.0}, {"2'", kFailed, 0.0}, {"inf", kFailed, 0.0}, {"", kFailed, 0.0}, {"1e999", kFailed, 0.0},
  };
  for (const Case& c : cases) {
    double value = 0.0;
    EXPECT_EQ(kvt_ReadDoubleA(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(NumbersTest, WithoutADrawingFormattingFails)
{
  // The document is taken away only for this test and put back on the last line. The checks in
  // between are all EXPECT, which carry on after a failure, so that line is still reached.
  api.SetDocument(nullptr);
  char16_t buffer[16] = {};
  double value = 0.0;
  EXPECT_EQ(kvt_RealToTextW(1.0, 2, 2, buffer, 16), kFailed);
  EXPECT_EQ(kvt_ReadDoubleW(u"1", &value), kFailed);
  // Geometry needs none, nor a point carried from the world to the world; other systems do.
  const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
  EXPECT_EQ(kvt_DistanceBetween(a, b), 5.0);
  // In these lists 5003 introduces a coordinate system given by number and 5009 one given by a
  // normal vector. The first 0 after 5003 is the number of the world system; the last 0 ends the
  // list.
  Chain world(kvt_BuildList(5003, 0, 0)), normal(kvt_BuildList(5009, b, 0));
  double out[3] = {};
  EXPECT_EQ(kvt_TransformPointW(b, world.get(), world.get(), 0, out), kOk);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(kvt_TransformPointW(b, world.get(), normal.get(), 0, out), kFailed);
  api.SetDocument(&document);
}

TEST_F(NumbersTest, AngleDistanceAndPolarPoint)
{
  const double origin[3] = {0, 0, 0};
  struct Case { double to[3]; double angle; };
  const Case cases[] = {
    {{0, -1, 0}, 4.71238898038469}, {{-1, 0, 0}, 3.141592653589793}, {{0, 1, 0}, 1.5707963267948966},
    {{1, 0, 0}, 0.0}, {{0, 0, 5}, 0.0}, {{-1, -1, 0}, 5 * kPi / 4}, {{1, -1e-11, 0}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(kvt_AngleOfLine(origin, c.to), c.angle) << c.to[0] << "," << c.to[1];
  const double p[3] = {1, 2, 3}, q[3] = {4, 6, 15};
  // The differences are 3, 4 and 12, so unlike the angle the distance counts the height: the
  // square root of 169 is 13.
  EXPECT_DOUBLE_EQ(kvt_DistanceBetween(p, q), 13.0);
  double out[3] = {};
  kvt_PolarPoint(p, kPi / 2, 2.0, out);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_NEAR(out[1], 4.0, 1e-12);
  // The height is taken over from the start point unchanged, hence the exact comparison.
  EXPECT_EQ(out[2], 3.0);
  // The output may be the input.
  double same[3] = {1, 2, 3};
  kvt_PolarPoint(same, 0.0, 1.0, same);
  EXPECT_EQ(same[0], 2.0);
}

TEST_F(NumbersTest, LineIntersections)
{
  // With segments at 1 the meeting point must lie on both segments; with 0 both are extended to
  // whole lines. The point is compared only in rows that expect success, so it is left empty in
  // the others.
  struct Case {
    const char* name;
    double p1[3], p2[3], p3[3], p4[3];
    int segments;
    int result;
    double point[3];
  };
  // The second and third rows share their points: y = x and y = 3 - x meet at (1.5, 1.5), beyond
  // the end of the first segment, so only the extended lines meet. The later rows give two equal
  // points for one or both lines, which then count as a point that has to coincide with the other
  // or lie on it.
  const Case cases[] = {
    {"crossing segments", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, kOk, {1, 1, 0}},
    {"meeting only extended", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {4, -1, 0}, 1, kFailed, {}},
    {"extended lines", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {4, -1, 0}, 0, kOk, {1.5, 1.5, 0}},
    {"touching at an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 1, kOk, {1, 0, 0}},
    {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, kFailed, {}},
    {"the same line", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, kFailed, {}},
    {"skew in space", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, 0, kFailed, {}},
    {"crossing in space", {0, 0, 1}, {2, 2, 3}, {0, 2, 1}, {2, 0, 3}, 1, kOk, {1, 1, 2}},
    {"two equal points", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 1, kOk, {1, 1, 0}},
    {"two different points", {1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 1, 0}, 0, kFailed, {}},
    {"a point on the segment", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1, kOk, {1, 0, 0}},
    {"a point on the line beyond", {5, 0, 0}, {5, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1, kFailed, {}},
    {"a point on the extended line", {5, 0, 0}, {5, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0, kOk, {5, 0, 0}},
    {"a point off the line", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 0, kFailed, {}},
    {"second pair a point", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {3, 0, 0}, 1, kOk, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    // No expected point contains -9, so an output that was never written shows up in the
    // comparison.
    double point[3] = {-9, -9, -9};
    EXPECT_EQ(kvt_IntersectLines(c.p1, c.p2, c.p3, c.p4, c.segments, point), c.result) << c.name;
    if (c.result == kOk)
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(point[i], c.point[i], 1e-9) << c.name;
  }
  const double a[3] = {0, 0, 0};
  // Four equal points are a meeting that succeeds in the table above, so the missing output alone
  // is the reason for this refusal.
  EXPECT_EQ(kvt_IntersectLines(a, a, a, a, 1, nullptr), kFailed);
  double point[3];
  EXPECT_EQ(kvt_IntersectLines(nullptr, a, a, a, 1, point), kFailed);
}

TEST_F(NumbersTest, PointsBetweenWorldAndTheCurrentCoordinateSystem)
{
  // The current system: origin (10, 0, 0), turned a quarter to the left.
  db()->setUCSORG(OdGePoint3d(10, 0, 0));
  db()->setUCSXDIR(OdGeVector3d(0, 1, 0));
  db()->setUCSYDIR(OdGeVector3d(-1, 0, 0));
  // The number after 5003 picks the system: 0 the world, 1 the current one. 3 names none and
  // serves for the refusal below.
  Chain world(kvt_BuildList(5003, 0, 0)), ucs(kvt_BuildList(5003, 1, 0)), bad(kvt_BuildList(5003, 3, 0));
  // Less the origin this is (0, 1, 5). Along the system's x direction (0, 1, 0) that measures 1,
  // along its y direction (-1, 0, 0) it measures 0, and the height stays 5.
  const double p[3] = {10, 1, 5};
  double out[3] = {};
  ASSERT_EQ(kvt_TransformPointW(p, world.get(), ucs.get(), 0, out), kOk);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_NEAR(out[1], 0.0, 1e-12);
  EXPECT_NEAR(out[2], 5.0, 1e-12);
  double back[3] = {};
  ASSERT_EQ(kvt_TransformPointW(out, ucs.get(), world.get(), 0, back), kOk);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(back[i], p[i], 1e-12);
  // A displacement turns with the system and does not move with its origin.
  const double d[3] = {0, 1, 0};
  ASSERT_EQ(kvt_TransformPointW(d, world.get(), ucs.get(), 1, out), kOk);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  // Had the origin been subtracted as for a point, this would be 10.
  EXPECT_NEAR(out[1], 0.0, 1e-12);
  ASSERT_EQ(kvt_TransformPointW(out, ucs.get(), world.get(), 1, back), kOk);
  EXPECT_NEAR(back[0], 0.0, 1e-12);
  EXPECT_NEAR(back[1], 1.0, 1e-12);
  // The same system leaves the point; a code that names none is refused and clears the output.
  ASSERT_EQ(kvt_TransformPointW(p, ucs.get(), ucs.get(), 0, out), kOk);
  EXPECT_EQ(out[0], 10.0);
  EXPECT_EQ(kvt_TransformPointW(p, world.get(), bad.get(), 0, out), kFailed);
  // The call before left 10 here, so the zero shows that the refusal cleared the output.
  EXPECT_EQ(out[0], 0.0);
  Chain text(kvt_BuildList(5005, u"UCS", 0));
  EXPECT_EQ(kvt_TransformPointW(p, text.get(), world.get(), 0, out), kFailed);
  EXPECT_EQ(kvt_TransformPointW(p, nullptr, world.get(), 0, out), kFailed);
  EXPECT_EQ(kvt_TransformPointW(nullptr, world.get(), ucs.get(), 0, out), kFailed);
  // The 8-bit form reads only each system's first node.
  ChainA worldA(kvt_BuildListA(5003, 0, 5005, "ignored", 0)), ucsA(kvt_BuildListA(5003, 1, 0));
  ASSERT_EQ(kvt_TransformPointA(p, worldA.get(), ucsA.get(), 0, out), kOk);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
}

TEST_F(NumbersTest, PointsOfAnEntitysOwnSystemAndOfANormal)
{
  // A normal along x: the plane's x axis is world y, its y axis world z (the arbitrary-axis rule).
  const double alongX[3] = {1, 0, 0};
  Chain normal(kvt_BuildList(5009, alongX, 0)), world(kvt_BuildList(5003, 0, 0));
  // In the plane's system this is 1 along world y, 2 along world z and 3 along the normal, world
  // x, which makes (3, 1, 2) in the world.
  const double p[3] = {1, 2, 3};
  double out[3] = {};
  ASSERT_EQ(kvt_TransformPointW(p, normal.get(), world.get(), 0, out), kOk);
  EXPECT_NEAR(out[0], 3.0, 1e-12);
  EXPECT_NEAR(out[1], 1.0, 1e-12);
  EXPECT_NEAR(out[2], 2.0, 1e-12);
  // A circle of that normal has that system.
  OdDbObjectId id;
  {
    // The inner block releases the circle and the model space, both held for writing, before the
    // transform has to open the circle by its name.
    OdDbCirclePtr made = OdDbCircle::createObject();
    made->setNormal(OdGeVector3d(1, 0, 0));
    made->setRadius(1.0);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    id = space->appendOdDbEntity(made.get());
  }
  ASSERT_FALSE(id.isNull());
  kvt_resbufW entity{};
  // A node of type 5006 names an entity, whose own plane then gives the system. Here the node is
  // built by hand instead of by kvt_BuildList.
  entity.restype = 5006;
  ASSERT_EQ(CFxAPI::GetADSName(id, entity.value.name), kOk);
  double back[3] = {};
  // This takes the world point from above back through the circle, so it must give p again if the
  // circle's system equals that of the bare normal.
  ASSERT_EQ(kvt_TransformPointW(out, world.get(), &entity, 0, back), kOk);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(back[i], p[i], 1e-12);
  // An object without a plane (a layer) marks ERRNO 2.
  kvt_resbufW layer{};
  layer.restype = 5006;
  ASSERT_EQ(CFxAPI::GetADSName(db()->getLayerZeroId(), layer.value.name), kOk);
  EXPECT_EQ(kvt_TransformPointW(p, &layer, world.get(), 0, out), kFailed);
  EXPECT_EQ(document.database->getERRNO(), 2);
  kvt_resbufW forged{};
  forged.restype = 5006;
  // These numbers did not come from GetADSName, so they stand for no object and must be refused.
  forged.value.name[0] = 0xDEAD;
  forged.value.name[1] = 0xBEEF;
  EXPECT_EQ(kvt_TransformPointW(p, world.get(), &forged, 0, out), kFailed);
}

TEST_F(NumbersTest, DisplayCoordinatesOfTheDrawingsView)
{
  // Looking down the z axis at the target (5, 5, 0): display x, y are world x, y about it.
  db()->setTARGET(OdGePoint3d(5, 5, 0));
  Chain world(kvt_BuildList(5003, 0, 0)), display(kvt_BuildList(5003, 2, 0));
  // Less the target this is (1, 2, 0). The test sets no view direction, so it relies on the
  // fixture's drawing looking down the z axis.
  const double p[3] = {6, 7, 0};
  double out[3] = {};
  ASSERT_EQ(kvt_TransformPointW(p, world.get(), display.get(), 0, out), kOk);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_NEAR(out[1], 2.0, 1e-12);
  double back[3] = {};
  ASSERT_EQ(kvt_TransformPointW(out, display.get(), world.get(), 0, back), kOk);
  EXPECT_NEAR(back[0], 6.0, 1e-12);
  EXPECT_NEAR(back[1], 7.0, 1e-12);
  // A displacement does not move with the target.
  ASSERT_EQ(kvt_TransformPointW(p, world.get(), display.get(), 1, out), kOk);
  EXPECT_NEAR(out[0], 6.0, 1e-12);
}
