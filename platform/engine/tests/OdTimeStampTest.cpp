#include <gtest/gtest.h>
#include "OdDbDate.h"
#include "OdTimeStamp.h"

#include <QDateTime>
#include <QTimeZone>

TEST(OdTimeStampTest, DateAndTimeFields)
{
  OdTimeStamp t;
  EXPECT_TRUE(t.isZero());
  t.setDate(2, 29, 2024);
  t.setTime(13, 45, 30, 250);
  short m, d, y;
  t.getDate(m, d, y);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(y, 2024);
  EXPECT_EQ(t.hour(), 13);
  EXPECT_EQ(t.minute(), 45);
  EXPECT_EQ(t.second(), 30);
  EXPECT_EQ(t.millisecond(), 250);
  EXPECT_EQ(t.julianDay(), 2460370u);
}

TEST(OdTimeStampTest, JulianFractionRoundTrips)
{
  OdTimeStamp t;
  t.setJulianFraction(2460370.5);
  EXPECT_EQ(t.julianDay(), 2460370u);
  EXPECT_EQ(t.msecsPastMidnight(), 43200000u);
  EXPECT_DOUBLE_EQ(t.julianFraction(), 2460370.5);
  t.setJulianFraction(0.0);
  EXPECT_TRUE(t.isZero());
}

TEST(OdTimeStampTest, ArithmeticAndQtConversion)
{
  OdTimeStamp a(100, 86399000);
  OdTimeStamp b(0, 2000);
  const OdTimeStamp sum = a + b;
  EXPECT_EQ(sum.julianDay(), 101u);
  EXPECT_EQ(sum.msecsPastMidnight(), 1000u);
  EXPECT_EQ(sum - b, a);
  EXPECT_TRUE((b - a).isZero()); // no negative durations
  EXPECT_LT(b, a);

  const QDateTime dt(QDate(2026, 12, 12), QTime(4, 5, 6, 7), Qt::UTC);
  const OdTimeStamp s = OdTimeStamp::fromQDateTime(dt);
  EXPECT_EQ(s.toQDateTime(Qt::UTC), dt);
  EXPECT_FALSE(OdTimeStamp().toQDateTime().isValid());

  OdTimeStamp now(OdTimeStamp::kInitUniversalTime);
  EXPECT_FALSE(now.isZero());
}

// A drawing's date (TDUPDATE, DATE) is the day number of its calendar day and the fraction past
// midnight, as DXF files hold dates and as a time stamp and EDTIME read them: the same moment
// either way, not 12 hours apart.
TEST(OdTimeStampTest, ADrawingsDateIsTheDayNumberAndTheFractionPastMidnight)
{
  const struct
  {
    QDateTime when;
    double julian;
  } cases[] = {
    {QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()), 2451545.0},
    {QDateTime(QDate(1970, 1, 1), QTime(18, 0), QTimeZone::utc()), 2440588.75},
    {QDateTime(QDate(2026, 12, 15), QTime(8, 30), QTimeZone::utc()), 2461390.0 + 8.5 / 24},
  };
  for (const auto& c : cases) {
    const OdDbDate date = OdDbDate::fromQDateTime(c.when);
    EXPECT_NEAR(date.julianDate(), c.julian, 1e-9) << c.when.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(date.toQDateTime(), c.when);
    OdTimeStamp stamp;
    stamp.setJulianFraction(date.julianDate());
    EXPECT_EQ(stamp.toQDateTime(Qt::UTC), c.when);
  }
}
