/*
 * Keeps the edit's bookkeeping as three sets of object ids: current members, those made in the
 * edit and those modified in it. Objects without an id are not entered.
 */
#include "CFxRefEditSettings.h"

#include "OdDbObject.h"

void CFxRefEditSettings::AppendObject(const OdDbObject* object, bool made)
{
  if (!object)
    return;
  const OdDbObjectId id = object->objectId();
  if (id.isNull())
    return;
  m_objects.insert(id);
  if (made)
    m_made.insert(id);
}

void CFxRefEditSettings::RemoveObject(const OdDbObjectId& id)
{
  m_objects.erase(id);
  m_made.erase(id);
  m_modified.erase(id);
}

void CFxRefEditSettings::ObjectUnAppended(const OdDbObject* object)
{
  if (object)
    RemoveObject(object->objectId());
}

void CFxRefEditSettings::ObjectErased(const OdDbObject* object, bool erased)
{
  if (!object)
    return;
  const OdDbObjectId id = object->objectId();
  // Only membership ends here: the id stays in m_made and m_modified, which the branch below
  // consults when the object comes back.
  if (erased)
    m_objects.erase(id);
  else if (m_made.count(id) || m_modified.count(id))
    m_objects.insert(id);   // the erasure of a member is undone
}

void CFxRefEditSettings::ObjectModified(const OdDbObject* object)
{
  if (object && m_objects.count(object->objectId()))
    m_modified.insert(object->objectId());
}
