/*
 * Turns typed text into reals, integers, angles, colours and points, and turns numbers, angles and
 * points back into text, following the unit settings held in m_s. Readers build on one another: a
 * point is cut into parts that go through StringToReal and StringToAngle, and those rest on the
 * strict number scan in ParsePlain. Angles exist in two conventions, the user's (from angbase in
 * the angdir sense) and the world's, and UserToWorldAngle and WorldToUserAngle are the bridge
 * between them. The methods are const and share no state but m_s, so the same text can give
 * another value once the settings change. Text readers parse into locals and write the output only
 * on success.
 */
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"

#include "OdCmEntityColor.h"
#include <QStringList>

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The scan settles the form of the number before any conversion. Callers trim first, because a
// space anywhere makes it fail. The output is touched only on success, which lets StringToReal try
// several parsers on the same variable.
bool ParsePlain(const QString& t, double& out)
{
  if (t.isEmpty())
    return false;
  // Digits, one decimal point, an optional exponent: nothing else (no "inf", no "0x"). Every
  // typed coordinate passes here: a scan, not a regular expression.
  const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  qsizetype i = 0;
  const qsizetype n = t.size();
  if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
    ++i;
  qsizetype digits = 0;
  // A whole number of up to 15 digits is exact as a double: summed here, it needs no parser.
  qint64 whole = 0;
  for (; i < n && digit(t.at(i)); ++i) {
    // Longer numbers are left to the parser below: summing them would overflow.
    if (digits < 15)
      whole = whole * 10 + (t.at(i).unicode() - u'0');
    ++digits;
  }
  if (i == n && digits > 0 && digits <= 15) {
    out = t.at(0) == QLatin1Char('-') ? -double(whole) : double(whole);
    return true;
  }
  if (i < n && t.at(i) == QLatin1Char('.')) {
    ++i;
    for (; i < n && digit(t.at(i)); ++i)
      ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." or a
  // lone sign does not.
  if (digits == 0)
    return false;
  if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
    ++i;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
      ++i;
    const qsizetype exponentStart = i;
    for (; i < n && digit(t.at(i)); ++i) {
    }
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (i == exponentStart)
      return false;
  }
  if (i != n)
    return false;
  bool ok = false;
  const double v = t.toDouble(&ok);
  // A well-formed text can still be too large for a double, such as "1e999"; it is refused rather
  // than passed on as infinity.
  if (!ok || !std::isfinite(v))
    return false;
  out = v;
  return true;
}

// "1/2", "3-1/2" or "3 1/2" (whole part and fraction of the same sign).
bool ParseFraction(const QString& t, double& out)
{
  // No fraction without its bar: most answers (an Enter, a word) need no expression run.
  if (!t.contains(QLatin1Char('/')))
    return false;
  static const QRegularExpression re(QStringLiteral("^([+-]?)(?:(\\d+)[- ])?(\\d+)/(\\d+)$"));
  const auto m = re.match(t);
  if (!m.hasMatch())
    return false;
  const double den = m.captured(4).toDouble();
  if (den == 0.0)
    return false;
  // For "3-1/2" the groups are 3, 1 and 2, giving 3 + 1/2 = 3.5. Without a whole part group 2 is
  // empty and converts to 0. The sign is applied to the finished sum, so "-3-1/2" is -3.5 and not
  // -2.5.
  double v = m.captured(2).toDouble() + m.captured(3).toDouble() / den;
  if (m.captured(1) == QLatin1String("-"))
    v = -v;
  out = v;
  return true;
}

// Brings an angle into the range from 0 up to, but not including, 2*pi. std::fmod keeps the sign
// of its argument, hence the added turn for negatives. A tiny negative plus 2*pi can round to
// exactly 2*pi, which the last test folds back to 0.
double NormalizeAngle(double a)
{
  a = std::fmod(a, 2.0 * kPi);
  if (a < 0.0)
    a += 2.0 * kPi;
  if (a >= 2.0 * kPi)
    a = 0.0;
  return a;
}

QString Fixed(double v, int prec)
{
  // Anything smaller than half of the last shown digit would print as zero but keep its minus
  // sign. With prec 4 the limit is 0.00005, so -0.00004 becomes "0.0000".
  if (std::fabs(v) < 0.5 * std::pow(10.0, -prec))
    v = 0.0;  // no "-0.0000"
  return QString::number(v, 'f', prec);
}

