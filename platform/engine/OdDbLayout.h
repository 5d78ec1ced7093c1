/*
 * Extends a page setup with the data of a drawing tab, so a layout can be used wherever an
 * OdDbPlotSettings is expected. The block and the last active viewport are held as ids, not as
 * open objects. The insertion base, elevation, UCS and flags have no setter here and change only
 * when the layout is filed in.
 */
#pragma once
// A layout: a tab of the drawing (model space, or a sheet of paper space) with its block,
// limits, extents and tab order.
#include "OdDbPlotSettings.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbLayout : public OdDbPlotSettings
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLayout);
  OdDbLayout();

  OdString getLayoutName() const { return m_layoutName; }
  void setLayoutName(const OdString& name);
  int getTabOrder() const { return m_tabOrder; }
  void setTabOrder(int order);
  OdDbObjectId getBlockTableRecordId() const { return m_block; }
  void setBlockTableRecordId(const OdDbObjectId& id);
  OdDbObjectId activeViewportId() const { return m_lastViewport; }
  void setActiveViewportId(const OdDbObjectId& id);
  OdGePoint2d getLimMin() const { return m_limMin; }
  OdGePoint2d getLimMax() const { return m_limMax; }
  // Both corners are set in one call, so a reader never meets a new minimum beside an old maximum.
  void setLimits(const OdGePoint2d& min, const OdGePoint2d& max);
  OdGePoint3d getExtMin() const { return m_extMin; }
  OdGePoint3d getExtMax() const { return m_extMax; }
  void setExtents(const OdGePoint3d& min, const OdGePoint3d& max);
  OdInt16 layoutFlags() const { return m_layoutFlags; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  OdString m_layoutName;
  OdInt16 m_layoutFlags = 1;
  int m_tabOrder = 0;
  OdGePoint2d m_limMin{0, 0};
  OdGePoint2d m_limMax{420, 297};
  OdGePoint3d m_insBase{0, 0, 0};
  // The minimum starts above the maximum, which marks the extents as empty. Growing such a box by
  // the point (5, 5, 5) makes both corners that point.
  OdGePoint3d m_extMin{1e20, 1e20, 1e20};
  OdGePoint3d m_extMax{-1e20, -1e20, -1e20};
  double m_elevation = 0.0;
  OdGePoint3d m_ucsOrigin{0, 0, 0};
  // Only the x and y axes are kept; the z axis follows as their cross product.
  OdGeVector3d m_ucsX{1, 0, 0};
  OdGeVector3d m_ucsY{0, 1, 0};
  OdInt16 m_orthoType = 0;
  OdDbObjectId m_block;
  OdDbObjectId m_lastViewport;
};

typedef OdSmartPtr<OdDbLayout> OdDbLayoutPtr;
