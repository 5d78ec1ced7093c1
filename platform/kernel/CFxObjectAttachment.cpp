/*
 * Ties a change record to a drawing object through a reactor: Attach() creates and registers it,
 * Find() looks it up by class, and Detach() or goodbye() clears its link to the object.
 */
#include "CFxObjectAttachment.h"

#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxObjectAttachment, OdDbObjectReactor)

CFxObjectAttachmentPtr CFxObjectAttachment::Attach(OdDbObject* object, const OdSmartPtr<CFxObjectModified>& record)
{
  if (!object || !desc())
    return CFxObjectAttachmentPtr();
  CFxObjectAttachmentPtr attachment(static_cast<CFxObjectAttachment*>(new OdRxObjectImpl<CFxObjectAttachment>()),
                                    kOdRxObjAttach);
  attachment->m_object = object;
  attachment->m_record = record;
  OdDbObjectReactor::addReactor(object, attachment.get());
  return attachment;
}

CFxObjectAttachment* CFxObjectAttachment::Find(const OdDbObject* object)
{
  return desc() ? static_cast<CFxObjectAttachment*>(OdDbObjectReactor::findReactor(object, desc())) : nullptr;
}

void CFxObjectAttachment::Detach()
{
  // The pointer is copied and cleared first, so a repeated call does nothing and no member is
  // touched after removeReactor(), which may drop the last reference.
  const OdDbObject* object = m_object;
  m_object = nullptr;
  if (object)
    OdDbObjectReactor::removeReactor(object, this);
}

void CFxObjectAttachment::goodbye(const OdDbObject* object)
{
  if (object == m_object)
    m_object = nullptr;
}
