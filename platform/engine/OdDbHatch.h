#pragma once
// A hatch (HATCH): boundary loops filled solid, with a gradient or with a pattern. Its fields
// are the tags of its file, kept and written back as read; the accessors read them. Loops and
// pattern lines come from the tags actually there, never from the counts the file claims.
#include "OdDbUnknownEntity.h"
#include "OdDbKeptTags.h"
#include "OdGePoint2d.h"
#include "OdGeVector2d.h"
#include "OdGeVector3d.h"

#include <cstdint>
#include <vector>

class OdDbHatch : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbHatch);
  OdDbHatch();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  // One edge of a loop, in the hatch's plane (its object coordinates).
  struct Edge
  {
    enum Kind { kPolyline = 0, kLine = 1, kArc = 2, kEllipse = 3, kSpline = 4 };
    Kind kind = kLine;
    std::vector<OdGePoint2d> points;   // polyline vertices, line ends, spline control points
    std::vector<double> bulges;        // polyline: one per vertex (0 straight)
    bool closed = false;               // polyline
    OdGePoint2d center;                // arc, ellipse
    OdGeVector2d majorAxis;            // ellipse (arc: radius along x)
    double radius = 0.0;               // arc
    double ratio = 1.0;                // ellipse: minor to major
    double start = 0.0, end = 0.0;     // radians
    bool ccw = true;
    int degree = 3;                    // spline
    std::vector<double> knots, weights;
    std::vector<OdGePoint2d> fitPoints;
  };
  struct Loop
  {
    std::uint32_t flags = 0;           // 1 external, 2 polyline, 16 outermost, ...
    std::vector<Edge> edges;
  };
  struct PatternLine
  {
    double angle = 0.0;                // radians
    OdGePoint2d base;
    OdGeVector2d offset;
    std::vector<double> dashes;        // positive dash, negative gap, 0 dot
  };

  bool isSolidFill() const;
  bool isGradient() const;
  OdString patternName() const;
  double patternAngle() const;         // radians
  double patternScale() const;         // 1 when not given or not positive
  bool isPatternDouble() const;
  // The pattern's lines as the file carries them (already at its angle and scale).
  std::vector<PatternLine> patternDefinition() const;
  OdString gradientName() const;       // LINEAR, CYLINDER, SPHERICAL, ... (as written)
  double gradientAngle() const;        // radians
  double gradientShift() const;        // 0 .. 1
  bool isGradientOneColor() const;
  // The gradient's two colours as 0xRRGGBB; false when the file gives none.
  bool gradientColors(std::uint32_t& first, std::uint32_t& second) const;
  double elevation() const;
  OdGeVector3d normal() const;
  std::vector<Loop> loops() const;
  // Moves the hatch by a vector of the world: its boundary, seed points and pattern lines in
  // its plane, its elevation along its normal.
  void translateBy(const OdGeVector3d& by);
  // Makes it a hatch of its own: not associative, its loops naming no boundary objects (a copy
  // in another drawing, where those objects are not).
  void dropBoundaryObjects();

private:
  // The loops of the kept tags; the indexes of the x tags of their points (vertices, line ends,
  // centres, spline control and fit points) go to positions when given.
  static std::vector<Loop> readLoops(const OdDbKeptTags& t, std::vector<std::size_t>* positions);
};

typedef OdSmartPtr<OdDbHatch> OdDbHatchPtr;
