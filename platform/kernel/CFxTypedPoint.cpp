/*
 * Reads typed points, angles and numbers by handing the text to a CFxUnitsFormatter and turning
 * its code 5100 into true. AngleUnitsOf copies a drawing's angular settings and axes, with
 * defaults in place of values that are not finite; formatterOf builds a fresh formatter from them
 * for a read, so nothing is remembered between calls. The point and angle readers put a translated
 * message in the caller's string when they fail, if one was given.
 */
#include "CFxTypedPoint.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <limits>

#include "CFxUnitsFormatter.h"
#include "OdDbDatabase.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxTypedPoint", text);
}

void setError(QString* error, const QString& message)
{
  if (error)
    *error = message;
}

// The units formatter that reads what the drafter typed: the drawing's angular settings.
CFxUnitsFormatter formatterOf(const CFxTypedPoint::AngleUnits& units)
{
  CFxUnitsSettings settings;
  settings.aunits = units.aunits;
  settings.angbase = units.angbase;
  settings.angdir = units.clockwise ? 1 : 0;
  settings.ucsOrigin = units.ucsOrigin;
  settings.ucsXAxis = units.ucsXAxis;
  settings.ucsYAxis = units.ucsYAxis;
  return CFxUnitsFormatter(settings);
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
  // Axes that make no system leave the world's (the formatter checks them).
  const OdGePoint3d origin = database->getUCSORG();
  if (std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z))
    units.ucsOrigin = origin;
  // The two axes are taken together or not at all, since one axis of the drawing beside one
  // default axis need not be perpendicular to it.
  const OdGeVector3d x = database->getUCSXDIR(), y = database->getUCSYDIR();
  if (std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z) && std::isfinite(y.x) && std::isfinite(y.y)
      && std::isfinite(y.z)) {
    units.ucsXAxis = x;
    units.ucsYAxis = y;
  }
  return units;
}

bool CFxTypedPoint::ParseReal(const QString& text, double& value)
{
  return CFxUnitsFormatter().StringToReal(text, value) == 5100;
}

bool CFxTypedPoint::ParseInteger(const QString& text, int& value)
{
  return CFxUnitsFormatter().StringToInt(text, value) == 5100;
}

bool CFxTypedPoint::ParseAngleAmount(const QString& text, const AngleUnits& units, double& radians, QString* error)
{
  // An amount of turning: neither the base direction nor the sense counts.
  AngleUnits amount;
  // Only the unit is copied, so the base stays 0 and the sense counter-clockwise: 45 in decimal
  // degrees is pi/4 whatever the drawing's ANGBASE.
  amount.aunits = units.aunits;
  if (formatterOf(amount).StringToAngle(text, radians) == 5100)
    return true;
  setError(error, tr("Invalid angle: %1").arg(text));
  return false;
}

bool CFxTypedPoint::ParseAngle(const QString& text, const AngleUnits& units, double& radians, QString* error)
{
  const CFxUnitsFormatter formatter = formatterOf(units);
  double angle = 0;
  if (formatter.StringToAngle(text, angle) != 5100) {
    setError(error, tr("Invalid angle: %1").arg(text));
    return false;
  }
  // This conversion is what sets a direction apart from ParseAngleAmount's result. The caller's
  // value is written only here, so a failed read leaves it as it was.
  radians = formatter.UserToWorldAngle(angle);
  return true;
}

bool CFxTypedPoint::ParsePoint(const QString& input, const OdGePoint3d& lastPoint, const AngleUnits& units,
                               OdGePoint3d& point, QString* error)
{
  const CFxUnitsFormatter formatter = formatterOf(units);
  if (formatter.StringToPoint(input, nullptr, lastPoint, point) == 5100)
    return true;
  // Say which part of a polar point is wrong.
  const QString t = input.trimmed();
  // The text before "<", less a leading "@", is read again as a number just to choose the message;
  // the value is dropped. "@abc<30" tests "abc" and blames the distance, while in "@5<abc" the 5
  // reads well and the angle is blamed.
  const qsizetype lt = t.indexOf(QLatin1Char('<'));
  double value = 0;
  if (t.isEmpty())
    setError(error, tr("A point is needed."));
  else if (lt >= 0 && formatter.StringToReal(t.left(lt).remove(0, t.startsWith(QLatin1Char('@')) ? 1 : 0), value) != 5100)
    setError(error, tr("Invalid distance in point: %1").arg(input));
  else if (lt >= 0)
    setError(error, tr("Invalid angle in point: %1").arg(input));
  else
    setError(error, tr("Invalid point: %1").arg(input));
  return false;
}
