#include "OdDbDatabase.h"
#include "CFxRootExtension.h"
#include "OdDbTextStyleFonts.h"
#include "OdDbDimension.h"
#include "OdDbLayoutManager.h"

#include "CFxDbExtension.h"

#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbAuditInfo.h"
#include "OdDbDictionary.h"
#include "OdRxSystemRegistry.h"
#include "OdStaticRxObject.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbStub.h"
#include "OdDbHeaderVarDesc.h"
#include "OdEditorImpl.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbMemoryUndoController.h"
#include "OdDbObjectPool.h"
#include "OdDbStandardContents.h"
#include "OdDbSymbolTable.h"
#include "OdDbUndoController.h"
#include "OdDbUndoFiler.h"
#include "OdDbViewportTableRecord.h"
#include "OdDmUtil.h"
#include "OdDxfReader.h"
#include "OdDxfWriter.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <new>
#include <stdexcept>
#include <limits>

ODDB_DXF_DEFINE_MEMBERS(OdDbDatabase, OdDbObject, "")

namespace {
// Engine's own undo records of the database (ids below 4096).
const OdInt16 kUndoHeaderVar = 1;
// Type byte of an undo step handed to the controller.
const OdUInt8 kUndoStepType = 0;

// A header variable's undo record after its frame: the kind, the variable's index and the old
// value's parts, laid out as wrInt16, wrInt64, wrDouble, wrString and wrObjectId lay them out
// (the replay reads them so), in one write: a script sets variables thousands of times.
void writeHeaderUndo(OdDbDwgFiler* f, OdInt16 index, const OdDbHeaderValue& old)
{
  QVarLengthArray<char, 128> bytes;
  const auto put = [&bytes](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  };
  const OdInt16 kind = kUndoHeaderVar;
  put(&kind, sizeof kind);
  put(&index, sizeof index);
  put(&old.i, sizeof old.i);
  put(old.d, sizeof old.d);
  const QString& text = old.s.qstr();
  const OdInt32 length = static_cast<OdInt32>(text.size());
  put(&length, sizeof length);
  if (length > 0)
    put(text.constData(), static_cast<std::size_t>(length) * 2);
  const OdUInt64 handle = old.id.isNull() ? OdDbHandle().value() : old.id.getHandle().value();
  put(&handle, sizeof handle);
  f->wrBytes(bytes.constData(), static_cast<OdUInt32>(bytes.size()));
}
}  // namespace

// ---- Implementation -----------------------------------------------------------------------------

OdDbStub* OdDbStubStore::add(OdDbDatabase* db, const OdDbHandle& h)
{
  if (m_size == m_blocks.size() * kPerBlock)
    m_blocks.push_back(static_cast<OdDbStub*>(OdDbObjectPool::allocateBlock(kPerBlock * sizeof(OdDbStub))));
  OdDbStub* s = &m_blocks[m_size / kPerBlock][m_size % kPerBlock];
  new (s) OdDbStub(db, h);
  ++m_size;
  return s;
}

void OdDbStubStore::clear()
{
  for (OdDbStub* b : m_blocks)
    OdDbObjectPool::releaseBlock(b, kPerBlock * sizeof(OdDbStub));
  m_blocks.clear();
  m_size = 0;
}

OdDbDatabaseImpl::OdDbDatabaseImpl(OdDbDatabase* d) : db(d) {}

OdDbDatabaseImpl::~OdDbDatabaseImpl() = default;

OdDbStub* OdDbDatabaseImpl::newStub(OdUInt64 handle)
{
  OdDbStub* s = stubStore.add(db, OdDbHandle(handle));
  indexStub(s);
  return s;
}

void OdDbDatabaseImpl::indexStub(OdDbStub* s)
{
  const OdUInt64 handle = s->handle.value();
  if (handle >= stubsByHandle.size())
  {
    const std::size_t limit = std::max<std::size_t>(kMinDense, stubStore.size() * kDensePerStub);
    if (handle < limit)
    {
      const std::size_t size = std::min<std::size_t>(
          limit, std::max<std::size_t>(static_cast<std::size_t>(handle) + 1, stubsByHandle.size() * 2));
      stubsByHandle.resize(size, nullptr);
      // Handles the hash held that the vector covers now.
      for (auto it = stubsSparse.begin(); it != stubsSparse.end();)
      {
        if (it->first < size)
        {
          stubsByHandle[it->first] = it->second;
          it = stubsSparse.erase(it);
        }
        else
          ++it;
      }
    }
  }
  if (handle < stubsByHandle.size())
    stubsByHandle[handle] = s;
  else
    stubsSparse.emplace(handle, s);
  // The seed stays above every handle in use; at the top of the range it stops there.
  if (handle >= handseed)
    handseed = handle == std::numeric_limits<OdUInt64>::max() ? handle : handle + 1;
}

OdDbStub* OdDbDatabaseImpl::stubFor(OdUInt64 handle, bool create)
{
  if (handle < stubsByHandle.size())
  {
    if (OdDbStub* s = stubsByHandle[handle])
      return s;
  }
  else if (!stubsSparse.empty())
  {
    auto it = stubsSparse.find(handle);
    if (it != stubsSparse.end())
      return it->second;
  }
  return create && handle != 0 ? newStub(handle) : nullptr;
}

OdUInt64 OdDbDatabaseImpl::newHandle()
{
  if (handseed != 0 && handseed != std::numeric_limits<OdUInt64>::max() && !stubFor(handseed, false))
    return handseed;
  // The seed reached the top of the range (a file may set it there): the lowest free handle.
  while (stubFor(freeHandleFloor, false))
    ++freeHandleFloor;
  return freeHandleFloor;
}

OdDbObjectId OdDbDatabaseImpl::attach(OdDbObject* object, OdUInt64 handle)
{
  OdDbStub* stub = nullptr;
  if (handle != 0)
  {
    stub = stubFor(handle, true);
    if (stub->object && stub->object != object)
      stub = nullptr;  // taken: the object gets a new handle
  }
  if (!stub && deferringHandles)
  {
    stub = stubStore.add(db, OdDbHandle());
    ++deferredHandles;
  }
  if (!stub)
    stub = newStub(newHandle());
  stub->object = object;
  object->addRef();
  object->setStub(stub);
  return OdDbObjectId(stub);
}

void OdDbDatabaseImpl::deferNewHandles() { deferringHandles = true; }

