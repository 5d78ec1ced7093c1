/*
 * Turns an id into its object by way of the stub it points to, which carries the object pointer,
 * the erased flag, the handle and the database. Queries answer for a null id without touching a
 * stub. The three ways to open share one path and differ in how they report failure: a null
 * pointer, a result code or a thrown OdError.
 */
#include "OdDbObjectId.h"

#include "OdDbObject.h"
#include "OdDbStub.h"
#include "OdError.h"

const OdDbObjectId OdDbObjectId::kNull;

bool OdDbObjectId::isValid() const { return m_stub && m_stub->object; }

bool OdDbObjectId::isErased() const { return m_stub && m_stub->erased; }

bool OdDbObjectId::isEffectivelyErased() const { return !m_stub || !m_stub->object || m_stub->erased; }

OdDbHandle OdDbObjectId::getHandle() const { return m_stub ? m_stub->handle : OdDbHandle(); }

OdDbDatabase* OdDbObjectId::database() const { return m_stub ? m_stub->database : nullptr; }

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
  if (!m_stub || !m_stub->object)
    return OdDbObjectPtr();
  if (m_stub->erased && !openErased)
    return OdDbObjectPtr();
  OdDbObject* obj = m_stub->object;
  // Takes a reference before the open call, so that if openedBy throws, p gives it back.
  OdDbObjectPtr p(obj);
  obj->openedBy(mode);
  return p;
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErased) const
{
  // Lets go of the caller's old object before the checks, so a failing call leaves object null.
  object.release();
  if (!m_stub)
    return eNullObjectId;
  if (!m_stub->object)
    return ePermanentlyErased;
  if (m_stub->erased && !openErased)
    return eWasErased;
  object = openObject(mode, openErased);
  return eOk;
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const
{
  OdDbObjectPtr p;
  OdResult r = openObject(p, mode, openErased);
  if (r != eOk)
    throw OdError(r);
  return p;
}

bool operator<(const OdDbObjectId& a, const OdDbObjectId& b)
{
  // A null id counts as handle 0. When ids of two drawings share a handle, say 1F, the stub
  // address decides; std::less orders unrelated pointers, which a plain < need not do.
  OdUInt64 ha = a.m_stub ? a.m_stub->handle.value() : 0;
  OdUInt64 hb = b.m_stub ? b.m_stub->handle.value() : 0;
  if (ha != hb)
    return ha < hb;
  return std::less<const OdDbStub*>()(a.m_stub, b.m_stub);
}
