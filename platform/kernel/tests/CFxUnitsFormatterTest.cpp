/*
 * Checks the conversion between typed text and the drawing's values, in both directions: reals,
 * integers, angles, points, colours and orientations. Tests commonly build a formatter from a few
 * unit settings, run a table of texts or values through it, and look at the status first: 5100
 * goes with a usable result, -5001 with a refusal. Lengths in feet and inches are held in inches
 * and angles in radians, while the angle tables list degrees for reading. The last test follows
 * the same formatter into the text that the history keeps for a picked point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "CFxHistoryArg.h"
#include "CFxUnitsFormatter.h"
#include "CFxVariant.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Builds a formatter with only the settings a test cares about. The angle base is in radians, and
// an angdir of 1 makes angles run clockwise.
CFxUnitsFormatter Formatter(int lunits = 2, int luprec = 4, int aunits = 0, int auprec = 0,
                            double angbase = 0.0, int angdir = 0)
{
  CFxUnitsSettings s;
  s.lunits = lunits;
  s.luprec = luprec;
  s.aunits = aunits;
  s.auprec = auprec;
  s.angbase = angbase;
  s.angdir = angdir;
  return CFxUnitsFormatter(s);
}
}  // namespace

TEST(CFxUnitsFormatter, RealsAreReadStrictly)
{
  // A hyphen or a space may join a whole number to a fraction: "3-1/2" is 3.5, not a subtraction,
  // while "1 2" has no fraction and is refused. Feet count as twelve inches, so 2'-6 1/2" is 24 +
  // 6.5 = 30.5.
  struct Case { const char* text; int lunits; int status; double value; };
  const Case cases[] = {
    { "2.5", 2, 5100, 2.5 },    { "-.5", 2, 5100, -0.5 },   { "1e3", 2, 5100, 1000.0 },
    { " 7 ", 2, 5100, 7.0 },    { "1/4", 2, 5100, 0.25 },   { "3-1/2", 2, 5100, 3.5 },
    { "-3 1/2", 5, 5100, -3.5 }, { "abc", 2, -5001, 0 },     { "", 2, -5001, 0 },
    { "2.5x", 2, -5001, 0 },    { "inf", 2, -5001, 0 },     { "nan", 2, -5001, 0 },
    { "1/0", 2, -5001, 0 },     { "0x10", 2, -5001, 0 },    { "1e999", 2, -5001, 0 },
    { "5.", 2, 5100, 5.0 },     { "+2E-1", 2, 5100, 0.2 },  { ".", 2, -5001, 0 },
    { "-", 2, -5001, 0 },       { "1e", 2, -5001, 0 },      { "1e+", 2, -5001, 0 },
    { "1.2.3", 2, -5001, 0 },   { "--1", 2, -5001, 0 },     { "1 2", 2, -5001, 0 },
    // Feet and inches only in engineering and architectural units.
    { "2'", 4, 5100, 24.0 },    { "2'6\"", 4, 5100, 30.0 }, { "2'-6 1/2\"", 4, 5100, 30.5 },
    { "6\"", 3, 5100, 6.0 },    { "2'", 2, -5001, 0 },
    // Whole numbers, short and long, read exactly as the text says.
    { "0", 2, 5100, 0.0 },      { "+12", 2, 5100, 12.0 },   { "-7", 2, 5100, -7.0 },
    { "999999999999999", 2, 5100, 999999999999999.0 },   { "-123456789012345", 2, 5100, -123456789012345.0 },
    { "12345678901234567", 2, 5100, 12345678901234567.0 }, { "00042", 2, 5100, 42.0 },  { "-0", 2, 5100, 0.0 },
    // Far more digits than a 64-bit integer holds (summing them overflowed).
    { "1666666666666666666666652", 2, 5100, 1666666666666666666666652.0 },
  };
  for (const Case& c : cases) {
    // No row expects -99, so finding it afterwards proves that a refused text wrote nothing.
    double v = -99.0;
    EXPECT_EQ(Formatter(c.lunits).StringToReal(QString::fromUtf8(c.text), v), c.status) << c.text;
    if (c.status == 5100) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
      bool plain = false;
      // Qt serves as the reference for plain numbers. Fractions and feet are beyond it, so those
      // rows keep only the looser comparison above.
      const double read = QString::fromUtf8(c.text).trimmed().toDouble(&plain);
      if (plain) {
        EXPECT_EQ(v, read) << c.text << ": the same double as Qt reads";
        // Needed for "-0": zero and minus zero compare equal, so the sign has to be checked apart.
        EXPECT_EQ(std::signbit(v), std::signbit(read)) << c.text;
      }
    }
    else
      EXPECT_EQ(v, -99.0) << c.text << ": a refused text leaves the output alone";
  }
}

TEST(CFxUnitsFormatter, IntegersAreWholeAndWithin32Bits)
{
  struct Case { const char* text; int status; int value; };
  // The limit is exact: 2147483647 is taken and one more is refused. "3.0" is refused too,
  // although its value is whole.
  const Case cases[] = { { "42", 5100, 42 }, { "-7", 5100, -7 }, { "+3", 5100, 3 },
                         { "2147483647", 5100, 2147483647 }, { "2147483648", -5001, 0 },
                         { "3.5", -5001, 0 }, { "3.0", -5001, 0 }, { "x", -5001, 0 }, { "", -5001, 0 } };
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(Formatter().StringToInt(QString::fromUtf8(c.text), v), c.status) << c.text;
    if (c.status == 5100)
      EXPECT_EQ(v, c.value);
  }
}

TEST(CFxUnitsFormatter, AnglesInEveryUnit)
{
  struct Case { const char* text; int aunits; int status; double degrees; };
  // A suffix beats the unit setting: "50g" is 45 degrees even with aunits 0. Minutes and seconds
  // add up as 10 + 36/3600 = 10.01. Bearings turn from north or south towards east or west, so "S
  // 30d W" is 270 - 30 = 240, and a turn of 91 degrees is refused.
  const Case cases[] = {
    { "90", 0, 5100, 90 },       { "100", 2, 5100, 90 },       { "1.5707963267948966", 3, 5100, 90 },
    { "45d30'", 0, 5100, 45.5 }, { "10d0'36\"", 1, 5100, 10.01 }, { "50g", 0, 5100, 45 },
    { "3.14159265358979r", 0, 5100, 180 }, { "N", 4, 5100, 90 }, { "N45dE", 4, 5100, 45 },
    { "S 30d W", 0, 5100, 240 }, { "N 91d E", 4, -5001, 0 },  { "north", 0, -5001, 0 },
    { "", 0, -5001, 0 },
  };
  for (const Case& c : cases) {
    double v = 0.0;
    EXPECT_EQ(Formatter(2, 4, c.aunits).StringToAngle(QString::fromUtf8(c.text), v), c.status) << c.text;
    if (c.status == 5100)
      EXPECT_NEAR(v * 180.0 / kPi, c.degrees, 1e-9) << c.text;
  }
}

TEST(CFxUnitsFormatter, BearingsAreAbsoluteWhatever_ANGBASE)
{
  // ANGBASE 90°, clockwise: a bearing "E" points along world +X, which is -90° in the user's sense.
  const CFxUnitsFormatter f = Formatter(2, 4, 0, 0, kPi / 2, 1);
  double a = 0.0;
  ASSERT_EQ(f.StringToAngle(QStringLiteral("E"), a), 5100);
  // Going back to the world angle tests the bearing itself, whatever the base and direction made
  // of the value in between.
  EXPECT_NEAR(f.UserToWorldAngle(a), 0.0, 1e-12);
}

TEST(CFxUnitsFormatter, PointsInEveryTypedForm)
{
  const OdGePoint3d last(10, 20, 5);
  const OdGePoint3d base(1, 1, 0);
  // withBase chooses what offsets start from: the base point if there is one, otherwise the last
  // point.
  struct Case { const char* text; bool withBase; int status; OdGePoint3d p; };
  // With no base, "@2,3" is added to (10,20,5) and keeps its z, giving (12,23,5); with the base
  // (1,1,0) it gives (3,4,0). A leading "#" keeps the point absolute even when a base is present,
  // and a polar form without "@" starts at the origin.
  const Case cases[] = {
    { "3,4", false, 5100, { 3, 4, 0 } },        { "3,4,5", false, 5100, { 3, 4, 5 } },
    { "@2,3", false, 5100, { 12, 23, 5 } },     { "@2,3", true, 5100, { 3, 4, 0 } },
    { "@2,3,1", true, 5100, { 3, 4, 1 } },      { "@", false, 5100, { 10, 20, 5 } },
    { "@5<90", true, 5100, { 1, 6, 0 } },       { "2<0", false, 5100, { 2, 0, 0 } },
    { "#3,4", true, 5100, { 3, 4, 0 } },        { " 1/2 , 3 ", false, 5100, { 0.5, 3, 0 } },
    { "abc", false, -5001, {} },                { "3", false, -5001, {} },
    { "1,2,3,4", false, -5001, {} },            { "1,,2", false, -5001, {} },
    { "@5<", true, -5001, {} },                 { "", false, -5001, {} },
    { "3,4,", false, -5001, {} },               { ",3", false, -5001, {} },
    { " @ 2,3 ", false, 5100, { 12, 23, 5 } },  { "@ 5 < 90 ", true, 5100, { 1, 6, 0 } },
  };
  for (const Case& c : cases) {
    OdGePoint3d out(-1, -1, -1);
    EXPECT_EQ(Formatter().StringToPoint(QString::fromUtf8(c.text), c.withBase ? &base : nullptr, last, out),
              c.status) << c.text;
    if (c.status == 5100) {
      EXPECT_NEAR(out.x, c.p.x, 1e-9) << c.text;
      EXPECT_NEAR(out.y, c.p.y, 1e-9) << c.text;
      EXPECT_NEAR(out.z, c.p.z, 1e-9) << c.text;
    }
  }
}

// A drawing whose user coordinate system starts at (10,0,0) and is turned a quarter turn
// about z: what is typed is read in it, and the world point comes back.
TEST(CFxUnitsFormatter, TypedPointsAreInTheUsersCoordinateSystem)
{
  // Starts from the usual test settings, so that only the coordinate system differs.
  CFxUnitsSettings s = Formatter().Settings();
  s.ucsOrigin = OdGePoint3d(10, 0, 0);
  s.ucsXAxis = OdGeVector3d(0, 1, 0);
  s.ucsYAxis = OdGeVector3d(-1, 0, 0);
  const CFxUnitsFormatter f(s);
  const OdGePoint3d last(10, 20, 5);
  struct Case { const char* text; OdGePoint3d p; };
  // The user's x runs along world y and the user's y along world -x. "3,4" is therefore (10 - 4, 0
  // + 3) = (6,3,0). The last point is already a world point, so "@2,3" only turns the offset: (10
  // - 3, 20 + 2, 5) = (7,22,5).
  const Case cases[] = {
    { "0,0", { 10, 0, 0 } },   { "3,4", { 6, 3, 0 } },    { "3,4,5", { 6, 3, 5 } },  { "#3,4", { 6, 3, 0 } },
    { "@2,3", { 7, 22, 5 } },  { "@", { 10, 20, 5 } },    { "2<0", { 10, 2, 0 } },   { "@1<90", { 9, 20, 5 } },
  };
  for (const Case& c : cases) {
    OdGePoint3d out;
    ASSERT_EQ(f.StringToPoint(QString::fromUtf8(c.text), nullptr, last, out), 5100) << c.text;
    EXPECT_NEAR(out.x, c.p.x, 1e-9) << c.text;
    EXPECT_NEAR(out.y, c.p.y, 1e-9) << c.text;
    EXPECT_NEAR(out.z, c.p.z, 1e-9) << c.text;
  }
  // Axes that make no system leave the world's.
  s.ucsXAxis = OdGeVector3d();
  OdGePoint3d out;
  // The origin is dropped together with the unusable axes: x comes out as 3, not 13.
  ASSERT_EQ(CFxUnitsFormatter(s).StringToPoint(QStringLiteral("3,4"), nullptr, last, out), 5100);
  EXPECT_NEAR(out.x, 3, 1e-9);
  EXPECT_NEAR(out.y, 4, 1e-9);
}

TEST(CFxUnitsFormatter, PolarAngleFollowsTheDrawingsAngleBaseAndDirection)
{
  // ANGBASE 90°, ANGDIR clockwise: 90 typed is world 0°.
  const CFxUnitsFormatter f = Formatter(2, 4, 0, 0, kPi / 2, 1);
  OdGePoint3d out;
  ASSERT_EQ(f.StringToPoint(QStringLiteral("@1<90"), nullptr, OdGePoint3d(), out), 5100);
  // The typed 90 runs clockwise from the base at 90, so the direction is 90 - 90 = 0, world +x.
  EXPECT_NEAR(out.x, 1.0, 1e-12);
  EXPECT_NEAR(out.y, 0.0, 1e-12);
}

TEST(CFxUnitsFormatter, TextsInEveryUnit)
{
  struct Case { int lunits; int luprec; double v; const char* text; };
  // Halves round away from zero (2.5 becomes 3), and a value that rounds to zero loses its minus
  // sign. In fractional texts luprec is a power of two: 3 allows eighths, and 4 allows sixteenths,
  // reduced to 1/2 where possible. Rounding carries into feet, so 11.99 to the nearest quarter
  // inch is 12 and is written 1'-0".
  const Case cases[] = {
    { 2, 4, 2.5, "2.5000" },   { 2, 0, 2.5, "3" },        { 2, 2, -0.001, "0.00" },
    { 1, 2, 1500, "1.50E+03" }, { 3, 2, 30.5, "2'-6.50\"" }, { 4, 4, 30.5, "2'-6 1/2\"" },
    { 4, 2, 11.99, "1'-0\"" }, { 5, 3, 3.375, "3 3/8" },  { 5, 3, -0.5, "-1/2" },
  };
  for (const Case& c : cases) {
    QString s;
    ASSERT_EQ(Formatter(c.lunits, c.luprec).RealToString(s, c.v), 5100);
    EXPECT_EQ(s, QString::fromUtf8(c.text)) << c.v;
  }
  QString s;
  // An unknown unit number and a value that is not a number are refused instead of being written
  // in some default form.
  EXPECT_EQ(Formatter(9).RealToString(s, 1.0), -5001);
  EXPECT_EQ(Formatter().RealToString(s, std::nan("")), -5001);
}

// A coordinate typed as 1e300 is shown as a short number in every unit (not three hundred
// digits, nor overflowed feet or fractions), and the text reads back as the value; tiny values
// stay fixed.
TEST(CFxUnitsFormatter, HugeValuesAreWrittenShortInEveryUnit)
{
  struct Case { int lunits; double v; const char* text; };
  // The decimal rows show where the short form begins: 123456789012345 is still written in full,
  // while 1e15 is not.
  const Case cases[] = {
    { 2, 1e300, "1.0000E+300" },  { 2, -2.5e300, "-2.5000E+300" }, { 3, 1e300, "1.0000E+300" },
    { 4, 1e300, "1.0000E+300" },  { 5, -1e300, "-1.0000E+300" },   { 2, 1e15, "1.0000E+15" },
    { 4, 1e18, "1.0000E+18" },    { 2, 1e-300, "0.0000" },         { 2, 123456789012345.0, "123456789012345.0000" },
  };
  for (const Case& c : cases) {
    const CFxUnitsFormatter f = Formatter(c.lunits, 4);
    QString s;
    ASSERT_EQ(f.RealToString(s, c.v), 5100);
    EXPECT_EQ(s, QString::fromUtf8(c.text)) << c.lunits << " " << c.v;
    double back = 0.0;
    ASSERT_EQ(f.StringToReal(s, back), 5100) << s.toStdString();
    // Four decimals of mantissa allow a relative error of about 1e-4. The fixed minimum is for
    // 1e-300, which is written as 0.0000 and reads back as zero.
    EXPECT_NEAR(back, c.v, std::max(std::fabs(c.v) * 1e-4, 1e-4)) << s.toStdString();
  }
  QString point;
  ASSERT_EQ(Formatter().PointToString(point, OdGePoint3d(1e300, -1e300, 0), QLatin1Char(',')), 5100);
  EXPECT_EQ(point, QStringLiteral("1.0000E+300,-1.0000E+300,0.0000"));
}

TEST(CFxUnitsFormatter, AngleTexts)
{
  struct Case { int aunits; int auprec; double degrees; const char* text; };
  // Rounded minutes carry into degrees: 10.99999 degrees is 10 degrees and 59.9994 minutes, which
  // becomes 11d0' and not 10d60'. Exact compass directions shrink to one letter, so 90 is N and
  // 180 is W.
  const Case cases[] = { { 0, 0, 90, "90" },   { 0, 2, 12.345, "12.35" }, { 1, 2, 45.5, "45d30'" },
                         { 1, 2, 10.99999, "11d0'" }, { 2, 1, 90, "100.0g" }, { 3, 3, 180, "3.142r" },
                         { 4, 0, 45, "N 45d E" }, { 4, 0, 90, "N" },      { 4, 0, 180, "W" } };
  for (const Case& c : cases) {
    QString s;
    ASSERT_EQ(Formatter(2, 4, c.aunits, c.auprec).AngleToString(s, c.degrees * kPi / 180.0), 5100);
    EXPECT_EQ(s, QString::fromUtf8(c.text)) << c.degrees;
  }
}

TEST(CFxUnitsFormatter, TextsReadBack)
{
  // What the formatter writes, it reads back, in every linear unit.
  for (int lunits : { 1, 2, 3, 4, 5 }) {
    const CFxUnitsFormatter f = Formatter(lunits, 4);
    QString s;
    // 30.5 fits exactly into four decimals and into sixteenths, so no unit loses digits and the
    // tight tolerance holds. A value such as 1/3 would not come back this closely.
    ASSERT_EQ(f.RealToString(s, 30.5), 5100);
    double v = 0.0;
    ASSERT_EQ(f.StringToReal(s, v), 5100) << s.toStdString();
    EXPECT_NEAR(v, 30.5, 1e-9) << lunits;
  }
}

TEST(CFxUnitsFormatter, ColoursAreReadByNameIndexOrRgb)
{
  struct Case { const char* text; int status; const char* shown; };
  // Names and indexes lead to the same colours: "red" is shown as 1, 0 as ByBlock and 256 as
  // ByLayer, and 257 is out of range. Three numbers are read as RGB, where 300 is too large for a
  // component and two numbers are too few.
  const Case cases[] = {
    { "ByLayer", 5100, "ByLayer" }, { "byblock", 5100, "ByBlock" }, { "red", 5100, "1" },
    { "WHITE", 5100, "7" },         { "30", 5100, "30" },           { "256", 5100, "ByLayer" },
    { "0", 5100, "ByBlock" },       { "10,20,30", 5100, "10,20,30" }, { "257", -5001, "" },
    { "-1", -5001, "" },            { "1,2", -5001, "" },           { "1,2,300", -5001, "" },
    { "orange", -5001, "" },        { "", -5001, "" },
  };
  const CFxUnitsFormatter f = Formatter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OdCmColor colour;
    ASSERT_EQ(f.StringToColor(QString::fromLatin1(c.text), colour), c.status);
    // The colour is compared through its text form, so the expected column also fixes how
    // CFxVariant writes it.
    if (c.status == 5100)
      EXPECT_EQ(CFxVariant(colour).GetString(), QString::fromLatin1(c.shown));
  }
}

TEST(CFxUnitsFormatter, OrientationsAreWorldDirectionsShownFromTheBaseAngle)
{
  // ANGBASE 90 degrees, counter-clockwise: the world's north is the user's 0.
  const CFxUnitsFormatter f = Formatter(2, 4, 0, 0, kPi / 2.0, 0);
  double world = 0.0;
  ASSERT_EQ(f.StringToOrient("0", world), 5100);
  EXPECT_NEAR(world, kPi / 2.0, 1e-12);
  QString text;
  // The way back subtracts the base: world 180 less 90 is shown as 90, with no decimals because
  // auprec is 0.
  ASSERT_EQ(f.OrientToString(text, kPi), 5100);
  EXPECT_EQ(text, "90");
  EXPECT_EQ(f.StringToOrient("north-ish", world), -5001);
}

// The history keeps a picked point as the drawing's units show it; without a drawing's units,
// in all its digits.
TEST(CFxHistoryArgText, PointsAreWrittenInTheDrawingsUnits)
{
  CFxUnitsSettings settings;
  settings.lunits = 2;
  settings.luprec = 2;
  const CFxUnitsFormatter formatter(settings);
  const OdResBufPtr picked = OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(12.345678901234567, 0.1, 0));
  // A two-dimensional token gives two coordinates, with no z added to the text.
  const OdResBufPtr flat = OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(1.0 / 3, 2));
  EXPECT_EQ(CFxHistoryArg::AnswerText(picked.get(), &formatter), QStringLiteral("12.35,0.10,0.00"));
  EXPECT_EQ(CFxHistoryArg::AnswerText(flat.get(), &formatter), QStringLiteral("0.33,2.00"));
  // Compares only the leading digits, enough to tell the full text from the 12.35 that two
  // decimals would leave.
  EXPECT_TRUE(CFxHistoryArg::AnswerText(picked.get(), nullptr).startsWith(QStringLiteral("12.3456789")));
}
