#include <gtest/gtest.h>
#include "OdTimeStamp.h"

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
