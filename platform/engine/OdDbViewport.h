/*
 * Describes a rectangle on the sheet together with the view drawn in it. Most state sits in plain
 * members with a getter and a checked setter, and the four filing overrides carry those members to
 * and from DWG and DXF. The frozen layers and the clip entity are instead derived from kept tags
 * at each call, so they have no setter here.
 */
#pragma once
// A paper-space viewport: its box on the sheet and the model view it shows.
#include "OdDbEntity.h"

#include <vector>
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbViewport : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewport);
  OdDbViewport();

  // Getters return copies, so changing a returned point leaves the viewport as it was; changes go
  // through the setters, which need the object open for write.
  OdGePoint3d centerPoint() const { return m_centerPoint; }
  void setCenterPoint(const OdGePoint3d& value);
  double width() const { return m_width; }
  void setWidth(double value);
  double height() const { return m_height; }
  void setHeight(double value);
  OdInt16 status() const { return m_status; }
  void setStatus(OdInt16 value);
  OdInt16 number() const { return m_number; }
  void setNumber(OdInt16 value);
  OdGePoint2d viewCenter() const { return m_viewCenter; }
  void setViewCenter(const OdGePoint2d& value);
  OdGePoint2d snapBasePoint() const { return m_snapBase; }
  void setSnapBasePoint(const OdGePoint2d& value);
  OdGePoint2d snapIncrement() const { return m_snapIncrement; }
  void setSnapIncrement(const OdGePoint2d& value);
  OdGePoint2d gridIncrement() const { return m_gridIncrement; }
  void setGridIncrement(const OdGePoint2d& value);
  OdGeVector3d viewDirection() const { return m_viewDirection; }
  void setViewDirection(const OdGeVector3d& value);
  OdGePoint3d viewTarget() const { return m_viewTarget; }
  void setViewTarget(const OdGePoint3d& value);
  double lensLength() const { return m_lensLength; }
  void setLensLength(double value);
  double frontClipDistance() const { return m_frontClip; }
  void setFrontClipDistance(double value);
  double backClipDistance() const { return m_backClip; }
  void setBackClipDistance(double value);
  double viewHeight() const { return m_viewHeight; }
  void setViewHeight(double value);
  // In radians, as is the twist angle.
  double snapAngle() const { return m_snapAngle; }
  void setSnapAngle(double value);
  double twistAngle() const { return m_twistAngle; }
  void setTwistAngle(double value);
  OdInt16 circleSides() const { return m_circleSides; }
  void setCircleSides(OdInt16 value);
  OdInt32 statusFlags() const { return m_statusFlags; }
  // Layers frozen in this viewport only, and the entity whose outline clips it (when the
  // status flags turn non-rectangular clipping on), read from the tags the file gives.
  std::vector<OdDbObjectId> frozenLayers() const;
  // Tests one bit, 0x10000 (65536), of the status flags. The default flags 557088 are 0x88020,
  // where that bit is clear, so a new viewport clips to its plain rectangle.
  bool isNonRectClipOn() const { return (m_statusFlags & 0x10000) != 0; }
  // Null when the tags hold no usable handle. The result does not depend on isNonRectClipOn.
  OdDbObjectId nonRectClipEntityId() const;
  void setStatusFlags(OdInt32 value);
  OdInt16 renderMode() const { return m_renderMode; }
  void setRenderMode(OdInt16 value);
  OdInt16 ucsPerViewport() const { return m_ucsPerViewport; }
  void setUcsPerViewport(OdInt16 value);
  OdInt16 ucsIconFlags() const { return m_ucsIcon; }
  void setUcsIconFlags(OdInt16 value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  // The box on the sheet, flat at the centre's z.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  // These defaults stand for any DXF code that a record leaves out, since dxfInField sets only the
  // members whose codes it meets.
  OdGePoint3d m_centerPoint{0.0, 0.0, 0.0};
  // The box has no size until it is set or read, so its extents shrink to the centre point.
  double m_width{0.0};
  double m_height{0.0};
  OdInt16 m_status{1};
  OdInt16 m_number{1};
  OdGePoint2d m_viewCenter{0.0, 0.0};
  OdGePoint2d m_snapBase{0.0, 0.0};
  OdGePoint2d m_snapIncrement{10.0, 10.0};
  OdGePoint2d m_gridIncrement{10.0, 10.0};
  // Along world Z: a plan view, seen from above.
  OdGeVector3d m_viewDirection{0.0, 0.0, 1.0};
  OdGePoint3d m_viewTarget{0.0, 0.0, 0.0};
  double m_lensLength{50.0};
  double m_frontClip{0.0};
  double m_backClip{0.0};
  double m_viewHeight{1.0};
  // Held in radians; the DXF methods convert to and from degrees.
  double m_snapAngle{0.0};
  double m_twistAngle{0.0};
  OdInt16 m_circleSides{1000};
  OdInt32 m_statusFlags{557088};
  OdInt16 m_renderMode{0};
  OdInt16 m_ucsPerViewport{1};
  OdInt16 m_ucsIcon{0};
};

typedef OdSmartPtr<OdDbViewport> OdDbViewportPtr;
