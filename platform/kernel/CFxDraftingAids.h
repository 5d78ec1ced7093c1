#pragma once
// CFxDraftingAids: the drafting aids of a drawing as numbers: the snap and grid lattice (from
// SNAPBASE, at SNAPANG, with SNAPUNIT or GRIDUNIT, rectangular or isometric after SNAPSTYL),
// ortho (ORTHOMODE: a point kept on the axes through the base point, the isometric plane's
// axes when SNAPSTYL is 1) and the rule that a grid closer than 4 pixels is not shown. The view
// draws the grid with it and the input rounds clicked and dragged points with it.
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

#include <functional>

class OdDbDatabase;

class CFxDraftingAids
{
public:
  // Grid points closer than this on screen are not drawn.
  static constexpr double kMinimumGridPixels = 4.0;

  struct Lattice
  {
    OdGePoint2d base{0, 0};
    double angle = 0.0;            // radians
    double unitX = 10.0, unitY = 10.0;
    bool isometric = false;        // unitY spaces the lattice along the three isometric axes
  };

  struct Settings
  {
    bool snap = false;
    bool grid = false;
    bool ortho = false;
    int isoPlane = 0;              // SNAPISOPAIR: 0 left, 1 top, 2 right
    Lattice snapLattice;
    Lattice gridLattice;
  };

  // The drawing's settings (SNAPMODE, GRIDMODE, ORTHOMODE, SNAPUNIT, GRIDUNIT, SNAPBASE,
  // SNAPANG, SNAPSTYL, SNAPISOPAIR); a GRIDUNIT of 0 takes the snap spacing.
  static Settings Read(const OdDbDatabase* database);

  // The lattice point nearest to the point (z kept); the point itself for a lattice without
  // positive finite spacing.
  static OdGePoint3d SnapToLattice(const OdGePoint3d& point, const Lattice& lattice);
  // The point moved onto the nearer of the two ortho axes through the base point: the x and y
  // axes turned by the lattice's angle, or for an isometric lattice the two axes of the plane.
  static OdGePoint3d Orthogonal(const OdGePoint3d& point, const OdGePoint3d& base, const Lattice& lattice,
                                int isoPlane);
  // Snap, then ortho (with a base point): what a clicked or dragged point becomes.
  static OdGePoint3d Constrain(const OdGePoint3d& point, const OdGePoint3d* base, const Settings& settings);

  // Whether neighbouring lattice points lie closer than kMinimumGridPixels on screen at that
  // scale (pixels per drawing unit). A lattice without positive finite spacing counts as dense.
  static bool IsTooDense(const Lattice& lattice, double pixelsPerUnit);

  // Calls visit for every lattice point inside the rectangle (drawing units); false, and no
  // call, when that would be more than maxPoints points.
  static bool ForEachPoint(const Lattice& lattice, const OdGePoint2d& min, const OdGePoint2d& max,
                           long long maxPoints, const std::function<void(const OdGePoint2d&)>& visit);
};