void OdDbDatabaseImpl::assignDeferredHandles()
{
  deferringHandles = false;
  if (deferredHandles == 0)
    return;
  // In the order the objects were made, above every handle the file holds or refers to.
  for (OdDbStub& s : stubStore)
  {
    if (!s.handle.isNull())
      continue;
    s.handle = OdDbHandle(newHandle());
    indexStub(&s);
    if (--deferredHandles == 0)
      break;
  }
}

void OdDbDatabaseImpl::reserveObjects(std::size_t n)
{
  if (stubsByHandle.size() < n && stubsSparse.empty())
    stubsByHandle.resize(n, nullptr);
}

void OdDbDatabaseImpl::releaseAll()
{
  for (OdDbStub& s : stubStore)
  {
    if (OdDbObject* obj = s.object)
    {
      s.object = nullptr;
      obj->setStub(nullptr);
      obj->release();
    }
  }
  stubsByHandle.clear();
  stubsSparse.clear();
  stubStore.clear();
}

OdDbUndoFiler* OdDbDatabaseImpl::activeUndoFiler()
{
  if (undoDisabled)
    return nullptr;
  if (replaying)
    return replayFiler.get();
  return stepOpen ? stepFiler.get() : nullptr;
}

void OdDbDatabaseImpl::recordObjectModified(OdDbObject* object)
{
  OdDbUndoFiler* f = activeUndoFiler();
  if (!f || object->m_undoStep == stepSerial || !object->m_stub)
    return;
  object->m_undoStep = stepSerial;
  f->beginRecord(object->m_stub->handle.value(), object->isA());
  f->wrInt16(1);  // modified: the fields before the change
  object->dwgOutFields(f);
}

void OdDbDatabaseImpl::recordObjectAppended(OdDbObject* object)
{
  OdDbUndoFiler* f = activeUndoFiler();
  if (!f)
    return;
  // A new object needs no "modified" record in the step that made it.
  object->m_undoStep = stepSerial;
  f->beginRecord(object->m_stub->handle.value(), object->isA());
  f->wrInt16(2);
}

void OdDbDatabaseImpl::recordObjectErased(OdDbObject* object, bool wasErased)
{
  OdDbUndoFiler* f = activeUndoFiler();
  if (!f)
    return;
  f->beginRecord(object->m_stub->handle.value(), object->isA());
  f->wrInt16(4);
  f->wrBool(wasErased);
}

void OdDbDatabaseImpl::finishStep()
{
  if (!stepOpen)
    return;
  stepOpen = false;
  stepFiler->finish();
  if (stepFiler->isEmpty())
    return;
  {
    // The controller copies the step; the stream (on the stack: one step a command) is gone
    // before the filer is emptied, so that the filer keeps its room for the next step.
    OdStaticRxObject<OdMemoryStream> stream;
    stream.setData(stepFiler->data());
    db->undoController()->pushData(&stream, static_cast<OdUInt32>(stepFiler->length()), kUndoStepType);
  }
  stepFiler->clear();
  // A new change makes the redo steps meaningless.
  redoSteps.clear();
}

void OdDbDatabaseImpl::replay(const QByteArray& step, bool)
{
  std::vector<OdDbUndoFiler::Record> recs = OdDbUndoFiler::records(step);
  OdSmartPtr<OdDbMemoryFiler> reader = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  reader->setDatabase(db);
  reader->setFilerType(OdDbDwgFiler::kUndoFiler);
  reader->setData(step);
  replayFiler = OdRxObjectImpl<OdDbUndoFiler>::createObject();
  replayFiler->setDatabase(db);
  replaying = true;
  ++stepSerial;
  try
  {
    for (auto r = recs.rbegin(); r != recs.rend(); ++r)
    {
      reader->seek(static_cast<OdInt64>(r->payloadStart));
      OdRxClass* cls = const_cast<OdRxClass*>(static_cast<const OdRxClass*>(r->cls));
      if (r->handle == 0)
        db->applyPartialUndo(reader, cls);
      else if (OdDbStub* s = stubFor(r->handle, false))
      {
        if (s->object)
          s->object->applyPartialUndo(reader, cls);
      }
    }
  }
  catch (...)
  {
    replaying = false;
    ++stepSerial;
    throw;
  }
  replaying = false;
  ++stepSerial;
  replayFiler->finish();
}

// ---- Construction ---------------------------------------------------------------------------------

OdDbDatabase::OdDbDatabase() : m_impl(new OdDbDatabaseImpl(this))
{
  m_impl->stepFiler = OdRxObjectImpl<OdDbUndoFiler>::createObject();
  m_impl->stepFiler->setDatabase(this);
  m_impl->header.m_TDCREATE = OdDbDate::localNow();
  m_impl->header.m_TDUCREATE = OdDbDate::universalNow();
  m_impl->header.m_TDUPDATE = m_impl->header.m_TDCREATE;
  m_impl->header.m_TDUUPDATE = m_impl->header.m_TDUCREATE;
  m_impl->header.m_TDINDWG = OdDbDate(0.0);
  m_impl->header.m_TDUSRTIMER = OdDbDate(0.0);
}

OdDbDatabase::~OdDbDatabase()
{
  // Whatever the editor's reactors attached to the database lets go of it first.
  if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
    editor->fire_databaseToBeDestroyed(this);
  m_impl->fire([&](OdDbDatabaseReactor* r) { r->goodbye(this); });
  m_impl->releaseAll();
  delete m_impl;
  // A later database at this address must not be taken for one undoing a block, nor inherit
  // its undo groups and marks.
  CFxDbExtension::setUndoingBlock(this, false);
  CFxDbExtension::forgetUndoGroups(this);
}

void OdDbDatabase::initialize(OdDb::MeasurementValue measurement)
{
  bool disabled = m_impl->undoDisabled;
  m_impl->undoDisabled = true;
  odDbSetMEASUREMENT(this, static_cast<OdInt16>(measurement));
  if (measurement == OdDb::kMetric)
  {
    odDbSetLIMMAX(this, OdGePoint2d(420.0, 297.0));
    odDbSetINSUNITS(this, 4);
    odDbSetLUNITS(this, 2);
  }
  else
  {
    odDbSetLIMMAX(this, OdGePoint2d(12.0, 9.0));
    odDbSetINSUNITS(this, 1);
  }
  OdDbStandardContents::ensure(this);
  m_impl->undoDisabled = disabled;
}

OdDbHostAppServices* OdDbDatabase::appServices() const { return m_impl->services; }

