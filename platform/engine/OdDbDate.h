#pragma once
// A date and time, or a span of time, as drawings keep them: days as a real number. Dates
// are the Julian day number of their calendar day and the fraction of the day past midnight
// (2451545.0 is 1 January 2000, 00:00), as DXF files hold them; spans (TDINDWG, TDUSRTIMER)
// count days from zero.
#include "OdTypes.h"

class QDateTime;

class OdDbDate
{
public:
  enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

  OdDbDate() = default;
  explicit OdDbDate(double julian) : m_julian(julian) {}
  explicit OdDbDate(InitialValue init);

  static OdDbDate localNow();
  static OdDbDate universalNow();
  static OdDbDate fromQDateTime(const QDateTime& dt);
  QDateTime toQDateTime() const;   // a date in UTC

  double julianDate() const { return m_julian; }
  void setJulianDate(double julian) { m_julian = julian; }
  OdInt32 julianDay() const;
  OdInt32 msecsPastMidnight() const;
  void setJulianDay(OdInt32 day, OdInt32 msecs) { m_julian = day + msecs / 86400000.0; }
  void setToZero() { m_julian = 0.0; }
  bool isZero() const { return m_julian == 0.0; }
  // The span as milliseconds (TDINDWG and the like).
  OdInt64 milliseconds() const { return static_cast<OdInt64>(m_julian * 86400000.0 + (m_julian >= 0 ? 0.5 : -0.5)); }

  OdDbDate& operator+=(const OdDbDate& d) { m_julian += d.m_julian; return *this; }
  OdDbDate& operator-=(const OdDbDate& d) { m_julian -= d.m_julian; return *this; }
  friend OdDbDate operator+(OdDbDate a, const OdDbDate& b) { return a += b; }
  friend OdDbDate operator-(OdDbDate a, const OdDbDate& b) { return a -= b; }
  friend bool operator==(const OdDbDate& a, const OdDbDate& b) { return a.m_julian == b.m_julian; }
  friend bool operator!=(const OdDbDate& a, const OdDbDate& b) { return a.m_julian != b.m_julian; }
  friend bool operator<(const OdDbDate& a, const OdDbDate& b) { return a.m_julian < b.m_julian; }
  friend bool operator>(const OdDbDate& a, const OdDbDate& b) { return a.m_julian > b.m_julian; }

private:
  double m_julian = 0.0;
};
