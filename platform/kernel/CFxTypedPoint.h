#pragma once
// CFxTypedPoint: points, angles and numbers as a drafter types them on the command line.
// Every prompt that takes typed input uses these readers, so that the command modules' token
// prompts and the interactive input engine read the same forms the same way:
//
//   "x,y"  "x,y,z"    absolute point (z is 0 when left out)
//   "@dx,dy[,dz]"     relative to the last point
//   "@d<angle"        polar, relative to the last point ("d<angle" is polar from the origin)
//   "@"               the last point itself
//
// Angles are typed in the drawing's angular units (AUNITS): decimal degrees (0), degrees,
// minutes and seconds such as 45d30'15" (1), grads (2), radians (3), surveyor's bearings
// such as N45d30'E (4). A suffix d, g or r names the unit of a single value whatever AUNITS
// says. The angle is measured from the direction ANGBASE, counter-clockwise unless ANGDIR is 1.
// Numbers use the point as decimal separator; NaN and infinities are refused.
//
// A typed point is in the drawing's current user coordinate system (UCSORG, UCSXDIR, UCSYDIR):
// absolute coordinates from its origin, offsets and polar directions along its axes. Points
// go in and out in world coordinates (the last point too), as every prompt works in them. A
// point a program hands over in world coordinates (CFxUserCoordinates::kWorldPointMarker
// before it) is read as it stands.
#include <QString>

#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbDatabase;

class CFxTypedPoint
{
public:
  // The settings a typed angle or point is read with: the angular units and the user
  // coordinate system (the world's by default).
  struct AngleUnits
  {
    int aunits = 0;         // AUNITS
    double angbase = 0.0;   // ANGBASE, radians
    bool clockwise = false; // ANGDIR 1
    OdGePoint3d ucsOrigin;  // UCSORG
    OdGeVector3d ucsXAxis{ 1.0, 0.0, 0.0 };  // UCSXDIR
    OdGeVector3d ucsYAxis{ 0.0, 1.0, 0.0 };  // UCSYDIR
  };

  // The settings of a drawing: its angular units and current user coordinate system (defaults
  // for a null drawing or unreadable values).
  static AngleUnits AngleUnitsOf(const OdDbDatabase* database);

  // Reads a point typed in the user coordinate system of units, relative to lastPoint (world),
  // into world coordinates; false with a message that says what is wrong when the text is no
  // point.
  static bool ParsePoint(const QString& text, const OdGePoint3d& lastPoint, const AngleUnits& units,
                         OdGePoint3d& point, QString* error = nullptr);
  // Reads an angle typed in the given units: the direction in radians, from the world X axis
  // counter-clockwise (ANGBASE and ANGDIR applied).
  static bool ParseAngle(const QString& text, const AngleUnits& units, double& radians, QString* error = nullptr);
  // Reads an angle typed in the given units as an amount of turning in radians (without the
  // base direction and the sense: the value a drafter means by "45" at a rotation prompt).
  static bool ParseAngleAmount(const QString& text, const AngleUnits& units, double& radians,
                               QString* error = nullptr);
  // Reads a finite real number.
  static bool ParseReal(const QString& text, double& value);
  // Reads a whole number within the range of int.
  static bool ParseInteger(const QString& text, int& value);
};