void OdDbDatabase::setAppServices(OdDbHostAppServices* services) { m_impl->services = services; }

OdResult OdDbDatabase::erase(bool) { return eNotApplicable; }

// ---- Files ------------------------------------------------------------------------------------------

namespace
{
// The rest of a stream.
QByteArray restOf(OdStreamBuf* stream)
{
  if (!stream)
    throw OdError(eInvalidInput);
  QByteArray data;
  const OdUInt64 len = stream->length();
  const OdUInt64 pos = stream->tell();
  if (len > pos)
  {
    data.resize(static_cast<qsizetype>(len - pos));
    stream->getBytes(data.data(), static_cast<OdUInt32>(len - pos));
  }
  return data;
}
// The object a reference names, when it is in the drawing: neither missing nor erased.
OdDbObject* liveObject(const OdDbObjectId& id)
{
  OdDbStub* stub = id.stub();
  return stub && stub->object && !stub->erased ? stub->object : nullptr;
}

// A reference that names an object the drawing does not have at all (a handle of the file that
// no object of the file carries). Erased objects are still there for undo.
bool missing(const OdDbObjectId& id)
{
  if (id.isNull())
    return false;
  OdDbStub* stub = id.stub();
  return !stub || !stub->object;
}

OdString handleText(const OdDbObjectId& id)
{
  char buf[24] = {0};
  id.getHandle().getIntoAsciiBuffer(buf);
  return OdString(buf);
}

// Every reference of a read drawing made to resolve: a reactor naming a missing object is
// dropped, an object whose owner is missing gets the container that lists it (the block of an
// entity, the table of a record, the dictionary of an entry, else the named-objects dictionary),
// a dictionary entry naming a missing object is dropped, and a layout whose block is missing (or
// is no block) is bound to the block that names it as its layout (or dropped when there is none). Each repair is
// reported to the audit. Returns the number of faults found.
int repairReferences(OdDbDatabaseImpl* impl, OdDbAuditInfo* audit)
{
  const bool fix = audit->fixErrors();
  int faults = 0;
  auto report = [&](const OdRxObject* object, const OdString& value, const OdString& fixedTo) {
    ++faults;
    audit->errorsFound(1);
    audit->printError(object, value, OdString(u"an object of the drawing"), fix ? fixedTo : OdString(u"not fixed"));
    if (fix)
      audit->errorsFixed(1);
  };

  std::vector<OdDbObjectId> dictionaries, layouts;
  for (OdDbStub& stub : impl->stubStore)
  {
    OdDbObject* object = stub.object;
    if (!object || stub.erased)
      continue;
    // By run-time class: cheaper than a C++ cast, which compares type names, for every object.
    if (object->isKindOf(OdDbDictionary::desc()))
      dictionaries.push_back(OdDbObjectId(&stub));
    else if (object->isKindOf(OdDbLayout::desc()))
      layouts.push_back(OdDbObjectId(&stub));
  }
  // Who lists whom: entities in their blocks, records in their tables, entries in dictionaries.
  // Made only when an owner is missing: a sound drawing of a million entities needs no such map.
  std::unordered_map<const OdDbStub*, OdDbObjectId> container;
  bool containersKnown = false;
  auto containerOf = [&](const OdDbStub* stub) {
    if (!containersKnown)
    {
      containersKnown = true;
      for (OdDbStub& s : impl->stubStore)
      {
        OdDbObject* object = s.object;
        if (!object || s.erased)
          continue;
        const OdDbObjectId id(&s);
        if (auto* block = dynamic_cast<OdDbBlockTableRecord*>(object))
          for (const OdDbObjectId& entity : block->entityIds())
            container.emplace(entity.stub(), id);
        if (auto* table = dynamic_cast<OdDbSymbolTable*>(object))
          for (const OdDbObjectId& record : table->recordIds())
            container.emplace(record.stub(), id);
        if (auto* dictionary = dynamic_cast<OdDbDictionary*>(object))
          for (const OdDbDictionary::Entry& entry : dictionary->entries())
            container.emplace(entry.id.stub(), id);
      }
    }
    const auto listed = container.find(stub);
    return listed != container.end() ? listed->second : impl->nod;
  };

  for (OdDbStub& stub : impl->stubStore)
  {
    OdDbObject* object = stub.object;
    if (!object || stub.erased)
      continue;
    const OdDbObjectId id(&stub);
    std::vector<OdDbObjectId> lostReactors;
    for (const OdDbObjectId& reactor : object->persistentReactors())
      if (missing(reactor))
        lostReactors.push_back(reactor);
    const bool lostOwner = missing(object->ownerId());
    for (const OdDbObjectId& reactor : lostReactors)
      report(object, OdString(QStringLiteral("reactor %1 missing").arg(handleText(reactor).qstr())),
             OdString(u"reactor removed"));
    OdDbObjectId owner;
    if (lostOwner)
    {
      owner = containerOf(&stub);
      report(object, OdString(QStringLiteral("owner %1 missing").arg(handleText(object->ownerId()).qstr())),
             OdString(QStringLiteral("owner set to %1").arg(handleText(owner).qstr())));
    }
    if (!fix || (lostReactors.empty() && !lostOwner))
      continue;
    OdDbObjectPtr open = id.openObject(OdDb::kForWrite, true);
    if (open.isNull())
      continue;
    for (const OdDbObjectId& reactor : lostReactors)
      open->removePersistentReactor(reactor);
    if (lostOwner)
      open->setOwnerId(owner);
  }

  for (const OdDbObjectId& id : dictionaries)
  {
    auto* dictionary = static_cast<OdDbDictionary*>(id.stub()->object);
    std::vector<OdDbObjectId> lost;
    for (const OdDbDictionary::Entry& entry : dictionary->entries())
      if (missing(entry.id))
      {
        lost.push_back(entry.id);
        report(dictionary, OdString(QStringLiteral("entry \"%1\" names missing %2").arg(entry.name.qstr(), handleText(entry.id).qstr())),
               OdString(u"entry removed"));
      }
    if (fix && !lost.empty())
      if (OdDbDictionaryPtr open = OdDbDictionary::cast(id.openObject(OdDb::kForWrite, true).get()); !open.isNull())
        for (const OdDbObjectId& entry : lost)
          open->remove(entry);
  }

  for (const OdDbObjectId& id : layouts)
  {
    auto* layout = static_cast<OdDbLayout*>(id.stub()->object);
    // A block reference that names another kind of object (the layout itself, a loop of the
    // file's handles) leaves the layout without a block as much as a missing one.
    const OdDbObjectId named = layout->getBlockTableRecordId();
    if (!named.isNull() && !missing(named) && named.stub()->object->isKindOf(OdDbBlockTableRecord::desc()))
      continue;
    const bool wrongKind = !named.isNull() && !missing(named);
    // The block that names this layout as its own, when one does.
    OdDbObjectId block;
    if (auto* blocks = dynamic_cast<OdDbSymbolTable*>(liveObject(impl->blockTable)))
      for (const OdDbObjectId& record : blocks->recordIds())
        if (auto* btr = dynamic_cast<OdDbBlockTableRecord*>(liveObject(record)); btr && btr->getLayoutId() == id)
          block = record;
    const OdString name(QString::fromLatin1(wrongKind ? "layout \"%1\": %2 is no block" : "layout \"%1\": block %2 missing")
                            .arg(layout->getLayoutName().qstr(), handleText(named).qstr()));
    if (!block.isNull())
    {
      report(layout, name, OdString(QStringLiteral("bound to block %1").arg(handleText(block).qstr())));
      if (fix)
        if (OdDbLayoutPtr open = OdDbLayout::cast(id.openObject(OdDb::kForWrite, true).get()); !open.isNull())
          open->setBlockTableRecordId(block);
      continue;
    }
    report(layout, name, OdString(u"layout removed"));
    if (!fix)
      continue;
    if (liveObject(layout->ownerId()))
      if (OdDbDictionaryPtr open = OdDbDictionary::cast(layout->ownerId().openObject(OdDb::kForWrite, true).get()); !open.isNull())
        open->remove(id);
    if (OdDbObjectPtr open = id.openObject(OdDb::kForWrite, true); !open.isNull())
      open->erase(true);
  }
  return faults;
}
} // namespace