// "3 1/2" with the denominator 2^prec, reduced; "0" for nothing.
QString FractionText(double v, int prec)
{
  // Here the precision is a power of two: prec 4 means sixteenths. For 3.5 that is 56 units, split
  // into whole 3 and 8/16, which the loop halves to 1/2, giving "3 1/2". Rounding to whole units
  // first lets 2.999 carry to "3" instead of showing 16/16.
  const long long den = 1LL << std::clamp(prec, 0, 8);
  const bool neg = v < 0.0;
  long long units = std::llround(std::fabs(v) * double(den));
  long long whole = units / den;
  long long num = units % den;
  long long d = den;
  while (num != 0 && num % 2 == 0) {
    num /= 2;
    d /= 2;
  }
  QString s;
  if (whole != 0 || num == 0)
    s = QString::number(whole);
  if (num != 0) {
    if (!s.isEmpty())
      s += QLatin1Char(' ');
    s += QStringLiteral("%1/%2").arg(num).arg(d);
  }
  // The sign is added only if something is left after rounding, so -0.01 in sixteenths gives "0".
  if (neg && (whole != 0 || num != 0))
    s.prepend(QLatin1Char('-'));
  return s;
}

}  // namespace

// Gives inches: "2'-6 1/2\"" is read as feet 2 and inches "6 1/2", so 2 * 12 + 6.5 = 30.5. The
// pattern only finds the parts; its [0-9.]+ would let "1.2.3" through, and ParsePlain and
// ParseFraction then refuse it.
bool CFxUnitsFormatter::ParseFeetInches(const QString& text, double& out) const
{
  // feet' [-] inches" | feet' | inches"
  static const QRegularExpression re(
      QStringLiteral("^([+-]?)(?:([0-9.]+)')?-?(?:([0-9.]+(?:[- ]\\d+/\\d+)?|\\d+/\\d+)\"?)?$"));
  const auto m = re.match(text);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
    return false;
  // The pattern treats both marks as optional, so a text with neither could match. Requiring one
  // keeps unmarked text from being taken as inches here.
  if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
    return false;
  double feet = 0.0, inches = 0.0;
  if (!m.captured(2).isEmpty() && !ParsePlain(m.captured(2), feet))
    return false;
  if (!m.captured(3).isEmpty() && !ParsePlain(m.captured(3), inches) && !ParseFraction(m.captured(3), inches))
    return false;
  double v = feet * 12.0 + inches;
  if (m.captured(1) == QLatin1String("-"))
    v = -v;
  out = v;
  return true;
}

// The readers are tried from the plainest to the most special and stop at the first that accepts
// the text. Feet and inches come in when the caller asks for them or when lunits is 3 or 4.
int CFxUnitsFormatter::StringToReal(const QString& text, double& out, bool feetAndInches) const
{
  const QString t = text.trimmed();
  double v = 0.0;
  if (ParsePlain(t, v) || ParseFraction(t, v)
      || ((feetAndInches || m_s.lunits == 3 || m_s.lunits == 4) && ParseFeetInches(t, v))) {
    out = v;
    return 5100;
  }
  return -5001;
}

int CFxUnitsFormatter::ReadDouble(const QString& text, double& out) const
{
  double v = 0.0;
  if (!ParsePlain(text.trimmed(), v))
    return -5001;
  out = v;
  return 5100;
}

int CFxUnitsFormatter::StringToInt(const QString& text, int& out) const
{
  static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
  const QString t = text.trimmed();
  // The pattern decides the form, so toInt is left to decide only the range: 2147483648 matches
  // but does not fit.
  if (!re.match(t).hasMatch())
    return -5001;
  bool ok = false;
  const int v = t.toInt(&ok);
  if (!ok)
    return -5001;  // beyond 32 bits
  out = v;
  return 5100;
}

