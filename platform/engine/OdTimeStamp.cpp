/*
 * Converts a stamp, held as a day number and a millisecond count, to and from calendar dates,
 * clock times, fractional Julian dates and Qt date-times. Reading the clock and shifting between
 * local and universal time both go through fromQDateTime. A stamp does not record which of the two
 * times it holds, so the caller must pick the matching shift.
 */
#include "OdTimeStamp.h"
#include <QTimeZone>
#include <cmath>

namespace {
constexpr OdInt64 kMsPerDay = 86400000;
}

OdTimeStamp::OdTimeStamp(InitialValue init)
{
  if (init == kInitLocalTime)
    getLocalTime();
  else if (init == kInitUniversalTime)
    getUniversalTime();
}

void OdTimeStamp::getDate(short& month, short& day, short& year) const
{
  const QDate d = QDate::fromJulianDay(m_julianDay);
  month = short(d.month());
  day = short(d.day());
  year = short(d.year());
}

void OdTimeStamp::setDate(short month, short day, short year)
{
  const QDate d(year, month, day);
  // An invalid date such as 30 February gives day 0; the time of day stays as it was.
  m_julianDay = d.isValid() ? OdUInt32(d.toJulianDay()) : 0;
}

short OdTimeStamp::month() const { return short(QDate::fromJulianDay(m_julianDay).month()); }
short OdTimeStamp::day() const { return short(QDate::fromJulianDay(m_julianDay).day()); }
short OdTimeStamp::year() const { return short(QDate::fromJulianDay(m_julianDay).year()); }

void OdTimeStamp::getTime(short& h, short& m, short& s, short& ms) const
{
  h = hour();
  m = minute();
  s = second();
  ms = millisecond();
}

void OdTimeStamp::setTime(short h, short m, short s, short ms)
{
  setMsecsPastMidnight(OdUInt32(((h * 60 + m) * 60 + s) * 1000 + ms));
}

void OdTimeStamp::setMsecsPastMidnight(OdUInt32 msecs)
{
  // Whole days carry into the day number: 90000000 ms adds one day and leaves 3600000, one
  // o'clock. Set the date before the time, since setDate overwrites a day carried here.
  m_julianDay += msecs / OdUInt32(kMsPerDay);
  m_msec = msecs % OdUInt32(kMsPerDay);
}

double OdTimeStamp::julianFraction() const
{
  return double(m_julianDay) + double(m_msec) / double(kMsPerDay);
}

void OdTimeStamp::setJulianFraction(double julianDate)
{
  // Written as a negated test so that NaN also ends up as zero.
  if (!(julianDate > 0.0)) {
    setToZero();
    return;
  }
  double days = std::floor(julianDate);
  OdInt64 ms = std::llround((julianDate - days) * double(kMsPerDay));
  // Rounding can reach a full day: 10.999999999 gives 86400000 ms, which becomes day 11 at 0 ms,
  // so m_msec stays below one day.
  if (ms >= kMsPerDay) {
    days += 1.0;
    ms -= kMsPerDay;
  }
  m_julianDay = OdUInt32(days);
  m_msec = OdUInt32(ms);
}

void OdTimeStamp::getLocalTime()
{
  *this = fromQDateTime(QDateTime::currentDateTime());
}

void OdTimeStamp::getUniversalTime()
{
  *this = fromQDateTime(QDateTime::currentDateTimeUtc());
}

void OdTimeStamp::localToUniversal()
{
  if (isZero())
    return;
  *this = fromQDateTime(toQDateTime(Qt::LocalTime).toUTC());
}

void OdTimeStamp::universalToLocal()
{
  if (isZero())
    return;
  *this = fromQDateTime(toQDateTime(Qt::UTC).toLocalTime());
}

QDateTime OdTimeStamp::toQDateTime(Qt::TimeSpec spec) const
{
  // fromQDateTime turns the invalid value back into zero, so an unset stamp survives the round
  // trip.
  if (isZero())
    return QDateTime();
  return QDateTime(QDate::fromJulianDay(m_julianDay), QTime::fromMSecsSinceStartOfDay(int(m_msec)), spec);
}

OdTimeStamp OdTimeStamp::fromQDateTime(const QDateTime& dt)
{
  if (!dt.isValid())
    return OdTimeStamp();
  return OdTimeStamp(OdUInt32(dt.date().toJulianDay()), OdUInt32(dt.time().msecsSinceStartOfDay()));
}

OdString OdTimeStamp::toString(const QString& qtFormat) const
{
  return OdString(toQDateTime(Qt::LocalTime).toString(qtFormat));
}

OdTimeStamp OdTimeStamp::operator+(const OdTimeStamp& t) const
{
  const OdInt64 total = (OdInt64(m_julianDay) + t.m_julianDay) * kMsPerDay + m_msec + t.m_msec;
  return OdTimeStamp(OdUInt32(total / kMsPerDay), OdUInt32(total % kMsPerDay));
}

OdTimeStamp OdTimeStamp::operator-(const OdTimeStamp& t) const
{
  // Signed 64-bit arithmetic lets the milliseconds borrow from the days: day 5 at 1000 ms less day
  // 4 at 2000 ms is 86399000 ms, day 0.
  OdInt64 total = (OdInt64(m_julianDay) - t.m_julianDay) * kMsPerDay + OdInt64(m_msec) - t.m_msec;
  if (total < 0)
    total = 0; // a stamp holds no negative duration
  return OdTimeStamp(OdUInt32(total / kMsPerDay), OdUInt32(total % kMsPerDay));
}