void OdDbDatabase::readFile(OdStreamBuf* stream, bool)
{
  const QByteArray data = restOf(stream);
  m_impl->setFileName(stream->fileName());
  readDxf(data.constData(), static_cast<std::size_t>(data.size()));
}

void OdDbDatabase::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo)
{
  const QByteArray data = restOf(stream);
  m_impl->setFileName(stream->fileName());
  // Without a report of the caller's the faults are still repaired.
  OdDbAuditInfo own;
  OdDbAuditInfo* audit = auditInfo ? auditInfo : &own;
  readDxfWithAudit(data.constData(), static_cast<std::size_t>(data.size()), audit);
  auditDatabase(audit);
}

int OdDbDatabase::auditDatabase(OdDbAuditInfo* auditInfo)
{
  OdDbAuditInfo own;
  OdDbAuditInfo* audit = auditInfo ? auditInfo : &own;
  const bool fix = audit->fixErrors();
  bool disabled = m_impl->undoDisabled;
  m_impl->undoDisabled = true;
  int faults = 0;
  auto isA = [](const OdDbObjectId& id, OdRxClass* cls) {
    OdDbStub* stub = id.stub();
    return stub && stub->object && !stub->erased && stub->object->isKindOf(cls);
  };
  const OdDbObjectId layerZero = getLayerZeroId();
  const OdDbObjectId byLayer = getLinetypeByLayerId();
  auto fault = [&](const OdRxObject* object, const OdString& value, const OdString& validation,
                   const OdString& fixedTo) {
    ++faults;
    audit->errorsFound(1);
    audit->printError(object, value, validation, fix ? fixedTo : OdString(u"not fixed"));
    if (fix)
      audit->errorsFixed(1);
  };
  std::vector<OdDbObjectId> entities;
  for (OdDbStub& stub : m_impl->stubStore)
    if (stub.object && !stub.erased && dynamic_cast<OdDbEntity*>(stub.object))
      entities.push_back(OdDbObjectId(&stub));
  for (const OdDbObjectId& id : entities)
  {
    OdDbEntity* entity = static_cast<OdDbEntity*>(id.stub()->object);
    const bool badLayer = !isA(entity->layerId(), OdDbLayerTableRecord::desc());
    const bool badLinetype = !entity->linetypeId().isNull() && !isA(entity->linetypeId(), OdDbLinetypeTableRecord::desc());
    if (badLayer)
      fault(entity, OdString(u"invalid layer"), OdString(u"a layer of the drawing"), OdString(u"set to layer 0"));
    if (badLinetype)
      fault(entity, OdString(u"invalid linetype"), OdString(u"a linetype of the drawing"), OdString(u"set to ByLayer"));
    if (fix && (badLayer || badLinetype))
    {
      OdDbEntityPtr open = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
      if (badLayer)
        open->setLayer(layerZero);
      if (badLinetype)
        open->setLinetype(byLayer);
    }
  }
  if (!isA(getCLAYER(), OdDbLayerTableRecord::desc()))
  {
    fault(this, OdString(u"CLAYER invalid"), OdString(u"a layer of the drawing"), OdString(u"set to layer 0"));
    if (fix)
      m_impl->header.m_CLAYER = layerZero;
  }
  faults += repairReferences(m_impl, audit);
  m_impl->undoDisabled = disabled;
  return faults;
}

