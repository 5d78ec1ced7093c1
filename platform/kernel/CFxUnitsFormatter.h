#pragma once
// CFxUnitsFormatter: reads and writes reals, integers, angles and points in a drawing's units.
// The drawing's unit variables are copied in at construction: LUNITS (1 scientific, 2 decimal,
// 3 engineering, 4 architectural, 5 fractional), LUPREC, AUNITS (0 degrees, 1 degrees minutes
// seconds, 2 grads, 3 radians, 4 surveyor's units), AUPREC, ANGBASE (radians) and ANGDIR
// (1 clockwise). Every operation returns 5100 on success and -5001 when the text or value is
// not acceptable; the output is then left unchanged.
#include <QString>
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdCmColor;

struct CFxUnitsSettings
{
  int lunits = 2;
  int luprec = 4;
  int aunits = 0;
  int auprec = 0;
  double angbase = 0.0;
  int angdir = 0;
  // The current coordinate system (UCSORG, UCSXDIR, UCSYDIR) in world coordinates.
  OdGePoint3d ucsOrigin;
  OdGeVector3d ucsXAxis{1.0, 0.0, 0.0};
  OdGeVector3d ucsYAxis{0.0, 1.0, 0.0};
};

class CFxUnitsFormatter
{
public:
  CFxUnitsFormatter() = default;
  explicit CFxUnitsFormatter(const CFxUnitsSettings& s) : m_s(s) {}
  const CFxUnitsSettings& Settings() const { return m_s; }
  void SetSettings(const CFxUnitsSettings& s) { m_s = s; }

  // A real: a decimal or scientific number, a fraction "1/2" or "3-1/2", and with feet and
  // inches allowed (or LUNITS 3 and 4) "2'", "2'6\"", "2'-6 1/2\"" in inches.
  int StringToReal(const QString& text, double& out, bool feetAndInches = false) const;
  // A plain number as a program reads one from a file or an add-on: a decimal or scientific
  // number with an optional sign, spaces around it allowed; no units, fractions or feet.
  int ReadDouble(const QString& text, double& out) const;
  // A 32-bit integer in base 10, with an optional sign.
  int StringToInt(const QString& text, int& out) const;
  // An angle as the user types it, in radians and in the user's convention (from ANGBASE in
  // the ANGDIR sense): a bare number is in AUNITS; the suffixes "d", "g" and "r", the form
  // 30d15'10" and surveyor's bearings ("N45d30'E", "S", "E") are read in any AUNITS.
  int StringToAngle(const QString& text, double& out) const;
  // A direction as the user types an angle, given back as the world direction (radians
  // counter-clockwise from +X): the angle read as StringToAngle does, turned by ANGBASE and
  // ANGDIR.
  int StringToOrient(const QString& text, double& out) const;
  // A colour: "ByLayer", "ByBlock" (any case), an index 1..255 (0 and 256 name ByBlock and
  // ByLayer), a colour name ("red", "yellow", "green", "cyan", "blue", "magenta", "white") or
  // a true colour "r,g,b" with each part 0..255.
  int StringToColor(const QString& text, OdCmColor& out) const;
  // A point: "x,y" or "x,y,z", "@dx,dy[,dz]" relative and "@d<a" polar from the reference
  // point, "d<a" polar from the origin, "@" alone the reference point itself, "#x,y" absolute.
  // The reference point is the base when one is given, else the last point.
  int StringToPoint(const QString& text, const OdGePoint3d* base, const OdGePoint3d& lastPoint,
                    OdGePoint3d& out) const;

  // The world direction (radians counter-clockwise from +X) of an angle in the user's
  // convention, and back.
  double UserToWorldAngle(double userAngle) const;
  double WorldToUserAngle(double worldAngle) const;

  // Texts. -1 for a units or precision argument means the drawing's own value.
  int RealToString(QString& out, double value, int lunits = -1, int luprec = -1) const;
  int IntToString(QString& out, int value) const;
  // The angle (radians, user's convention) in AUNITS.
  int AngleToString(QString& out, double angle, int aunits = -1, int auprec = -1) const;
  // The world direction (radians counter-clockwise from +X) as the user reads an angle.
  int OrientToString(QString& out, double direction, int aunits = -1, int auprec = -1) const;
  int PointToString(QString& out, const OdGePoint3d& p, QChar separator = QLatin1Char(',')) const;
  int PointToString(QString& out, const OdGePoint2d& p, QChar separator = QLatin1Char(',')) const;

  // A world point in the current coordinate system, and back. Axes that are no coordinate
  // system (zero or parallel) leave the point as it is; the answer is 5100 or -5001 then.
  int PointToUCS(const OdGePoint3d& world, OdGePoint3d& out) const;
  int PointFromUCS(const OdGePoint3d& ucs, OdGePoint3d& out) const;

private:
  bool ParseFeetInches(const QString& text, double& out) const;
  CFxUnitsSettings m_s;
};
