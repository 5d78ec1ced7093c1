/*
 * Declares a symbol table record that adds no data members; what sets it apart from its base is
 * its class registration and subclass name.
 */
#pragma once
// A registered application name (of extended data).
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);
  OdDbRegAppTableRecord();

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  // Protected, as it serves the base class and not callers.
  const char* recordSubclass() const override { return "AcDbRegAppTableRecord"; }
};

typedef OdSmartPtr<OdDbRegAppTableRecord> OdDbRegAppTableRecordPtr;