void OdDbDatabase::readFile(const OdString& fileName, bool)
{
  QFile file(fileName.qstr());
  if (!file.exists())
    throw OdError_FileNotFound(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw OdError_CantOpenFile(fileName);
  // Mapped rather than copied: a large drawing is read straight from the page cache.
  const qint64 size = file.size();
  const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
  QByteArray copy;
  const char* data = reinterpret_cast<const char*>(mapped);
  if (!mapped && size > 0)
  {
    copy = file.readAll();
    data = copy.constData();
  }
  readDxf(data ? data : "", static_cast<std::size_t>(mapped ? size : copy.size()));
  m_impl->setFileName(fileName);
}

void OdDbDatabase::readDxf(const char* data, std::size_t size) { readDxfWithAudit(data, size, nullptr); }

void OdDbDatabase::readDxfWithAudit(const char* data, std::size_t size, OdDbAuditInfo* auditInfo)
{
  // A DWG file starts with its version text "AC10xx".
  if (size >= 6 && data[0] == 'A' && data[1] == 'C' && data[2] == '1' && data[3] >= '0' && data[3] <= '9')
    throw OdError(eDwgNotSupported);
  bool disabled = m_impl->undoDisabled;
  m_impl->undoDisabled = true;
  try
  {
    OdDxfReader reader(this);
    reader.setAuditInfo(auditInfo);
    reader.read(data, size);
    m_impl->originalType = reader.isBinary() ? OdDb::kDxb : OdDb::kDxf;
    // A plain read still leaves no reference to a missing object: what the file names but
    // does not hold is repaired quietly (a recovery's audit reports it).
    if (!auditInfo)
    {
      OdDbAuditInfo quiet;
      quiet.setFixErrors(true);
      repairReferences(m_impl, &quiet);
    }
    OdDbStandardContents::readDraftingFromActiveViewport(this);
  }
  catch (const std::bad_alloc&)
  {
    // A file may state sizes beyond any memory: the read fails, the program goes on.
    m_impl->undoDisabled = disabled;
    throw OdError(eOutOfMemory, OdString(QCoreApplication::translate("OdDbDatabase", "Not enough memory to read the DXF file")));
  }
  catch (const std::length_error&)
  {
    m_impl->undoDisabled = disabled;
    throw OdError(eOutOfMemory, OdString(QCoreApplication::translate("OdDbDatabase", "Not enough memory to read the DXF file")));
  }
  catch (const OdError& error)
  {
    m_impl->undoDisabled = disabled;
    // The application hears of the failed read (its log of the engine's exceptions).
    if (CFxRootExtension* root = GetFxRootExtension())
    {
      const OdString file(u"OdDbDatabase.cpp");
      const OdString line(QString::number(__LINE__));
      root->logError(&error, &file, &line);
    }
    throw;
  }
  catch (...)
  {
    m_impl->undoDisabled = disabled;
    throw;
  }
  m_impl->undoDisabled = disabled;
  // The fonts the drawing's text styles name are placed, or substituted, once it is whole.
  OdDbTextStyleFonts::place(this);
}

void OdDbDatabase::writeFile(OdStreamBuf* stream, OdDb::SaveType saveType, OdDb::DwgVersion version,
                             bool, int dxfPrecision)
{
  if (!stream)
    throw OdError(eInvalidInput);
  if (saveType != OdDb::kDxf)
    throw OdError(eDwgNotSupported);
  if (version != OdDb::vAC15 && version != OdDb::vAC18 && version != OdDb::vAC21 && version != OdDb::vAC24)
    throw OdError(eInvalidDwgVersion);
  // A dimension goes out with the block that draws it, as readers expect (not an undoable
  // change: the drawing shows the same before and after).
  {
    const bool undoWasOff = isUndoRecordingDisabled();
    disableUndoRecording(true);
    try
    {
      OdDbDimension::makeMissingBlocks(this);
    }
    catch (...)
    {
      disableUndoRecording(undoWasOff);
      throw;
    }
    disableUndoRecording(undoWasOff);
  }
  OdDbStandardContents::writeDraftingToActiveViewport(this);
  OdDxfWriter writer(this, version, dxfPrecision);
  writer.write(stream);
  m_impl->written = true;
  m_impl->savedVersion = version;
}

OdString OdDbDatabase::getFilename() const { return m_impl->fileName; }

void OdDbDatabase::setFilename(const OdString& fileName) { m_impl->setFileName(fileName); }

OdDb::DwgVersion OdDbDatabase::originalFileVersion() const { return m_impl->originalVersion; }

OdDb::DwgVersion OdDbDatabase::lastSavedAsVersion() const
{
  return m_impl->written ? m_impl->savedVersion : m_impl->originalVersion;
}

OdDb::SaveType OdDbDatabase::originalFileType() const { return m_impl->originalType; }

bool OdDbDatabase::securityParams(OdSecurityParams& params) const
{
  if (!m_impl->security)
    return false;
  params = *m_impl->security;
  return true;
}

void OdDbDatabase::setSecurityParams(const OdSecurityParams& params, bool)
{
  m_impl->security = params;
}

// ---- Objects ------------------------------------------------------------------------------------------

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId, const OdDbHandle& handle)
{
  if (!object)
    throw OdError(eNullObjectPointer);
  if (object->isDBRO())
    throw OdError(eAlreadyInDb);
  OdDbObjectId id = m_impl->attach(object, handle.value());
  if (!ownerId.isNull())
    object->m_ownerId = ownerId;
  object->m_openMode = OdDb::kForWrite;
  object->m_newObject = true;
  object->subAppended();
  m_impl->recordObjectAppended(object);
  m_impl->fire([&](OdDbDatabaseReactor* r) { r->objectAppended(this, object); });
  // The object counts as open for write while the caller holds it; when only the database's
  // reference is left it is closed.
  if (object->numRefs() <= 1)
    object->closedByLastReference();
  return id;
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound)
{
  return OdDbObjectId(m_impl->stubFor(handle.value(), createIfNotFound));
}

OdDbHandle OdDbDatabase::handseed() const { return OdDbHandle(m_impl->handseed); }

OdUInt64 OdDbDatabase::approxNumObjects() const { return m_impl->stubStore.size(); }

// ---- Well-known ids ------------------------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getBlockTableId() const { return m_impl->blockTable; }
OdDbObjectId OdDbDatabase::getLayerTableId() const { return m_impl->layerTable; }
OdDbObjectId OdDbDatabase::getLinetypeTableId() const { return m_impl->linetypeTable; }
OdDbObjectId OdDbDatabase::getTextStyleTableId() const { return m_impl->textStyleTable; }
OdDbObjectId OdDbDatabase::getDimStyleTableId() const { return m_impl->dimStyleTable; }
OdDbObjectId OdDbDatabase::getUCSTableId() const { return m_impl->ucsTable; }
OdDbObjectId OdDbDatabase::getViewTableId() const { return m_impl->viewTable; }
OdDbObjectId OdDbDatabase::getViewportTableId() const { return m_impl->viewportTable; }
OdDbObjectId OdDbDatabase::getRegAppTableId() const { return m_impl->regAppTable; }
OdDbObjectId OdDbDatabase::getNamedObjectsDictionaryId() const { return m_impl->nod; }
OdDbObjectId OdDbDatabase::getModelSpaceId() const { return m_impl->modelSpace; }
OdDbObjectId OdDbDatabase::getPaperSpaceId() const { return m_impl->paperSpace; }
OdDbObjectId OdDbDatabase::getLayerZeroId() const { return m_impl->layerZero; }
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const { return m_impl->ltByLayer; }
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const { return m_impl->ltByBlock; }
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const { return m_impl->ltContinuous; }
OdDbObjectId OdDbDatabase::getRegAppAcadId() const { return m_impl->regAppAcad; }
OdDbObjectId OdDbDatabase::getTextStyleStandardId() const { return m_impl->styleStandard; }
OdDbObjectId OdDbDatabase::getDimStyleStandardId() const { return m_impl->dimStandard; }

