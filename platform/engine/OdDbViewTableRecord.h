/*
 * Declares a symbol table record that adds no data members. Its filing overrides mirror each
 * other, so a field added later has to enter all four, in the same order for both DWG methods.
 */
#pragma once
// A named view.
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbViewTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);
  OdDbViewTableRecord();

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbViewTableRecord"; }
};

typedef OdSmartPtr<OdDbViewTableRecord> OdDbViewTableRecordPtr;
