#pragma once
// The id of an object of a drawing: a pointer to the object's stub in the database's id
// table. The stub outlives erasing and unerasing, so an id stays valid for the drawing's life.
#include "OdDb.h"
#include "OdDbHandle.h"
#include "OdResult.h"
#include "OdSmartPtr.h"

#include <functional>

class OdDbDatabase;
class OdDbObject;
class OdDbStub;
typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

class OdDbObjectId
{
public:
  OdDbObjectId() = default;
  OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}

  static const OdDbObjectId kNull;

  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  // Not null and its object exists (is not only referred to by handle).
  bool isValid() const;
  bool isErased() const;
  // Erased, or never read/created.
  bool isEffectivelyErased() const;

  OdDbHandle getHandle() const;
  OdDbDatabase* database() const;
  OdDbDatabase* originalDatabase() const { return database(); }

  // Opens the object. Null when the id is null or has no object, or when the object is
  // erased and openErased is false.
  OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // The same, raising OdError (eNullObjectId, eWasErased, ePermanentlyErased) in place of null.
  OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  OdResult openObject(OdDbObjectPtr& object, OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

  OdDbStub* stub() const { return m_stub; }
  operator OdDbStub*() const { return m_stub; }

  friend bool operator==(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub == b.m_stub; }
  friend bool operator!=(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub != b.m_stub; }
  // Ordered by handle, then by stub (ids of several drawings).
  friend bool operator<(const OdDbObjectId& a, const OdDbObjectId& b);
  friend bool operator>(const OdDbObjectId& a, const OdDbObjectId& b) { return b < a; }
  bool operator!() const { return m_stub == nullptr; }

protected:
  OdDbStub* m_stub = nullptr;
};

// The kinds of reference an id can stand for in a filer; the same id underneath.
class OdDbSoftPointerId : public OdDbObjectId
{
public:
  OdDbSoftPointerId() = default;
  OdDbSoftPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
  OdDbSoftPointerId(OdDbStub* stub) : OdDbObjectId(stub) {}
};

class OdDbHardPointerId : public OdDbObjectId
{
public:
  OdDbHardPointerId() = default;
  OdDbHardPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
  OdDbHardPointerId(OdDbStub* stub) : OdDbObjectId(stub) {}
};

class OdDbSoftOwnershipId : public OdDbObjectId
{
public:
  OdDbSoftOwnershipId() = default;
  OdDbSoftOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
  OdDbSoftOwnershipId(OdDbStub* stub) : OdDbObjectId(stub) {}
};

class OdDbHardOwnershipId : public OdDbObjectId
{
public:
  OdDbHardOwnershipId() = default;
  OdDbHardOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
  OdDbHardOwnershipId(OdDbStub* stub) : OdDbObjectId(stub) {}
};

inline size_t qHash(const OdDbObjectId& id, size_t seed = 0) noexcept
{
  return std::hash<const void*>()(id.stub()) ^ seed;
}