OdDbObjectId OdDbDatabase::getLayerDefpointsId(bool createIfNotFound)
{
  return OdDbStandardContents::layerDefpoints(this, createIfNotFound);
}

OdDbObjectId OdDbDatabase::getActiveViewportId() const { return OdDbStandardContents::activeViewport(this); }

OdDbObjectId OdDbDatabase::getLayoutDictionaryId(bool createIfNotFound)
{
  return OdDbStandardContents::namedDictionary(this, OdString(u"ACAD_LAYOUT"), createIfNotFound);
}

OdDbObjectId OdDbDatabase::getPlotSettingsDictionaryId(bool createIfNotFound)
{
  return OdDbStandardContents::namedDictionary(this, OdString(u"ACAD_PLOTSETTINGS"), createIfNotFound);
}

OdDbObjectId OdDbDatabase::getTableStyleDictionaryId(bool createIfNotFound)
{
  return OdDbStandardContents::namedDictionary(this, OdString(u"ACAD_TABLESTYLE"), createIfNotFound);
}

OdDbObjectId OdDbDatabase::getGroupDictionaryId(bool createIfNotFound)
{
  return OdDbStandardContents::namedDictionary(this, OdString(u"ACAD_GROUP"), createIfNotFound);
}

// ---- Layouts ------------------------------------------------------------------------------------------

static OdDbObjectId layoutOfBlock(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject());
  return btr.isNull() ? OdDbObjectId() : btr->getLayoutId();
}

OdDbObjectId OdDbDatabase::getActiveLayoutBTRId() const
{
  return m_impl->header.m_TILEMODE ? m_impl->modelSpace : m_impl->paperSpace;
}

OdDbObjectId OdDbDatabase::currentLayoutId() const { return layoutOfBlock(getActiveLayoutBTRId()); }

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& name) const
{
  OdDbDictionaryPtr dict = OdDbDictionary::cast(
      OdDbStandardContents::namedDictionary(const_cast<OdDbDatabase*>(this), OdString(u"ACAD_LAYOUT"), false).openObject());
  return dict.isNull() ? OdDbObjectId() : dict->getAt(name);
}

OdString OdDbDatabase::findActiveLayout(bool allowModel) const
{
  const OdDbObjectId block = allowModel ? getActiveLayoutBTRId() : m_impl->paperSpace;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutOfBlock(block).openObject());
  return layout.isNull() ? OdString() : layout->getLayoutName();
}

void OdDbDatabase::setCurrentLayout(const OdString& layoutName)
{
  OdDbObjectId id = findLayoutNamed(layoutName);
  if (id.isNull())
    throw OdError(eKeyNotFound);
  setCurrentLayout(id);
}

void OdDbDatabase::setCurrentLayout(const OdDbObjectId& layoutId)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (layout.isNull())
    throw OdError(eInvalidInput);
  const OdDbObjectId previous = currentLayoutId();
  if (previous == layoutId)
    return;
  // The layout manager's reactors hear which layout is left and which became current.
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  {
    OdDbLayoutPtr left = OdDbLayout::cast(previous.openObject());
    manager.fireLayoutToBeSwitched(left.isNull() ? OdString() : left->getLayoutName(), previous);
  }
  manager.fireLayoutToBeActivated(layout->getLayoutName(), layoutId);
  OdDbObjectId block = layout->getBlockTableRecordId();
  if (block == m_impl->modelSpace)
  {
    if (!m_impl->header.m_TILEMODE)
      OdDbDatabase::setTILEMODE(true);
  }
  else
  {
    if (block != m_impl->paperSpace)
    {
      // Another paper layout becomes the active one: its block takes the *Paper_Space name.
      OdDbStandardContents::swapPaperSpace(this, block);
    }
    if (m_impl->header.m_TILEMODE)
      OdDbDatabase::setTILEMODE(false);
  }
  manager.fireLayoutSwitched(layout->getLayoutName(), layoutId);
}

// ---- Computed header variables ---------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getCTAB() const { return currentLayoutId(); }

void OdDbDatabase::setCTAB(OdDbObjectId value) { setCurrentLayout(value); }

OdString OdDbDatabase::computedDwgName() const { return OdString(QFileInfo(m_impl->fileName.qstr()).fileName()); }

OdString OdDbDatabase::getDWGNAME() const
{
  if (m_impl->dwgName)
    return *m_impl->dwgName;
  OdString n = computedDwgName();
  return n.isEmpty() ? OdString(u"Drawing1.dwg") : n;
}

void OdDbDatabase::setDWGNAME(OdString value) { m_impl->dwgName = value; }

OdString OdDbDatabase::getDWGPREFIX() const
{
  if (m_impl->dwgPrefix)
    return *m_impl->dwgPrefix;
  if (m_impl->fileName.isEmpty())
    return OdString();
  QString dir = QFileInfo(m_impl->fileName.qstr()).absolutePath();
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return OdString(QDir::toNativeSeparators(dir));
}

void OdDbDatabase::setDWGPREFIX(OdString value) { m_impl->dwgPrefix = value; }

bool OdDbDatabase::getDWGTITLED() const { return m_impl->dwgTitled ? *m_impl->dwgTitled : !m_impl->fileName.isEmpty(); }

void OdDbDatabase::setDWGTITLED(bool value) { m_impl->dwgTitled = value; }

OdString OdDbDatabase::getLOGINNAME() const
{
  if (m_impl->loginName)
    return *m_impl->loginName;
  QByteArray user = qgetenv("USER");
  if (user.isEmpty())
    user = qgetenv("LOGNAME");
  return OdString(QString::fromLocal8Bit(user));
}

void OdDbDatabase::setLOGINNAME(OdString value) { m_impl->loginName = value; }

OdDbDate OdDbDatabase::getDATE() const { return OdDbDate::localNow(); }

void OdDbDatabase::setDATE(OdDbDate) {}

// ---- Stored header variables ------------------------------------------------------------------------

namespace {
template <class T> bool sameValue(const T& a, const T& b) { return a == b; }
}  // namespace

#define ODDB_COMPUTED_VAR(NAME, DXF, Type, code, def, v0, v1) \
  void odDbSet##NAME(OdDbDatabase* db, Type value) { db->impl()->header.m_##NAME = value; }
