#pragma once
// A dimension style; its DIM* values are kept as the file gives them.
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);
  OdDbDimStyleTableRecord();

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbDimStyleTableRecord"; }
};

typedef OdSmartPtr<OdDbDimStyleTableRecord> OdDbDimStyleTableRecordPtr;
