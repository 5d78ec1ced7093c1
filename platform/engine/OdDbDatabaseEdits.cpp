#include "OdDbDatabaseEdits.h"
#include "CFxDbExtension.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbIdFiler.h"
#include "OdDbStub.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbHandle.h"
#include "OdDbUCSTableRecord.h"
#include "OdResBuf.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>

#include <unordered_set>
#include <vector>

namespace {

struct IdHash
{
  std::size_t operator()(const OdDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
};

// Files an object's fields only to note the ids it refers to. Ownership is no use: an object
// naming its owner, or an owner (a table, a block) naming what it owns, does not count.
class ReferenceFiler : public OdDbIdFiler
{
public:
  void noteReference(const OdDbObjectId& value) override
  {
    if (value == m_owner)
      return;
    const OdDbObject* target = value.stub() ? value.stub()->object : nullptr;
    if (target && target->ownerId() == m_self)
      return;
    m_referenced->insert(value);
  }
  void file(const OdDbObject* object, std::unordered_set<OdDbObjectId, IdHash>* referenced)
  {
    m_referenced = referenced;
    m_owner = object->ownerId();
    m_self = object->objectId();
    clear();
    object->dwgOutFields(this);
  }

private:
  std::unordered_set<OdDbObjectId, IdHash>* m_referenced = nullptr;
  OdDbObjectId m_owner;
  OdDbObjectId m_self;
};

} // namespace

void OdDbDatabase::purge(OdDbObjectIdArray& ids) const
{
  const OdDbDatabase* db = this;
  std::unordered_set<OdDbObjectId, IdHash> keep;
  OdSmartPtr<ReferenceFiler> filer = OdRxObjectImpl<ReferenceFiler>::createObject();
  filer->setDatabase(const_cast<OdDbDatabase*>(db));
  const OdDbDatabaseImpl& d = *db->impl();
  for (OdDbStub& stub : d.stubStore) {
    if (stub.object && !stub.erased)
      filer->file(stub.object, &keep);
  }
  for (const OdDbObjectId& id : { d.layerZero, d.ltByLayer, d.ltByBlock, d.ltContinuous, d.regAppAcad, d.styleStandard,
                                  d.dimStandard, d.modelSpace, d.paperSpace, db->getCLAYER(), db->getCELTYPE(),
                                  db->getTEXTSTYLE(), db->getDIMSTYLE() })
    keep.insert(id);
  OdDbObjectIdArray left;
  for (const OdDbObjectId& id : ids) {
    if (keep.count(id))
      continue;
    // A block that is a layout's sheet stays with its layout.
    OdDbObjectPtr object = id.openObject();
    OdDbBlockTableRecord* block = object.isNull() ? nullptr : dynamic_cast<OdDbBlockTableRecord*>(object.get());
    if (block && !block->getLayoutId().isNull())
      continue;
    left.append(id);
  }
  if (CFxDbExtension* hook = GetFxDbExtension()) {
    // The application's own references count as the drawing's: the objects it has marked are
    // counted as referenced, and it takes those it marks out of what goes.
    std::vector<OdInt32> counts(left.size(), 0);
    hook->countMarkedObjects(const_cast<OdDbDatabase*>(db), left, counts.data());
    OdDbObjectIdArray unreferenced;
    for (OdDbObjectIdArray::size_type i = 0; i < left.size(); ++i)
      if (counts[i] == 0)
        unreferenced.append(left[i]);
    left = unreferenced;
    hook->removeMarkedObjects(const_cast<OdDbDatabase*>(db), left);
  }
  ids = left;
}

namespace {
// Counts the references of the object filed out to one object, as ReferenceFiler notes them.
class TargetFiler : public OdDbIdFiler
{
public:
  void noteReference(const OdDbObjectId& value) override
  {
    if (value == m_target && value != m_owner && m_targetOwner != m_self)
      ++m_count;
  }
  int count(const OdDbObject* object, const OdDbObjectId& target, const OdDbObjectId& targetOwner)
  {
    m_target = target;
    m_targetOwner = targetOwner;
    m_owner = object->ownerId();
    m_self = object->objectId();
    m_count = 0;
    clear();
    object->dwgOutFields(this);
    return m_count;
  }

private:
  OdDbObjectId m_target, m_targetOwner, m_owner, m_self;
  int m_count = 0;
};
} // namespace

OdDbObjectId odDbReferrerOf(const OdDbDatabase* db, const OdDbObjectId& id)
{
  const OdDbObject* target = id.isNull() || !id.stub() ? nullptr : id.stub()->object;
  if (!target)
    return OdDbObjectId();
  const OdDbObjectId targetOwner = target->ownerId();
  // A registered application is used by the extended data filed under its name.
  const OdDbRegAppTableRecord* app = dynamic_cast<const OdDbRegAppTableRecord*>(target);
  const OdString appName = app ? app->getName() : OdString();
  OdSmartPtr<TargetFiler> filer = OdRxObjectImpl<TargetFiler>::createObject();
  filer->setDatabase(const_cast<OdDbDatabase*>(db));
  for (OdDbStub& stub : db->impl()->stubStore) {
    if (!stub.object || stub.erased || stub.object == target)
      continue;
    if (app && !stub.object->xData(appName).isNull())
      return stub.object->objectId();
    int count = filer->count(stub.object, id, targetOwner);
    // An object that only hears of the target's changes (a persistent reactor) does not use it.
    for (const OdDbObjectId& reactor : stub.object->persistentReactors())
      if (reactor == id)
        --count;
    if (count > 0)
      return stub.object->objectId();
  }
  return OdDbObjectId();
}

namespace {
// Notes the first erased object the object filed out names, leaving out what ReferenceFiler
// leaves out: its owner, what it owns.
class ErasedNameFiler : public OdDbIdFiler
{
public:
  void noteReference(const OdDbObjectId& value) override
  {
    if (!m_found.isNull() || value == m_owner || !value.stub() || !value.stub()->object || !value.stub()->erased)
      return;
    if (value.stub()->object->ownerId() == m_self)
      return;
    for (const OdDbObjectId& reactor : m_reactors)
      if (reactor == value)
        return;
    m_found = value;
  }
  OdDbObjectId find(const OdDbObject* object)
  {
    m_owner = object->ownerId();
    m_self = object->objectId();
    m_reactors = object->persistentReactors();
    m_found = OdDbObjectId();
    clear();
    object->dwgOutFields(this);
    return m_found;
  }

private:
  OdDbObjectId m_owner, m_self, m_found;
  std::vector<OdDbObjectId> m_reactors;
};
} // namespace

QString odDbDescription(const OdDbObjectId& id)
{
  OdDbObjectPtr o = id.openObject(OdDb::kForRead, true);
  if (o.isNull())
    return id.getHandle().ascii().qstr();
  QString kind = o->isA()->dxfName().qstr();
  if (kind.isEmpty())
    kind = o->isA()->name().qstr();
  if (OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(o.get()).get())
    return QCoreApplication::translate("OdDbDatabase", "%1 \"%2\"").arg(kind, record->getName().qstr());
  return QCoreApplication::translate("OdDbDatabase", "%1 %2").arg(kind, o->getDbHandle().ascii().qstr());
}

OdDbObjectId odDbErasedNameOf(const OdDbObject* object)
{
  if (!object || !object->database())
    return OdDbObjectId();
  OdSmartPtr<ErasedNameFiler> filer = OdRxObjectImpl<ErasedNameFiler>::createObject();
  filer->setDatabase(object->database());
  return filer->find(object);
}

void odDbSetCurrentUCS(OdDbDatabase* db, const OdDbObjectId& ucsId)
{
  OdDbObjectPtr object = ucsId.openObject();
  OdDbUCSTableRecord* ucs = object.isNull() ? nullptr : dynamic_cast<OdDbUCSTableRecord*>(object.get());
  if (!ucs || ucsId.database() != db)
    throw OdError(eInvalidInput);
  db->setUCSNAME(ucs->getName());
  db->setUCSORG(ucs->origin());
  db->setUCSXDIR(ucs->xAxis());
  db->setUCSYDIR(ucs->yAxis());
}

void OdDbDatabase::blockUndoRecording(bool block)
{
  impl()->undoBlocked = block;
}

bool OdDbDatabase::isUndoRecordingBlocked() const
{
  return impl()->undoBlocked;
}
