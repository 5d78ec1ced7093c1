#pragma once
// An entity of a DXF record type this engine does not model (hatches, dimensions, multiline
// text, ...): its common entity fields are read, every other tag is kept and written back.
#include "OdDbEntity.h"

class OdDbUnknownEntity : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUnknownEntity);
  OdDbUnknownEntity();

  OdString dxfRecordName() const override { return m_recordName; }
  void setRecordName(const OdString& name) { m_recordName = name; }
  bool keepsUnknownSubclassMarkers() const override { return true; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;

private:
  OdString m_recordName;
};

typedef OdSmartPtr<OdDbUnknownEntity> OdDbUnknownEntityPtr;