int OdDbDatabase::dimfit() const
{
  return OdDmUtil::dimfit(getDIMATFIT(), getDIMTMOVE());
}

void OdDbDatabase::setDimfit(int value)
{
  if (value < 0 || value > 5)
    throw OdError_InvalidSysvarValue(OdString(L"DIMFIT"), 0, 5);
  setDIMATFIT(OdInt16(value <= 3 ? value : 3));
  setDIMTMOVE(OdInt16(value <= 3 ? 0 : value - 3));
}

// VIEWCTR and VIEWSIZE tell the view of model space as the active viewport record keeps it
// (the view commands move the record); the stored copy answers on a sheet, or when the drawing
// has no such record or its view is not usable.
namespace {
constexpr int shownViewPart(std::string_view name)
{
  return name == "VIEWCTR" ? 1 : name == "VIEWSIZE" ? 2 : 0;
}

OdDbViewportTableRecordPtr shownViewRecord(const OdDbDatabase* db)
{
  if (!db->getTILEMODE())
    return OdDbViewportTableRecordPtr();
  try {
    return OdDbViewportTableRecord::cast(db->getActiveViewportId().openObject(OdDb::kForRead));
  } catch (const OdError&) {
    return OdDbViewportTableRecordPtr();
  }
}

template <class T>
T headerRead(const OdDbDatabase*, std::integral_constant<int, 0>, const T& stored)
{
  return stored;
}

OdGePoint3d headerRead(const OdDbDatabase* db, std::integral_constant<int, 1>, const OdGePoint3d& stored)
{
  const OdDbViewportTableRecordPtr record = shownViewRecord(db);
  if (record.isNull())
    return stored;
  const OdGePoint2d c = record->centerPoint();
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(record->height() > 0) || !std::isfinite(record->height()))
    return stored;
  return OdGePoint3d(c.x, c.y, stored.z);
}

double headerRead(const OdDbDatabase* db, std::integral_constant<int, 2>, const double& stored)
{
  const OdDbViewportTableRecordPtr record = shownViewRecord(db);
  const double h = record.isNull() ? 0.0 : record->height();
  return h > 0 && std::isfinite(h) ? h : stored;
}
} // namespace