int CFxUnitsFormatter::StringToAngle(const QString& text, double& out) const
{
  // Upper case throughout means the patterns and suffix tests below need only one case; an
  // exponent "e" becomes "E", which ParsePlain also takes.
  QString t = text.trimmed().toUpper();
  if (t.isEmpty())
    return -5001;
  // Surveyor's bearing: N|S angle E|W, or a bare N, S, E or W.
  static const QRegularExpression surveyor(QStringLiteral("^([NS])\\s*(.+?)\\s*([EW])$"));
  if (t == QLatin1String("N") || t == QLatin1String("S") || t == QLatin1String("E") || t == QLatin1String("W")) {
    // A bare letter is a fixed world direction, so it is converted to the user's convention before
    // it is returned, like every other result of this method.
    const double world = t == QLatin1String("E") ? 0.0 : t == QLatin1String("N") ? kPi / 2 : t == QLatin1String("W") ? kPi : 1.5 * kPi;
    out = WorldToUserAngle(world);
    return 5100;
  }
  if (const auto m = surveyor.match(t); m.hasMatch()) {
    // The angle between the letters is read by a second formatter whose aunits is 0, so a bare
    // number there means degrees whatever the drawing uses. It must lie within a quarter turn; the
    // small tolerance keeps 90 degrees from failing on rounding.
    CFxUnitsSettings deg = m_s;
    deg.aunits = 0;
    double a = 0.0;
    if (CFxUnitsFormatter(deg).StringToAngle(m.captured(2), a) != 5100 || a < 0.0 || a > kPi / 2 + 1e-12)
      return -5001;
    // Degrees are read in the default convention (ANGBASE 0, counter-clockwise).
    const bool north = m.captured(1) == QLatin1String("N"), east = m.captured(3) == QLatin1String("E");
    // The angle is measured from north or south towards east or west. "N30E" is 90 - 30 = 60
    // degrees in the world, and "S30E" is 270 + 30 = 300.
    const double world = north ? (east ? kPi / 2 - a : kPi / 2 + a) : (east ? 1.5 * kPi + a : 1.5 * kPi - a);
    out = WorldToUserAngle(NormalizeAngle(world));
    return 5100;
  }
  // Degrees, minutes, seconds.
  // 45d, 45d30', 45d30'15", 45d30'15 (the closing mark left out) and 45d30 (minutes alone).
  static const QRegularExpression dms(
      QStringLiteral("^([+-]?)(\\d*\\.?\\d*)D(?:(\\d*\\.?\\d*)'(?:(\\d*\\.?\\d*)\"?)?|(\\d*\\.?\\d*))?$"));
  if (const auto m = dms.match(t); m.hasMatch() && !m.captured(2).isEmpty()) {
    double d = 0.0, mi = 0.0, s = 0.0;
    // Minutes land in group 3 when followed by their mark and in group 5 when not, as in "45d30".
    const QString minutes = m.captured(3).isEmpty() ? m.captured(5) : m.captured(3);
    if (!ParsePlain(m.captured(2), d) || (!minutes.isEmpty() && !ParsePlain(minutes, mi))
        || (!m.captured(4).isEmpty() && !ParsePlain(m.captured(4), s)))
      return -5001;
    // The parts are added unsigned and the sign comes last, so "-45d30'" is -45.5 degrees; a sign
    // on the degrees alone would give -44.5.
    double v = (d + mi / 60.0 + s / 3600.0) * kPi / 180.0;
    out = m.captured(1) == QLatin1String("-") ? -v : v;
    return 5100;
  }
  double v = 0.0;
  if (t.endsWith(QLatin1Char('G'))) {
    if (!ParsePlain(t.chopped(1), v))
      return -5001;
    out = v * kPi / 200.0;
    return 5100;
  }
  if (t.endsWith(QLatin1Char('R'))) {
    if (!ParsePlain(t.chopped(1), v))
      return -5001;
    out = v;
    return 5100;
  }
  if (!ParsePlain(t, v))
    return -5001;
  // Only a number without a suffix gets here. Grads and radians have their own cases; the other
  // settings, including 1 and 4, take it as degrees.
  switch (m_s.aunits) {
    case 2: out = v * kPi / 200.0; break;
    case 3: out = v; break;
    default: out = v * kPi / 180.0; break;
  }
  return 5100;
}

int CFxUnitsFormatter::StringToOrient(const QString& text, double& out) const
{
  double user = 0.0;
  if (StringToAngle(text, user) != 5100)
    return -5001;
  // With angbase pi/2 and angdir 1, a typed 90 degrees becomes pi/2 - pi/2 = 0, the world's +X.
  out = UserToWorldAngle(user);
  return 5100;
}

