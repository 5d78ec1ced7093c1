#include "OdDbDate.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {
// 1970-01-01 00:00: the day number of 1 January 1970 and no fraction. (Not the astronomers'
// Julian date, whose days begin at noon: a drawing's dates would read 12 hours early elsewhere.)
const double kUnixEpochJulian = 2440588.0;
}  // namespace

OdDbDate::OdDbDate(InitialValue init)
{
  if (init == kInitLocalTime)
    *this = localNow();
  else if (init == kInitUniversalTime)
    *this = universalNow();
}

OdDbDate OdDbDate::fromQDateTime(const QDateTime& dt)
{
  // Local wall-clock time is stored as if it were UTC (as drawings do for TDCREATE).
  QDateTime asUtc(dt.date(), dt.time(), QTimeZone::utc());
  return OdDbDate(kUnixEpochJulian + asUtc.toMSecsSinceEpoch() / 86400000.0);
}

OdDbDate OdDbDate::localNow() { return fromQDateTime(QDateTime::currentDateTime()); }

OdDbDate OdDbDate::universalNow() { return fromQDateTime(QDateTime::currentDateTimeUtc()); }

QDateTime OdDbDate::toQDateTime() const
{
  double ms = (m_julian - kUnixEpochJulian) * 86400000.0;
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(ms)), QTimeZone::utc());
}

OdInt32 OdDbDate::julianDay() const
{
  return static_cast<OdInt32>(std::floor(m_julian));
}

OdInt32 OdDbDate::msecsPastMidnight() const
{
  double frac = m_julian - std::floor(m_julian);
  return static_cast<OdInt32>(std::llround(frac * 86400000.0));
}
