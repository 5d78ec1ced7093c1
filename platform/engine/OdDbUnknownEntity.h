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
  // The kept tags go out as read, except that a dimension read from an R12 file (which has no
  // subclass markers) is written to later versions with its fields in their subclasses, as
  // their readers expect.
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  // Sets the text of the kept tag of the code; without one, a new tag goes before the first tag
  // of beforeCode, in its subclass (at the end when there is none).
  void setKeptText(int code, const OdString& value, int beforeCode);

private:
  void dxfOutR12Dimension(OdDbDxfFiler* filer, const OdDbDxfExtraTags& tags) const;

  OdString m_recordName;
};

typedef OdSmartPtr<OdDbUnknownEntity> OdDbUnknownEntityPtr;