// Words are tried first, then three comma-separated parts, then a single index. A text with any
// other number of commas falls through to the index, where toInt refuses it.
int CFxUnitsFormatter::StringToColor(const QString& text, OdCmColor& out) const
{
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
    out = OdCmColor(OdCmEntityColor::kByLayer);
    return 5100;
  }
  if (t.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
    out = OdCmColor(OdCmEntityColor::kByBlock);
    return 5100;
  }
  static const char* const kNames[] = { "red", "yellow", "green", "cyan", "blue", "magenta", "white" };
  for (int i = 0; i < 7; ++i)
    if (t.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) {
      OdCmColor c;
      // The order of kNames carries the meaning: position plus one is the colour index, from red
      // as 1 to white as 7.
      c.setColorIndex(OdInt16(i + 1));
      out = c;
      return 5100;
    }
  const QStringList parts = t.split(QLatin1Char(','));
  if (parts.size() == 3) {
    int rgb[3] = { 0, 0, 0 };
    for (int i = 0; i < 3; ++i) {
      bool ok = false;
      rgb[i] = parts[i].trimmed().toInt(&ok);
      // The range is checked before the narrowing to OdUInt8, where 300 would wrap to 44.
      if (!ok || rgb[i] < 0 || rgb[i] > 255)
        return -5001;
    }
    OdCmColor c;
    c.setRGB(OdUInt8(rgb[0]), OdUInt8(rgb[1]), OdUInt8(rgb[2]));
    out = c;
    return 5100;
  }
  bool ok = false;
  const int index = t.toInt(&ok);
  if (!ok || index < 0 || index > 256)
    return -5001;
  OdCmColor c;
  c.setColorIndex(OdInt16(index));
  out = c;
  return 5100;
}

// Inverse of WorldToUserAngle up to whole turns. Both results are normalized, so a negative angle
// comes back as its positive equivalent.
double CFxUnitsFormatter::UserToWorldAngle(double a) const
{
  return NormalizeAngle(m_s.angbase + (m_s.angdir == 1 ? -a : a));
}

double CFxUnitsFormatter::WorldToUserAngle(double w) const
{
  const double d = w - m_s.angbase;
  return NormalizeAngle(m_s.angdir == 1 ? -d : d);
}

namespace {
// The unit axes of a coordinate system; false when the axes make none.
bool UcsAxes(const CFxUnitsSettings& s, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z)
{
  if (s.ucsXAxis.isZeroLength() || s.ucsYAxis.isZeroLength())
    return false;
  x = s.ucsXAxis.normal();
  y = s.ucsYAxis.normal();
  z = x.crossProduct(y);
  if (z.isZeroLength())
    return false;
  z = z.normal();
  return true;
}
} // namespace

int CFxUnitsFormatter::StringToPoint(const QString& text, const OdGePoint3d* base,
                                     const OdGePoint3d& lastPoint, OdGePoint3d& out) const
{
  // Read in place: every typed point comes here, and no part of its text is copied.
  QStringView t = QStringView(text).trimmed();
  if (t.isEmpty())
    return -5001;
  // The reference is copied before anything is written, so the result may go into the same
  // variable as the base or the last point.
  const OdGePoint3d ref = base ? *base : lastPoint;
  bool relative = false;
  bool world = false;
  // The prefixes exclude one another: after the world marker an "@" is not recognised, so such a
  // point is always absolute and in world axes.
  if (t.startsWith(CFxUserCoordinates::kWorldPointMarker)) {
    world = true;
    t = t.mid(1);
  } else if (t.startsWith(QLatin1Char('@'))) {
    relative = true;
    t = t.mid(1).trimmed();
    if (t.isEmpty()) {
      out = ref;
      return 5100;
    }
  } else if (t.startsWith(QLatin1Char('#'))) {
    t = t.mid(1).trimmed();
  }
  // A part of the text as the number readers take it (they keep no copy of it).
  const auto part = [&t](qsizetype from, qsizetype length) { return QString::fromRawData(t.data() + from, length); };
  // What is typed is in the user's coordinate system: absolute coordinates from its origin,
  // offsets and directions along its axes (the world's when the axes make no system).
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  OdGePoint3d origin = OdGePoint3d::kOrigin;
  // UcsAxes can fill x and y before it finds them parallel, so the other branch has to set all
  // three axes again and not rely on their initial values.
  if (!world && UcsAxes(m_s, x, y, z))
    origin = m_s.ucsOrigin;
  else
    x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  // Only the origin changes for relative input; the axes stay. With the user's X along world Y and
  // a reference of (10,0,0), "@5,0" gives (10,5,0).
  if (relative)
    origin = ref;
  const qsizetype lt = t.indexOf(QLatin1Char('<'));
  if (lt >= 0) {
    double dist = 0.0, angle = 0.0;
    if (StringToReal(part(0, lt), dist) != 5100 || StringToAngle(part(lt + 1, t.size() - lt - 1), angle) != 5100)
      return -5001;
    // The typed angle goes through angbase and angdir and is then laid out from the x axis chosen
    // above. With both at 0, "@10<90" moves 10 along y. The z of the origin is kept.
    const double w = UserToWorldAngle(angle);
    out = origin + x * (dist * std::cos(w)) + y * (dist * std::sin(w));
    return 5100;
  }
  // Two or three coordinates, read where they stand in the text.
  qsizetype ends[3];
  int count = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t.at(i) != QLatin1Char(','))
      continue;
    // At most two commas are recorded, which leaves the last slot of ends for the end of the text.
    // For "1,2,3" ends becomes 1, 3, 5.
    if (count == 2)
      return -5001;
    ends[count++] = i;
  }
  if (count == 0)
    return -5001;
  ends[count++] = t.size();
  // With two coordinates the third stays 0, so the point keeps the origin's height along z, which
  // for "@" is that of the reference. An empty part, as in "1,,2", is refused by StringToReal.
  double c[3] = { 0.0, 0.0, 0.0 };
  qsizetype from = 0;
  for (int i = 0; i < count; ++i) {
    if (StringToReal(part(from, ends[i] - from), c[i]) != 5100)
      return -5001;
    from = ends[i] + 1;
  }
  out = origin + x * c[0] + y * c[1] + z * c[2];
  return 5100;
}

