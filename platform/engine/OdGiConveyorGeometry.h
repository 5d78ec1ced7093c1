#pragma once
// The engine's geometry sinks that text is drawn into: OdGiConveyorGeometry takes polylines
// and polygons in world coordinates; OdGiCommonDraw is what an entity draws itself through,
// its raw geometry a conveyor that takes the entity's own coordinates. Text that the text
// engine has set reaches a conveyor as one run (OdGiTextRun): a sink that paints sets it in its
// font or fills its outline; any other takes the outline's loops as polylines.
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdTypes.h"

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QTransform>

typedef OdInt64 OdGsMarker;

// A run of text as the text engine set it. A point (x, y) of text units (capital height 1,
// baseline at y 0, y up) goes to origin + x u + y v in the conveyor's coordinates.
struct OdGiTextRun
{
  QString text;            // the characters shown
  QFont font;              // the face they are set in (only for a sink that keeps text as text)
  QTransform fontToText;   // from the font's units (y down) to text units
  QPainterPath outline;    // their glyphs, filled, in text units (empty for a sink that keeps text)
  OdGePoint3d origin;
  OdGeVector3d u, v;
  const OdGeVector3d* extrusion = nullptr;
};

class OdGiConveyorGeometry
{
public:
  virtual ~OdGiConveyorGeometry() = default;
  // numPoints vertices joined in order; normal: the plane they lie in, when known; extrusion:
  // the thickness they are swept along, when any.
  virtual void polylineProc(OdInt32 numPoints, const OdGePoint3d* vertices, const OdGeVector3d* normal = nullptr,
                            const OdGeVector3d* extrusion = nullptr, OdGsMarker marker = -1) = 0;
  // A filled polygon of numPoints vertices (closed by the last vertex being joined to the first).
  virtual void polygonProc(OdInt32 numPoints, const OdGePoint3d* vertices, const OdGeVector3d* normal = nullptr,
                           const OdGeVector3d* extrusion = nullptr) = 0;
  // Whether text reaches this sink as characters in a font (a PDF keeps it searchable) rather
  // than as outlines.
  virtual bool keepsTextAsText() const { return false; }
  // A run of set text. By default its outline's loops, each closed, go to polylineProc in the
  // plane of u and v.
  virtual void textRunProc(const OdGiTextRun& run);
};

class OdGiCommonDraw
{
public:
  virtual ~OdGiCommonDraw() = default;
  virtual OdGiConveyorGeometry& rawGeometry() const = 0;
};

// Flags of the text drawn through OdGiCommonDraw.
enum OdGiTextFlags : OdUInt32
{
  kOdGiRawText = 1   // the characters as they stand: no %% control codes read
};
