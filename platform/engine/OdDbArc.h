/*
 * Declares an arc as a circle with two angles, inheriting center and radius. It overrides filing,
 * extents and spans to take the angles into account.
 */
#pragma once
// An arc of a circle, counterclockwise from the start to the end angle.
#include "OdDbCircle.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDbArc : public OdDbCircle
{
public:
  ODRX_DECLARE_MEMBERS(OdDbArc);
  OdDbArc();

  double startAngle() const { return m_startAngle; }
  void setStartAngle(double value);
  double endAngle() const { return m_endAngle; }
  void setEndAngle(double value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  // Fixed answers: the arc counts as open whatever its angles are, even if they span a full turn.
  bool isClosed() const override { return false; }
  bool isPeriodic() const override { return false; }
  bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const override;

private:
  // Both angles are in radians and stored as given; the end may be smaller than the start.
  double m_startAngle{0.0};
  double m_endAngle{0.0};
};

typedef OdSmartPtr<OdDbArc> OdDbArcPtr;
