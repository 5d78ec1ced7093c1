#pragma once
// An object of a DXF record type this engine does not model: all its tags are kept and written
// back unchanged, so a drawing round-trips.
#include "OdDbObject.h"

class OdDbUnknownObject : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUnknownObject);
  OdDbUnknownObject();

  OdString dxfRecordName() const override { return m_recordName; }
  void setRecordName(const OdString& name) { m_recordName = name; }
  bool keepsUnknownSubclassMarkers() const override { return true; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;

private:
  OdString m_recordName;
};

typedef OdSmartPtr<OdDbUnknownObject> OdDbUnknownObjectPtr;
