#include "CFxTypedPoint.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <limits>

#include "OdDbDatabase.h"
#include "OdError.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxTypedPoint", text);
}

void setError(QString* error, const QString& message)
{
  if (error)
    *error = message;
}

bool parseReal(QStringView text, double& value)
{
  const QStringView t = text.trimmed();
  if (t.isEmpty())
    return false;
  // Only the forms a drafter types: sign, digits, decimal point, exponent. No "nan", "inf",
  // hexadecimal or group separators.
  for (QChar c : t)
    if (!(c.isDigit() || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E'))
      return false;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

// Degrees, minutes and seconds: 45d, 45d30', 45d30'15", 45d30'15.5" (also without the
// closing quote). The sign applies to the whole value.
bool parseDms(QStringView t, double& degrees)
{
  bool negative = false;
  if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
    negative = t.front() == u'-';
    t = t.mid(1);
  }
  const qsizetype d = t.indexOf(u'd', 0, Qt::CaseInsensitive);
  if (d <= 0)
    return false;
  double deg = 0, min = 0, sec = 0;
  if (!parseReal(t.left(d), deg) || deg < 0)
    return false;
  QStringView rest = t.mid(d + 1);
  if (!rest.isEmpty()) {
    const qsizetype m = rest.indexOf(u'\'');
    if (m < 0) {
      // Minutes without their mark: 45d30
      if (!parseReal(rest, min) || min < 0)
        return false;
      rest = QStringView();
    } else {
      if (!parseReal(rest.left(m), min) || min < 0)
        return false;
      rest = rest.mid(m + 1);
    }
  }
  if (!rest.isEmpty()) {
    if (rest.back() == u'"')
      rest.chop(1);
    if (!parseReal(rest, sec) || sec < 0)
      return false;
  }
  degrees = deg + min / 60.0 + sec / 3600.0;
  if (negative)
    degrees = -degrees;
  return true;
}

// A single angle value in radians (an amount, no base direction): a suffix names its unit,
// otherwise the drawing's units do.
bool parseAngleValue(QStringView t, int aunits, double& radians)
{
  t = t.trimmed();
  if (t.isEmpty())
    return false;
  const QChar last = t.back().toLower();
  double v = 0;
  if (last == u'r' || last == u'g') {
    if (!parseReal(t.first(t.size() - 1), v))
      return false;
    radians = last == u'r' ? v : v * kPi / 200.0;
    return true;
  }
  if (t.contains(u'd', Qt::CaseInsensitive) || t.contains(u'\'') || t.contains(u'"')) {
    if (!parseDms(t, v))
      return false;
    radians = v * kPi / 180.0;
    return true;
  }
  if (!parseReal(t, v))
    return false;
  switch (aunits) {
  case 2:
    radians = v * kPi / 200.0;
    break;
  case 3:
    radians = v;
    break;
  default: // 0, 1 and 4 take a bare number as decimal degrees
    radians = v * kPi / 180.0;
    break;
  }
  return true;
}

// A surveyor's bearing: N, S, E, W alone, or N<angle>E and the like (the angle from north or
// south towards east or west). The result is the direction from the X axis, counter-clockwise.
bool parseBearing(QStringView t, double& direction)
{
  t = t.trimmed();
  if (t.size() == 1) {
    switch (t.front().toUpper().unicode()) {
    case u'E': direction = 0; return true;
    case u'N': direction = kPi / 2; return true;
    case u'W': direction = kPi; return true;
    case u'S': direction = 3 * kPi / 2; return true;
    default: return false;
    }
  }
  if (t.size() < 3)
    return false;
  const QChar ns = t.front().toUpper(), ew = t.back().toUpper();
  if ((ns != u'N' && ns != u'S') || (ew != u'E' && ew != u'W'))
    return false;
  double a = 0;
  if (!parseAngleValue(t.mid(1, t.size() - 2), 1, a) || a < 0 || a > kPi / 2)
    return false;
  const double north = kPi / 2;
  if (ns == u'N')
    direction = ew == u'E' ? north - a : north + a;
  else
    direction = ew == u'E' ? -north + a : -north - a;
  return true;
}
} // namespace

CFxTypedPoint::AngleUnits CFxTypedPoint::AngleUnitsOf(const OdDbDatabase* database)
{
  AngleUnits units;
  if (!database)
    return units;
  units.aunits = database->getAUNITS();
  units.angbase = database->getANGBASE();
  units.clockwise = database->getANGDIR() == 1;
  if (!std::isfinite(units.angbase))
    units.angbase = 0;
  return units;
}

bool CFxTypedPoint::ParseReal(const QString& text, double& value)
{
  return parseReal(text, value);
}

bool CFxTypedPoint::ParseInteger(const QString& text, int& value)
{
  bool ok = false;
  const qlonglong v = QLocale::c().toLongLong(text.trimmed(), &ok);
  if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  value = int(v);
  return true;
}

bool CFxTypedPoint::ParseAngleAmount(const QString& text, const AngleUnits& units, double& radians, QString* error)
{
  if (parseAngleValue(text, units.aunits, radians))
    return true;
  setError(error, tr("Invalid angle: %1").arg(text));
  return false;
}

bool CFxTypedPoint::ParseAngle(const QString& text, const AngleUnits& units, double& radians, QString* error)
{
  // A bearing is a direction of its own: north is north whatever ANGBASE says.
  if (units.aunits == 4 && parseBearing(text, radians))
    return true;
  double amount = 0;
  if (!parseAngleValue(text, units.aunits, amount)) {
    setError(error, tr("Invalid angle: %1").arg(text));
    return false;
  }
  radians = units.angbase + (units.clockwise ? -amount : amount);
  return true;
}

bool CFxTypedPoint::ParsePoint(const QString& input, const OdGePoint3d& lastPoint, const AngleUnits& units,
                               OdGePoint3d& point, QString* error)
{
  QStringView t = QStringView(input).trimmed();
  if (t.isEmpty()) {
    setError(error, tr("A point is needed."));
    return false;
  }
  const bool relative = t.front() == u'@';
  if (relative)
    t = t.mid(1).trimmed();
  const OdGePoint3d base = relative ? lastPoint : OdGePoint3d(0, 0, 0);
  if (relative && t.isEmpty()) {
    point = lastPoint;
    return true;
  }

  const qsizetype lt = t.indexOf(u'<');
  if (lt >= 0) {
    double distance = 0, direction = 0;
    if (!parseReal(t.left(lt), distance)) {
      setError(error, tr("Invalid distance in point: %1").arg(input));
      return false;
    }
    if (!ParseAngle(t.mid(lt + 1).toString(), units, direction)) {
      setError(error, tr("Invalid angle in point: %1").arg(input));
      return false;
    }
    point = OdGePoint3d(base.x + distance * std::cos(direction), base.y + distance * std::sin(direction), base.z);
    return true;
  }

  const QList<QStringView> parts = t.split(u',');
  if (parts.size() < 2 || parts.size() > 3) {
    setError(error, tr("Invalid point: %1").arg(input));
    return false;
  }
  double c[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i)
    if (!parseReal(parts[i], c[i])) {
      setError(error, tr("Invalid point: %1").arg(input));
      return false;
    }
  point = OdGePoint3d(base.x + c[0], base.y + c[1], relative ? base.z + c[2] : c[2]);
  return true;
}
