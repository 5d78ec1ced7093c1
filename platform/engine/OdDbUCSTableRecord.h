/*
 * Holds a coordinate system as an origin and its X and Y axes. No Z axis is stored, so code that
 * needs one must derive it from the other two.
 */
#pragma once
// A named user coordinate system.
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbUCSTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);
  OdDbUCSTableRecord();
  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p);
  OdGeVector3d xAxis() const { return m_xAxis; }
  void setXAxis(const OdGeVector3d& v);
  OdGeVector3d yAxis() const { return m_yAxis; }
  void setYAxis(const OdGeVector3d& v);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbUCSTableRecord"; }

private:
  // The defaults give the world system, which stands for whatever groups a DXF record leaves out.
  OdGePoint3d m_origin{0, 0, 0};
  OdGeVector3d m_xAxis{1, 0, 0};
  OdGeVector3d m_yAxis{0, 1, 0};
};

typedef OdSmartPtr<OdDbUCSTableRecord> OdDbUCSTableRecordPtr;
