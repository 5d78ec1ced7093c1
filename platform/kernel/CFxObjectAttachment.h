#pragma once
// CFxObjectAttachment: what the action recorder attaches to an object opened for change while
// it records changes: an object reactor holding the object's modified record with the object's
// properties before the change. The recorder finds it again by its class when the change is
// reported; it stays on the object until then or until the recording stops, and forgets the
// object when the object goes. Its class is registered with the action records' classes.
#include "CFxActionRecords.h"
#include "OdDbObjectReactor.h"

class OdDbObject;

class CFxObjectAttachment : public OdDbObjectReactor
{
public:
  ODRX_DECLARE_MEMBERS(CFxObjectAttachment);
  CFxObjectAttachment() = default;
  // Attaches a new attachment holding the record to the object; null when the class is not
  // registered or there is no object.
  static OdSmartPtr<CFxObjectAttachment> Attach(OdDbObject* object, const OdSmartPtr<CFxObjectModified>& record);
  // The object's attachment; null when it has none.
  static CFxObjectAttachment* Find(const OdDbObject* object);
  // Removes itself from its object (nothing when the object went).
  void Detach();
  const OdSmartPtr<CFxObjectModified>& Record() const { return m_record; }
  void goodbye(const OdDbObject* object) override;

private:
  const OdDbObject* m_object = nullptr;
  OdSmartPtr<CFxObjectModified> m_record;
};
typedef OdSmartPtr<CFxObjectAttachment> CFxObjectAttachmentPtr;
