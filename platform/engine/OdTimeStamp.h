#pragma once
// A date and time as the engine keeps it: the Julian day number and the milliseconds past
// midnight, in local or universal time as the caller chose.
#include <QDateTime>
#include "OdString.h"

class OdTimeStamp
{
public:
  enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

  OdTimeStamp() = default;
  explicit OdTimeStamp(InitialValue init);
  OdTimeStamp(OdUInt32 julianDay, OdUInt32 msecsPastMidnight) : m_julianDay(julianDay), m_msec(msecsPastMidnight) {}

  void getDate(short& month, short& day, short& year) const;
  void setDate(short month, short day, short year);
  short month() const;
  short day() const;
  short year() const;
  void getTime(short& hour, short& minute, short& second, short& millisecond) const;
  void setTime(short hour, short minute, short second, short millisecond);
  short hour() const { return short(m_msec / 3600000); }
  short minute() const { return short(m_msec / 60000 % 60); }
  short second() const { return short(m_msec / 1000 % 60); }
  short millisecond() const { return short(m_msec % 1000); }

  OdUInt32 julianDay() const { return m_julianDay; }
  void setJulianDay(OdUInt32 julianDay) { m_julianDay = julianDay; }
  OdUInt32 msecsPastMidnight() const { return m_msec; }
  void setMsecsPastMidnight(OdUInt32 msecs);
  // The Julian date as days and fraction of a day (drawings store dates this way).
  double julianFraction() const;
  void setJulianFraction(double julianDate);
  double packedValue() const { return julianFraction(); }

  void setToZero() { m_julianDay = 0; m_msec = 0; }
  bool isZero() const { return m_julianDay == 0 && m_msec == 0; }
  // Sets this stamp to the current local or universal time.
  void getLocalTime();
  void getUniversalTime();
  void localToUniversal();
  void universalToLocal();

  // The stamp as a Qt date and time in the given time spec (a zero stamp gives an invalid one).
  QDateTime toQDateTime(Qt::TimeSpec spec = Qt::LocalTime) const;
  static OdTimeStamp fromQDateTime(const QDateTime& dt);
  // "MM/DD/YYYY hh:mm:ss" style text through the strftime-like Qt format given.
  OdString toString(const QString& qtFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss")) const;

  OdTimeStamp operator+(const OdTimeStamp& t) const;
  OdTimeStamp operator-(const OdTimeStamp& t) const;
  OdTimeStamp& operator+=(const OdTimeStamp& t) { return *this = *this + t; }
  OdTimeStamp& operator-=(const OdTimeStamp& t) { return *this = *this - t; }
  bool operator==(const OdTimeStamp& t) const { return m_julianDay == t.m_julianDay && m_msec == t.m_msec; }
  bool operator!=(const OdTimeStamp& t) const { return !(*this == t); }
  bool operator<(const OdTimeStamp& t) const
  {
    return m_julianDay < t.m_julianDay || (m_julianDay == t.m_julianDay && m_msec < t.m_msec);
  }
  bool operator>(const OdTimeStamp& t) const { return t < *this; }
  bool operator<=(const OdTimeStamp& t) const { return !(t < *this); }
  bool operator>=(const OdTimeStamp& t) const { return !(*this < t); }

private:
  OdUInt32 m_julianDay = 0;
  OdUInt32 m_msec = 0;
};