#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1)                                          \
  Type OdDbDatabase::get##NAME() const                                                              \
  {                                                                                                 \
    return headerRead(this, std::integral_constant<int, shownViewPart(#NAME)>(), m_impl->header.m_##NAME); \
  }                                                                                                 \
  void OdDbDatabase::set##NAME(Type value)                                                           \
  {                                                                                                 \
    if (sameValue(m_impl->header.m_##NAME, value))                                                      \
      return;                                                                                       \
    static const OdDbHeaderVarDesc* desc = odDbFindHeaderVar(OdString(#NAME));                      \
    static const OdString name(#NAME);                                                              \
    m_impl->fire([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(this, name); });           \
    if (OdDbUndoFiler* f = m_impl->activeUndoFiler())                                               \
    {                                                                                               \
      OdDbHeaderValue old;                                                                          \
      desc->getStored(this, old);                                                                   \
      f->wrAddress(OdDbDatabase::desc());                                                           \
      writeHeaderUndo(f, static_cast<OdInt16>(odDbHeaderVarIndex(desc)), old);                      \
    }                                                                                               \
    m_impl->header.m_##NAME = value;                                                                    \
    m_impl->fire([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(this, name); });             \
  }                                                                                                 \
  void odDbSet##NAME(OdDbDatabase* db, Type value) { db->impl()->header.m_##NAME = value; }
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR
#undef ODDB_COMPUTED_VAR

// ---- System variables by name ------------------------------------------------------------------------

// A variable's name as the tables keep it; a name of ASCII capitals, digits and signs (as the
// program's own calls give them) is shared, not copied.
static OdString upperName(const OdString& name)
{
  for (const QChar c : name.qstr())
    if (c.unicode() >= 0x80 || (c.unicode() >= u'a' && c.unicode() <= u'z'))
      return OdString(name.qstr().toUpper());
  return name;
}

static OdSysVarInfo* sysVarEntry(const OdString& name)
{
  // Looked up with every variable read or set by name: odSysVarInfo keeps the last entries
  // found (the dictionary holds them).
  return odSysVarInfo(name).get();
}

OdResBufPtr OdDbDatabase::getSysVar(const OdString& name) const
{
  const OdString upper = upperName(name);
  if (OdSysVarInfo* info = sysVarEntry(upper))
  {
    if (info->m_getFunc)
      return info->m_getFunc(this);
  }
  const OdDbHeaderVarDesc* d = odDbFindHeaderVar(upper);
  if (!d)
    throw OdError(eInvalidInput);
  return d->sysVarGet(this);
}

namespace {
bool sameHeaderValue(const OdDbHeaderValue& a, const OdDbHeaderValue& b)
{
  return a.i == b.i && a.d[0] == b.d[0] && a.d[1] == b.d[1] && a.d[2] == b.d[2] && a.s == b.s
         && a.id == b.id;
}

// A header variable set by name through the engine's own entry: the drawing's reactors hear of
// it from the setter, the editor's reactors (who follow variables typed or set by a script)
// from here, once the value has changed.
void setHeaderVariable(OdDbDatabase* db, const OdDbHeaderVarDesc* d, const OdString& name, const OdResBuf* value)
{
  OdDbHeaderValue before;
  d->getStored(db, before);
  d->sysVarSet(db, value);
  OdDbHeaderValue after;
  d->getStored(db, after);
  if (sameHeaderValue(before, after))
    return;
  if (OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor()); !editor.isNull())
    editor->fire_sysVarChanged(db, name);
}
}  // namespace

void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* value)
{
  const OdString upper = upperName(name);
  const OdDbHeaderVarDesc* d = odDbFindHeaderVar(upper);
  if (OdSysVarInfo* info = sysVarEntry(upper))
  {
    if (!info->m_setFunc)
      throw OdError(eInvalidInput);
    if (d && info->m_setFunc == d->sysVarSet)
      setHeaderVariable(this, d, upper, value);
    else
      info->m_setFunc(this, value);
    return;
  }
  if (!d || odDbHeaderVarReadOnly(d))
    throw OdError(eInvalidInput);
  setHeaderVariable(this, d, upper, value);
}

// ---- Undo ----------------------------------------------------------------------------------------

void OdDbDatabase::startUndoRecord()
{
  if (m_impl->replaying || (m_impl->undoBlocked && m_impl->stepOpen))
    return;
  m_impl->finishStep();
  m_impl->stepOpen = true;
  ++m_impl->stepSerial;
}

bool OdDbDatabase::isUndoBlockStarted() const { return m_impl->stepOpen; }

OdDbDwgFiler* OdDbDatabase::undoFiler() { return m_impl->activeUndoFiler(); }

void OdDbDatabase::disableUndoRecording(bool disable) { m_impl->undoDisabled = disable; }

bool OdDbDatabase::isUndoRecordingDisabled() const { return m_impl->undoDisabled; }

bool OdDbDatabase::isUndoing() const { return m_impl->replaying; }

bool OdDbDatabase::hasUndo() const
{
  if (m_impl->stepOpen && !m_impl->stepFiler->isEmpty())
    return true;
  return !m_impl->controller.isNull() && m_impl->controller->hasData();
}

bool OdDbDatabase::hasRedo() const { return !m_impl->redoSteps.empty(); }

void OdDbDatabase::clearUndo()
{
  if (m_impl->replaying)
    throw OdError(eInvalidInput);
  if (m_impl->stepFiler)
    m_impl->stepFiler->clear();
  if (!m_impl->controller.isNull())
    m_impl->controller->clearData();
  m_impl->redoSteps.clear();
}

namespace {
// A step undone or redone that made another layout current (a sheet switched to, made or
// deleted) is told to the layout manager's reactors as a switch is: the windows show the
// layout that is current now, not the one the step left.
OdDbObjectId currentLayoutOf(const OdDbDatabase* db)
{
  try {
    return db->currentLayoutId();
  } catch (const OdError&) {
    return OdDbObjectId();  // a drawing without its layouts yet
  }
}

void tellLayoutSwitchReplayed(OdDbDatabase* db, const OdDbObjectId& before)
{
  const OdDbObjectId now = currentLayoutOf(db);
  if (now == before)
    return;
  const auto nameOf = [](const OdDbObjectId& id) {
    try {
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
      return layout.isNull() ? OdString() : layout->getLayoutName();
    } catch (const OdError&) {
      return OdString();  // the layout left was made by the step undone, and is gone
    }
  };
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  manager.fireLayoutToBeSwitched(nameOf(before), before);
  const OdString name = nameOf(now);
  manager.fireLayoutToBeActivated(name, now);
  manager.fireLayoutSwitched(name, now);
}
}  // namespace

void OdDbDatabase::undo()
{
  if (m_impl->replaying)
    throw OdError(eInvalidInput);
  // Keep the redo steps across finishing the open step: they are only dropped by new changes.
  std::vector<QByteArray> redo = m_impl->redoSteps;
  const bool openHadContent = m_impl->stepOpen && !m_impl->stepFiler->isEmpty();
  m_impl->finishStep();
  if (!openHadContent)
    m_impl->redoSteps = redo;
  OdDbUndoController* ctl = undoController();
  if (!ctl->hasData())
    throw OdError(eEndOfFile);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  ctl->popData(stream);
  const OdDbObjectId layoutBefore = currentLayoutOf(this);
  m_impl->replay(stream->data(), true);
  m_impl->redoSteps.push_back(m_impl->replayFiler->data());
  m_impl->replayFiler.release();
  tellLayoutSwitchReplayed(this, layoutBefore);
}

void OdDbDatabase::redo()
{
  if (m_impl->replaying)
    throw OdError(eInvalidInput);
  if (m_impl->redoSteps.empty())
    throw OdError(eEndOfFile);
  m_impl->stepOpen = false;
  QByteArray step = m_impl->redoSteps.back();
  m_impl->redoSteps.pop_back();
  const OdDbObjectId layoutBefore = currentLayoutOf(this);
  m_impl->replay(step, false);
  QByteArray undoStep = m_impl->replayFiler->data();
  m_impl->replayFiler.release();
  if (!undoStep.isEmpty())
  {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew(undoStep);
    undoController()->pushData(stream, static_cast<OdUInt32>(undoStep.size()), kUndoStepType);
  }
  tellLayoutSwitchReplayed(this, layoutBefore);
}

void OdDbDatabase::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
  if (cls != OdDbDatabase::desc())
    return;
  OdInt16 kind = filer->rdInt16();
  if (kind != kUndoHeaderVar)
    return;
  int index = filer->rdInt16();
  int count = 0;
  const OdDbHeaderVarDesc* vars = odDbHeaderVars(&count);
  if (index < 0 || index >= count)
    return;
  OdDbHeaderValue v;
  v.i = filer->rdInt64();
  v.d[0] = filer->rdDouble();
  v.d[1] = filer->rdDouble();
  v.d[2] = filer->rdDouble();
  v.s = filer->rdString();
  v.id = filer->rdObjectId();
  // Through the engine's setter: it writes the inverse record and notifies.
  vars[index].setBase(this, v);
}

OdDbUndoController* OdDbDatabase::undoController()
{
  if (m_impl->controller.isNull())
    m_impl->controller = newUndoController();
  if (m_impl->controller.isNull())
    m_impl->controller = OdRxObjectImpl<OdDbMemoryUndoController>::createObject();
  return m_impl->controller.get();
}

void OdDbDatabase::setUndoController(OdDbUndoController* controller) { m_impl->controller = controller; }

OdDbUndoControllerPtr OdDbDatabase::newUndoController()
{
  if (OdDbHostAppServices* services = appServices())
  {
    try
    {
      OdDbUndoControllerPtr c = services->MakeUndoController();
      if (!c.isNull())
        return c;
    }
    catch (const OdError&)
    {
      // The host keeps none: the engine's own serves.
    }
  }
  return OdRxObjectImpl<OdDbMemoryUndoController>::createObject();
}

// ---- Reactors ---------------------------------------------------------------------------------------

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor)
    return;
  for (OdDbDatabaseReactor* r : m_impl->reactors)
    if (r == reactor)
      return;
  m_impl->reactors.push_back(reactor);
  ++m_impl->reactorChanges;
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor)
{
  auto& v = m_impl->reactors;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (*it == reactor)
    {
      v.erase(it);
      ++m_impl->reactorChanges;
      return;
    }
}

// ---- Extents ------------------------------------------------------------------------------------------

void OdDbDatabase::updateExt(bool) { OdDbStandardContents::updateExtents(this); }