int CFxUnitsFormatter::RealToString(QString& out, double value, int lunits, int luprec) const
{
  if (!std::isfinite(value))
    return -5001;
  // Only a negative argument means the drawing's setting. A unit outside 1 to 5 ends in the
  // default case and is refused, while a precision is clamped to 0..8.
  const int units = lunits < 0 ? m_s.lunits : lunits;
  const int prec = std::clamp(luprec < 0 ? m_s.luprec : luprec, 0, 8);
  // Beyond 10^15 a double has no digits left for fractions, and written out in full a value
  // such as 1e300 would take hundreds of digits (and overflow the whole feet or fraction
  // units counted below): such values are written in the scientific form in every unit, which
  // every unit reads back.
  constexpr double kLargestWrittenOut = 1e15;
  if (units >= 1 && units <= 5 && std::fabs(value) >= kLargestWrittenOut) {
    out = QString::number(value, 'E', prec);
    return 5100;
  }
  switch (units) {
    case 1: {
      QString s = QString::number(value, 'E', prec);
      out = s;
      return 5100;
    }
    case 2:
      out = Fixed(value, prec);
      return 5100;
    case 3:
    case 4: {
      const bool neg = value < 0.0;
      const double a = std::fabs(value);
      long long feet = (long long)(a / 12.0);
      double inches = a - double(feet) * 12.0;
      QString in = units == 3 ? Fixed(inches, prec) : FractionText(inches, prec);
      // Rounding can lift the inches to a full foot. 23.99999 with prec 4 splits into 1 foot and
      // "12.0000"; the carry turns that into 2'-0.0000" instead of 1'-12.0000". The test is on the
      // rounded text because the number itself is still below 12.
      if ((units == 3 && in.toDouble() >= 12.0) || (units == 4 && in == QLatin1String("12"))) {
        ++feet;
        in = units == 3 ? Fixed(0.0, prec) : QStringLiteral("0");
      }
      // The feet part is left out when zero, so 6 in engineering units is 6.0000". The text has
      // the form ParseFeetInches reads.
      out = (neg ? QStringLiteral("-") : QString()) + (feet ? QStringLiteral("%1'-").arg(feet) : QString())
            + in + QLatin1Char('"');
      return 5100;
    }
    case 5:
      out = FractionText(value, prec);
      return 5100;
    default:
      return -5001;
  }
}

int CFxUnitsFormatter::IntToString(QString& out, int value) const
{
  out = QString::number(value);
  return 5100;
}

int CFxUnitsFormatter::AngleToString(QString& out, double angle, int aunits, int auprec) const
{
  if (!std::isfinite(angle))
    return -5001;
  const int units = aunits < 0 ? m_s.aunits : aunits;
  const int prec = std::clamp(auprec < 0 ? m_s.auprec : auprec, 0, 8);
  const double deg = angle * 180.0 / kPi;
  switch (units) {
    case 0:
      out = Fixed(deg, prec);
      return 5100;
    case 1: {
      const bool neg = deg < 0.0;
      double a = std::fabs(deg);
      // Rounded to the shown precision first, so 59.9999' never shows as 60'.
      const double step = prec == 0 ? 1.0 : prec <= 2 ? 1.0 / 60.0 : 1.0 / 3600.0;
      a = std::round(a / step) * step;
      // A product such as 1800 * (1/60) may land just below 30, and the cast truncates. The small
      // addition stops a whole degree from becoming 29; the minutes below need the same.
      const long long d = (long long)(a + 1e-9);
      const double rest = (a - double(d)) * 60.0;
      QString s = QStringLiteral("%1d").arg(d);
      if (prec > 0) {
        const long long m = (long long)(rest + 1e-9);
        s += QStringLiteral("%1'").arg(m);
        if (prec > 2)
          s += Fixed((rest - double(m)) * 60.0, prec > 4 ? prec - 4 : 0) + QLatin1Char('"');
      }
      out = neg ? QLatin1Char('-') + s : s;
      return 5100;
    }
    case 2:
      out = Fixed(angle * 200.0 / kPi, prec) + QLatin1Char('g');
      return 5100;
    case 3:
      out = Fixed(angle, prec) + QLatin1Char('r');
      return 5100;
    case 4: {
      // Bearing from north or south towards east or west.
      const double w = UserToWorldAngle(angle) * 180.0 / kPi;
      QString ns, ew;
      double b = 0.0;
      if (w <= 90.0) { ns = QStringLiteral("N"); ew = QStringLiteral("E"); b = 90.0 - w; }
      else if (w <= 180.0) { ns = QStringLiteral("N"); ew = QStringLiteral("W"); b = w - 90.0; }
      else if (w <= 270.0) { ns = QStringLiteral("S"); ew = QStringLiteral("W"); b = 270.0 - w; }
      else { ns = QStringLiteral("S"); ew = QStringLiteral("E"); b = w - 270.0; }
      // A bearing on an axis is written as its letter alone, a form StringToAngle reads back:
      // world 0 gives b = 90 and "E", world 270 gives b = 0 and "S".
      if (std::fabs(b - 90.0) < 1e-9)
        out = ew;
      else if (std::fabs(b) < 1e-9)
        out = ns;
      else
        out = QStringLiteral("%1 %2d %3").arg(ns, Fixed(b, prec), ew);
      return 5100;
    }
    default:
      return -5001;
  }
}

int CFxUnitsFormatter::OrientToString(QString& out, double direction, int aunits, int auprec) const
{
  if (!std::isfinite(direction))
    return -5001;
  // The conversion also normalizes, so with angbase and angdir at 0 a direction of -pi/2 is
  // written as 270 degrees.
  return AngleToString(out, WorldToUserAngle(direction), aunits, auprec);
}

// Coordinates are written as given, in the drawing's lunits and luprec, without a move into the
// user's coordinate system. The default comma is the separator StringToPoint splits at; another
// one is not read back by it.
int CFxUnitsFormatter::PointToString(QString& out, const OdGePoint3d& p, QChar separator) const
{
  QString x, y, z;
  if (RealToString(x, p.x) != 5100 || RealToString(y, p.y) != 5100 || RealToString(z, p.z) != 5100)
    return -5001;
  out = x + separator + y + separator + z;
  return 5100;
}

int CFxUnitsFormatter::PointToString(QString& out, const OdGePoint2d& p, QChar separator) const
{
  QString x, y;
  if (RealToString(x, p.x) != 5100 || RealToString(y, p.y) != 5100)
    return -5001;
  out = x + separator + y;
  return 5100;
}


// Each coordinate is the offset from the origin projected on one axis. With origin (10,0,0), x
// along world Y and y along world -X, the world point (10,5,0) becomes (5,0,0). Unlike the text
// readers, this one writes its output on failure too.
int CFxUnitsFormatter::PointToUCS(const OdGePoint3d& world, OdGePoint3d& out) const
{
  OdGeVector3d x, y, z;
  if (!UcsAxes(m_s, x, y, z)) {
    out = world;
    return -5001;
  }
  const OdGeVector3d d = world - m_s.ucsOrigin;
  out = OdGePoint3d(d.dotProduct(x), d.dotProduct(y), d.dotProduct(z));
  return 5100;
}

int CFxUnitsFormatter::PointFromUCS(const OdGePoint3d& ucs, OdGePoint3d& out) const
{
  OdGeVector3d x, y, z;
  if (!UcsAxes(m_s, x, y, z)) {
    out = ucs;
    return -5001;
  }
  // Walks from the origin along each axis: with the same system, (5,0,0) leads back to (10,5,0).
  out = m_s.ucsOrigin + x * ucs.x + y * ucs.y + z * ucs.z;
  return 5100;
}

