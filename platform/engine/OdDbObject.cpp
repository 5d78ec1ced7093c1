/*
 * Gives a database object its counted life, its open state, its place in a drawing and the common
 * fields that pass through the binary, DXF and undo filers. The stub ties an object to its handle
 * and database; an object without one passes the open checks freely. The drawing holds one
 * reference itself, so a count that falls to one means the last user has let go, which closes the
 * object and tells the reactors what changed. Setters call assertWriteEnabled before they touch a
 * field, and applyPartialUndo plays the undo records back while recording the opposite step. Undo
 * and copying share dwgOutFields and dwgInFields, so the two must keep the same order of fields.
 */
#include "OdDbObject.h"

#include "CFxDbExtension.h"
#include "CFxDbSharedReads.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbObjectReactor.h"
#include "OdDbObjectReactors.h"
#include "OdDbDictionary.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbMemoryFiler.h"
#include "OdDbObjectPool.h"
#include "OdDbStub.h"
#include "OdDbUndoFiler.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObject, OdRxObject)

namespace {
// What the application keeps per object (its extents, say) goes when the object changes or
// goes away.
void resetApplicationCaches(OdDbObject* object)
{
  if (CFxDbExtension* extension = GetFxDbExtension())
    extension->resetObjectCache(nullptr, object);
}

// Scopes of shared reads living (CFxDbSharedReads), and the locks of the objects' open states
// while one does: one of a few, picked by the 64 KB of memory the object is in, each on a cache
// line of its own. Objects made one after the other lie side by side, so a thread that walks
// its own run of them (a slice of a space being laid out) keeps taking the same few locks,
// whose lines stay in its core, rather than a lock another thread took last at every open and
// close.
std::atomic<int> g_sharedReads{0};
// Tied to the shift in openLockOf, which yields 6 bits: changing one without the other leaves
// locks unused or indexes past the array.
const unsigned kOpenLocks = 64;
struct alignas(64) OpenLock
{
  std::mutex lock;
};
OpenLock g_openLocks[kOpenLocks];

std::mutex& openLockOf(const OdDbObject* object)
{
  // The shift by 16 drops the place within a 64 KB block, so addresses 0x10000 and 0x1FFF8 both
  // become 1 and share a lock. The product spreads neighbouring blocks over the high bits, and its
  // top 6 bits give an index from 0 to 63.
  const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(object) >> 16) * 0x9E3779B97F4A7C15ull;
  return g_openLocks[h >> 58].lock;
}

// Kinds of the engine's own undo records of an object (payload after the class).
enum ObjectUndoKind : OdInt16
{
  // A kind names what happened, so replaying it does the reverse: a kUndoAppended record takes the
  // object out and writes kUndoUnappended, whose replay brings it back.
  kUndoModified = 1,
  kUndoAppended = 2,
  kUndoUnappended = 3,
  kUndoErased = 4,
  kUndoHandedOver = 5 // the class of the object handed over and its fields
};
}  // namespace

OdDbObject::OdDbObject() = default;

void* OdDbObject::operator new(std::size_t size) { return OdDbObjectPool::allocate(size); }

// The sized form of delete gives the pool the size along with the memory, as allocate was given
// it.
void OdDbObject::operator delete(void* p, std::size_t size) { OdDbObjectPool::release(p, size); }

OdDbObject::~OdDbObject()
{
  // The derived parts are already destroyed here, so a virtual call made on the object from either
  // function reaches this class's version at most.
  resetApplicationCaches(this);
  odDbObjectGoing(this);
}

void OdDbObject::addRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }

// For an object with a stub, one reference is the drawing's. With one user the count is 2; that
// user's release brings it to 1 and closes the object, which stays in the drawing. Only a count of
// 0 deletes it.
void OdDbObject::release()
{
  if (m_stub && g_sharedReads.load(std::memory_order_relaxed) > 0)
  {
    // Other threads may hold the object open for read: the count and the open state change
    // together, so that an open made between this close's count and its state keeps the
    // object open (the open takes the same lock after counting itself).
    bool lastOfOther = false;
    long n;
    {
      std::lock_guard<std::mutex> hold(openLockOf(this));
      n = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
      // A read close has nobody to notify, so it is finished under the lock. The flags are tested
      // before they are written, so a plain read close does not store to them.
      if (n == 1 && m_openMode == OdDb::kForRead)
      {
        m_openMode = OdDb::kNotOpen;
        if (m_newObject)
          m_newObject = false;
        if (m_modified)
          m_modified = false;
      }
      else
        lastOfOther = n == 1 && m_openMode != OdDb::kNotOpen;
    }
    // Deleting and closing after a write happen outside the lock: closing calls reactors, which
    // may open or release objects that share this lock, and a std::mutex must not be locked twice
    // by one thread.
    if (n == 0)
      delete this;
    else if (lastOfOther)
      closedByLastReference();
    return;
  }
  // The acquire-release order lets the thread that reaches zero see what the others wrote before
  // it deletes the object.
  long n = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0)
    delete this;
  else if (n == 1 && m_stub && m_openMode != OdDb::kNotOpen)
    closedByLastReference();
}

long OdDbObject::numRefs() const { return m_refs.load(std::memory_order_relaxed); }

OdDbObjectId OdDbObject::objectId() const { return OdDbObjectId(m_stub); }

OdDbHandle OdDbObject::getDbHandle() const { return m_stub ? m_stub->handle : OdDbHandle(); }

OdDbDatabase* OdDbObject::database() const { return m_stub ? m_stub->database : nullptr; }

void OdDbObject::setOwnerId(const OdDbObjectId& owner)
{
  // Setting the same owner again returns before the write check, so it works on an object open for
  // read and leaves no undo record.
  if (m_ownerId == owner)
    return;
  assertWriteEnabled();
  m_ownerId = owner;
}

// Moves the open state up only: a read open of an object already open for write leaves it
// writable. Reactors hear of a write open once, at the change to write, however many more write
// opens follow before it closes.
void OdDbObject::openedBy(OdDb::OpenMode mode)
{
  if (mode == OdDb::kForWrite)
  {
    if (m_openMode != OdDb::kForWrite)
    {
      // Set before the reactors are called, so a reactor that opens the object for write again
      // does not start a second round of notices.
      m_openMode = OdDb::kForWrite;
      if (OdDbDatabase* db = database())
        db->impl()->fire([&](OdDbDatabaseReactor* r) { r->objectOpenedForModify(db, this); });
      odDbFireObjectReactors(this, [&](OdDbObjectReactor* r) { r->openedForModify(this); });
    }
  }
  else if (m_stub && g_sharedReads.load(std::memory_order_relaxed) > 0)
  {
    // See release: the caller counted itself before this.
    std::lock_guard<std::mutex> hold(openLockOf(this));
    if (m_openMode == OdDb::kNotOpen)
      m_openMode = mode;
  }
  else if (m_openMode == OdDb::kNotOpen)
    m_openMode = mode;
}

// Counted, so scopes may nest or overlap. An open or close that finds the count at zero takes no
// lock, so the scope has to begin before threads share objects and last until they have closed
// them.
CFxDbSharedReads::CFxDbSharedReads() { g_sharedReads.fetch_add(1, std::memory_order_acq_rel); }

CFxDbSharedReads::~CFxDbSharedReads() { g_sharedReads.fetch_sub(1, std::memory_order_acq_rel); }

bool CFxDbSharedReads::Active() { return g_sharedReads.load(std::memory_order_relaxed) > 0; }

void OdDbObject::upgradeOpen() { openedBy(OdDb::kForWrite); }

void OdDbObject::downgradeOpen()
{
  if (m_openMode == OdDb::kForWrite)
  {
    // Sends the notices of a close for the changes made so far and clears the flags, but leaves
    // the object not open; the next line makes it readable again. A later upgradeOpen announces a
    // new write open.
    closedByLastReference();
    m_openMode = OdDb::kForRead;
  }
}

void OdDbObject::closedByLastReference()
{
  // Both values are taken before the mode and the flags are reset. An object still marked new
  // sends no modified notice for its first close.
  const bool wasWrite = m_openMode == OdDb::kForWrite;
  const bool notify = wasWrite && m_modified && !m_newObject;
  m_openMode = OdDb::kNotOpen;
  m_newObject = false;
  if (notify)
  {
    if (OdDbDatabase* db = database())
    {
      // Keep this object alive while reactors look at it.
      addRef();
      // The object's own reactors hear of the change before the database's.
      odDbFireObjectReactors(this, [&](OdDbObjectReactor* r) { r->modified(this); });
      db->impl()->fire([&](OdDbDatabaseReactor* r) { r->objectModified(db, this); });
      m_modified = false;
      // Takes back the reference added above without going through release, which would look at
      // the count and could start closing again.
      m_refs.fetch_sub(1, std::memory_order_acq_rel);
      return;
    }
  }
  m_modified = false;
}

void OdDbObject::assertReadEnabled() const
{
  // An object outside a drawing has no open state to keep, so it can be read at any time.
  if (m_stub && m_openMode == OdDb::kNotOpen)
    throw OdError(eNotOpenForRead);
}

// To be called before the field is changed, so that undo gets the old state; the setters here all
// do so. Pass autoUndo as false when the caller writes a record of its own, as erase does. With
// recordModified false, this call does not mark the object for the modified notice sent at its
// close.
void OdDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
  if (m_stub)
  {
    if (m_openMode != OdDb::kForWrite)
      throw OdError(eNotOpenForWrite);
    if (autoUndo)
      m_stub->database->impl()->recordObjectModified(this);
  }
  if (recordModified) {
    m_modified = true;
    resetApplicationCaches(this);
  }
}

OdDbDxfExtraTags& OdDbObject::dxfExtraTagsForWrite()
{
  // The list is made on first use; a null pointer stands for no tags.
  if (!m_extraTags)
    m_extraTags = std::make_unique<OdDbDxfExtraTags>();
  return *m_extraTags;
}

void OdDbObject::disableUndoRecording(bool disable)
{
  if (OdDbDatabase* db = database())
    db->disableUndoRecording(disable);
}

bool OdDbObject::isUndoRecordingDisabled() const
{
  OdDbDatabase* db = database();
  // Without a database there is nothing to record into, so recording counts as disabled.
  return db ? db->isUndoRecordingDisabled() : true;
}

bool OdDbObject::isUndoing() const
{
  OdDbDatabase* db = database();
  return db && db->isUndoing();
}

// The erased mark lives in the stub, not in the object, so it stays with the id when another
// object takes that id over.
bool OdDbObject::isErased() const { return m_stub && m_stub->erased; }

OdResult OdDbObject::erase(bool erasing)
{
  if (!m_stub)
    return eNotInDatabase;
  // Erasing twice gives eWasErased, while unerasing an object that is not erased is simply eOk.
  // Neither sends a notice.
  if (m_stub->erased == erasing)
    return erasing ? eWasErased : eOk;
  // The automatic record is left out because an erase is noted by its own record, which holds just
  // the old erased state.
  assertWriteEnabled(false, true);
  OdDbDatabaseImpl* impl = m_stub->database->impl();
  impl->recordObjectErased(this, m_stub->erased);
  m_stub->erased = erasing;
  // The class's own handling comes before the reactors, so they see its work done.
  subErase(erasing);
  OdDbDatabase* db = m_stub->database;
  odDbFireObjectReactors(this, [&](OdDbObjectReactor* r) { r->erased(this, erasing); });
  impl->fire([&](OdDbDatabaseReactor* r) { r->objectErased(db, this, erasing); });
  return eOk;
}

void OdDbObject::subErase(bool) {}

// Puts newObject in this object's place under the same id and handle. Every check comes before the
// first change, so an error result leaves both objects as they were.
OdResult OdDbObject::handOverTo(OdDbObject* newObject, bool keepXData, bool keepExtDict)
{
  if (!newObject || newObject == this)
    return eInvalidInput;
  if (!m_stub)
    return eNotInDatabase;
  if (m_openMode != OdDb::kForWrite)
    return eNotOpenForWrite;
  if (newObject->m_stub)
    return eAlreadyInDb;
  newObject->m_ownerId = m_ownerId;
  // The reactor list is copied, not moved, since this object's fields are still to be written to
  // the undo record in moveIdentity.
  newObject->m_reactors = m_reactors ? std::make_unique<std::vector<OdDbObjectId>>(*m_reactors) : nullptr;
  newObject->m_xdata = keepXData && m_xdata ? std::make_unique<OdDbXData>(*m_xdata) : nullptr;
  newObject->m_extDict = keepExtDict ? m_extDict : OdDbObjectId();
  moveIdentity(this, newObject);
  newObject->m_openMode = OdDb::kForWrite;
  // Marked modified and not new, so closing the new object sends the modified notice for the id it
  // took.
  newObject->m_modified = true;
  newObject->m_newObject = false;
  m_openMode = OdDb::kNotOpen;
  resetApplicationCaches(this);
  // The drawing's reference to this object; the last thing done, as it may be the last one.
  release();
  return eOk;
}

// Expects a stub on from and none on to. Does not drop the drawing's reference to from: both
// callers are running inside that object and release it as their last step.
void OdDbObject::moveIdentity(OdDbObject* from, OdDbObject* to)
{
  OdDbStub* stub = from->m_stub;
  OdDbDatabaseImpl* impl = stub->database->impl();
  if (OdDbUndoFiler* u = impl->activeUndoFiler())
  {
    // Found under the id by the object that takes it; the whole of the one that leaves.
    u->beginRecord(stub->handle.value(), to->isA());
    u->wrInt16(kUndoHandedOver);
    u->wrString(from->isA()->name());
    from->dwgOutFields(u);
    // The record gives everything back: no other of this step is needed.
    to->m_undoStep = impl->stepSerial;
  }
  // This is the drawing's own reference to the new object, taken because the stub now points to
  // it.
  to->addRef();
  stub->object = to;
  to->m_stub = stub;
  from->m_stub = nullptr;
}

void OdDbObject::subAppended() {}

void OdDbObject::createExtensionDictionary()
{
  // Does nothing when there is a dictionary already or when the object is not in a drawing, as the
  // dictionary needs a database to live in and an owner id.
  if (!m_extDict.isNull() || !m_stub)
    return;
  assertWriteEnabled();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  m_extDict = database()->addOdDbObject(dict, objectId());
  dict->setTreatElementsAsHard(true);
}

OdDbXData& OdDbObject::xDataItemsForWrite()
{
  if (!m_xdata)
    m_xdata = std::make_unique<OdDbXData>();
  return *m_xdata;
}

const std::vector<OdDbObjectId>& OdDbObject::persistentReactors() const
{
  // One shared empty list, so that a reference can be returned even when the object has none of
  // its own.
  static const std::vector<OdDbObjectId> none;
  return m_reactors ? *m_reactors : none;
}

void OdDbObject::addPersistentReactor(const OdDbObjectId& id)
{
  // A reactor that is already listed is left alone before the write check, so adding it again
  // needs no write open.
  for (const auto& r : persistentReactors())
    if (r == id)
      return;
  assertWriteEnabled();
  if (!m_reactors)
    m_reactors = std::make_unique<std::vector<OdDbObjectId>>();
  m_reactors->push_back(id);
}

void OdDbObject::removePersistentReactor(const OdDbObjectId& id)
{
  if (!m_reactors)
    return;
  for (auto it = m_reactors->begin(); it != m_reactors->end(); ++it)
    if (*it == id)
    {
      // Asked for only once the id is found, so removing an absent reactor needs no write open.
      // The loop ends right after the erase, which makes the iterator invalid.
      assertWriteEnabled();
      m_reactors->erase(it);
      return;
    }
}

// ---- Extended data as result buffers ---------------------------------------------------------

OdResBufPtr OdDbObject::xData(const OdString& regappName) const
{
  // The chain is built in order through tail, while head is what the caller gets; it stays null
  // when no application matches.
  OdResBufPtr head, tail;
  if (!m_xdata)
    return head;
  bool take = false;
  for (const OdDbXDataItem& item : m_xdata->items)
  {
    // A 1001 item starts an application's data and decides for all items up to the next one. With
    // A, 5, B, x, where A and B are 1001 names, asking for "b" gives B and x. An empty name takes
    // every application.
    if (item.code == 1001)
      take = regappName.isEmpty() || item.text.iCompare(regappName) == 0;
    if (!take)
      continue;
    OdResBufPtr rb = OdResBuf::newRb(item.code);
    if (item.code >= 1010 && item.code <= 1033)
      rb->setPoint3d(OdGePoint3d(item.v[0], item.v[1], item.v[2]));
    else if (item.code >= 1040 && item.code <= 1042)
      rb->setDouble(item.v[0]);
    else if (item.code == 1070)
      rb->setInt16(static_cast<OdInt16>(item.i));
    else if (item.code == 1071)
      rb->setInt32(static_cast<OdInt32>(item.i));
    else
      rb->setString(item.text);
    if (tail.isNull())
      head = rb;
    else
      tail->setNext(rb);
    tail = rb;
  }
  return head;
}

// Replaces the data of the applications named in the chain and leaves the others alone. A name
// with nothing after it removes that application's data, and a null chain changes no items.
void OdDbObject::setXData(const OdResBuf* xdata)
{
  assertWriteEnabled();
  OdDbXData& xd = xDataItemsForWrite();
  const OdResBuf* rb = xdata;
  while (rb)
  {
    // Only the first item can fail here, since the inner loop below stops at a 1001 or at the end;
    // so nothing has been replaced when this throws.
    if (rb->restype() != 1001)
      throw OdError(eBadDxfSequence);
    OdString app = rb->getString();
    // Remove the application's present data.
    std::vector<OdDbXDataItem> kept;
    bool skip = false;
    for (const OdDbXDataItem& item : xd.items)
    {
      // Leaves out the old run of this application, from its 1001 up to the next one. Names are
      // compared without regard to case.
      if (item.code == 1001)
        skip = item.text.iCompare(app) == 0;
      if (!skip)
        kept.push_back(item);
    }
    std::vector<OdDbXDataItem> added;
    OdDbXDataItem head;
    head.code = 1001;
    head.text = app;
    added.push_back(head);
    rb = rb->next();
    for (; rb && rb->restype() != 1001; rb = rb->next())
    {
      OdDbXDataItem item;
      item.code = rb->restype();
      if (item.code >= 1010 && item.code <= 1033)
      {
        OdGePoint3d p = rb->getPoint3d();
        item.v[0] = p.x;
        item.v[1] = p.y;
        item.v[2] = p.z;
      }
      else if (item.code >= 1040 && item.code <= 1042)
        item.v[0] = rb->getDouble();
      else if (item.code == 1070)
        item.i = rb->getInt16();
      else if (item.code == 1071)
        item.i = rb->getInt32();
      else
        item.text = rb->getString();
      added.push_back(item);
    }
    // A size of 1 is the name alone, which is not stored. Otherwise the new data goes to the end:
    // with A and B present, setting A gives B, then A.
    if (added.size() > 1)
      kept.insert(kept.end(), added.begin(), added.end());
    xd.items.swap(kept);
  }
}

// ---- Binary fields ----------------------------------------------------------------------------

void OdDbObject::dwgOutFields(OdDbDwgFiler* f) const
{
  // Each list is written as its count and then its items, and a missing list as 0. dwgInFields
  // reads in exactly this order, so a field added to one has to be added to the other at the same
  // place.
  f->wrHardOwnershipId(m_ownerId);
  f->wrHardOwnershipId(m_extDict);
  f->wrInt32(static_cast<OdInt32>(persistentReactors().size()));
  for (const auto& id : persistentReactors())
    f->wrSoftPointerId(id);
  const OdInt32 n = m_xdata ? static_cast<OdInt32>(m_xdata->items.size()) : 0;
  f->wrInt32(n);
  for (OdInt32 i = 0; i < n; ++i)
  {
    const OdDbXDataItem& item = m_xdata->items[static_cast<size_t>(i)];
    f->wrInt16(static_cast<OdInt16>(item.code));
    // Every item writes its text, three doubles and integer whatever its code, so the reader need
    // not know which of them the code uses.
    f->wrString(item.text);
    f->wrDouble(item.v[0]);
    f->wrDouble(item.v[1]);
    f->wrDouble(item.v[2]);
    f->wrInt64(item.i);
  }
  const OdInt32 ne = m_extraTags ? static_cast<OdInt32>(m_extraTags->size()) : 0;
  f->wrInt32(ne);
  for (OdInt32 i = 0; i < ne; ++i)
  {
    const OdDbDxfExtraTag& t = (*m_extraTags)[static_cast<size_t>(i)];
    f->wrInt16(static_cast<OdInt16>(t.code));
    f->wrString(t.value);
    f->wrString(t.subclass);
  }
}

// Copies the common fields into lists of its own. The stub, the reference count and the open state
// stay as they are, so the object keeps its own identity.
OdDbObject& OdDbObject::operator=(const OdDbObject& other)
{
  if (this == &other)
    return *this;
  // Empty lists come back as none, as from a filer.
  m_ownerId = other.m_ownerId;
  m_extDict = other.m_extDict;
  m_reactors = other.m_reactors && !other.m_reactors->empty()
                   ? std::make_unique<std::vector<OdDbObjectId>>(*other.m_reactors)
                   : nullptr;
  m_xdata = other.m_xdata && !other.m_xdata->items.empty() ? std::make_unique<OdDbXData>(*other.m_xdata) : nullptr;
  m_extraTags = other.m_extraTags && !other.m_extraTags->empty()
                    ? std::make_unique<OdDbDxfExtraTags>(*other.m_extraTags)
                    : nullptr;
  return *this;
}

OdResult OdDbObject::dwgInFields(OdDbDwgFiler* f)
{
  m_ownerId = f->rdHardOwnershipId();
  m_extDict = f->rdHardOwnershipId();
  OdInt32 n = f->rdInt32();
  // A negative count cannot come from dwgOutFields, so it is taken as a sign that the data is out
  // of step, before the list is touched.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_reactors.reset();
  if (n > 0)
  {
    m_reactors = std::make_unique<std::vector<OdDbObjectId>>();
    for (OdInt32 i = 0; i < n; ++i)
      m_reactors->push_back(f->rdSoftPointerId());
  }
  n = f->rdInt32();
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  if (n == 0)
    m_xdata.reset();
  else
  {
    OdDbXData& xd = xDataItemsForWrite();
    xd.items.clear();
    for (OdInt32 i = 0; i < n; ++i)
    {
      OdDbXDataItem item;
      item.code = f->rdInt16();
      item.text = f->rdString();
      item.v[0] = f->rdDouble();
      item.v[1] = f->rdDouble();
      item.v[2] = f->rdDouble();
      item.i = f->rdInt64();
      xd.items.push_back(item);
    }
  }
  n = f->rdInt32();
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  if (n == 0)
    m_extraTags.reset();
  else
  {
    m_extraTags = std::make_unique<OdDbDxfExtraTags>();
    for (OdInt32 i = 0; i < n; ++i)
    {
      OdDbDxfExtraTag t;
      t.code = f->rdInt16();
      t.value = f->rdString();
      t.subclass = f->rdString();
      m_extraTags->push_back(std::move(t));
    }
  }
  return eOk;
}

// ---- DXF --------------------------------------------------------------------------------------

void OdDbObject::dxfOutFields(OdDbDxfFiler*) const {}

bool OdDbObject::dxfInField(OdDbDxfFiler*, int) { return false; }

void OdDbObject::dxfInFinished() {}

// Sorts each item in turn: extended data, the object's own handle, reactor and dictionary groups
// and the owner are taken here. The rest is offered to the class through dxfInField, and what the
// class declines is kept as an extra tag with its subclass.
OdResult OdDbObject::dxfInFields(OdDbDxfFiler* f)
{
  bool seenSubclass = false;
  bool inXData = false;
  bool seenHandle = false;
  int code;
  while ((code = f->nextItem()) != -1)
  {
    // Codes from 1000 up are extended data only once a 1001 has named an application; before that
    // they are treated as ordinary fields.
    if (code >= 1000 && (code == 1001 || inXData))
    {
      inXData = true;
      OdDbXDataItem item;
      item.code = code;
      if (code >= 1010 && code <= 1013)
      {
        OdGePoint3d p = f->rdPoint3d();
        item.v[0] = p.x;
        item.v[1] = p.y;
        item.v[2] = p.z;
      }
      else if (code >= 1040 && code <= 1042)
        item.v[0] = f->rdDouble();
      else if (code == 1070 || code == 1071)
        item.i = f->rdInt64();
      else
        item.text = f->rdString();
      xDataItemsForWrite().items.push_back(item);
      continue;
    }
    switch (code)
    {
    case 5:
    case 105:
      // The record's own handle (105 in DIMSTYLE records, where 5 is a block name): the reader
      // bound the object to it already. Later 5 groups are data (the sort handles of a
      // SORTENTSTABLE).
      static const OdString kDimStyle(u"DIMSTYLE");
      if (!seenHandle && !seenSubclass && (code == 105 || isA()->dxfName() != kDimStyle))
      {
        seenHandle = true;
        continue;
      }
      break;
    case 102:
    {
      OdString group = f->rdString();
      if (!group.isEmpty() && group.getAt(0) == u'{')
      {
        const bool reactors = group.iCompare(OdString(u"{ACAD_REACTORS")) == 0;
        const bool xdict = group.iCompare(OdString(u"{ACAD_XDICTIONARY")) == 0;
        int c;
        while ((c = f->nextItem()) != -1)
        {
          // The group ends at the next 102 whatever its text. Groups other than the two known ones
          // are read past and not kept.
          if (c == 102)
            break;  // "}"
          if (reactors && c == 330)
          {
            OdDbObjectId id = f->rdObjectId();
            if (!id.isNull())
            {
              if (!m_reactors)
                m_reactors = std::make_unique<std::vector<OdDbObjectId>>();
              m_reactors->push_back(id);
            }
          }
          else if (xdict && c == 360)
            m_extDict = f->rdObjectId();
        }
        continue;
      }
      // A 102 that opens no group is data of the class's own (a record's marker text): kept
      // with the other tags, so that it is written back.
      if (!seenSubclass)
        continue;
      if (!m_extraTags)
        m_extraTags = std::make_unique<OdDbDxfExtraTags>();
      OdDbDxfExtraTag t;
      t.code = code;
      t.value = group;
      t.subclass = f->currentSubclass();
      m_extraTags->push_back(std::move(t));
      continue;
    }
    case 330:
      // Only a 330 before the first subclass marker, with no owner set yet, is the owner. A later
      // 330 is data of the class.
      if (!seenSubclass && m_ownerId.isNull())
      {
        m_ownerId = f->rdObjectId();
        continue;
      }
      break;
    case 100:
      seenSubclass = true;
      // The marker is dropped when the class takes it or does not keep unknown ones; otherwise it
      // falls through to the extra tags.
      if (dxfInField(f, code) || !keepsUnknownSubclassMarkers())
        continue;
      break;
    default:
      break;
    }
    // A marker that gets this far was already offered to the class above, so it is not offered a
    // second time.
    if (code == 100 || !dxfInField(f, code))
    {
      if (!m_extraTags)
      {
        // Classes that keep their tags as read keep most of them: room for the rest at once.
        m_extraTags = std::make_unique<OdDbDxfExtraTags>();
        // Room for the items left and the present one, so the list does not grow step by step.
        m_extraTags->reserve(f->itemsLeft() + 1);
      }
      if (f->filerType() == OdDbDxfFiler::kBagFiler && OdDxfCode::_getType(code) == OdDxfCode::Point)
      {
        // A chain's point item holds x, y and z at once: kept as the tags a file gives, the
        // point's code and the codes 10 and 20 above it.
        const OdGePoint3d p = f->rdPoint3d();
        const double xyz[3] = { p.x, p.y, p.z };
        for (int i = 0; i < 3; ++i)
        {
          OdDbDxfExtraTag t;
          // A point of code 11 becomes three tags with the codes 11, 21 and 31.
          t.code = code + 10 * i;
          // 17 significant digits are enough for a double to come back exactly from its text.
          t.value = OdString(QString::number(xyz[i], 'g', 17));
          t.subclass = f->currentSubclass();
          m_extraTags->push_back(std::move(t));
        }
        continue;
      }
      OdDbDxfExtraTag t;
      t.code = code;
      t.value = f->rdRawText();
      t.subclass = f->currentSubclass();
      m_extraTags->push_back(std::move(t));
    }
  }
  // Gives back the room reserved above when more than 4 places stayed empty.
  if (m_extraTags && m_extraTags->capacity() - m_extraTags->size() > 4)
    m_extraTags->shrink_to_fit();   // most tags were the class's own after all
  // With no marker in the record the tags have no subclass name, so each is given "*" instead.
  if (m_extraTags && !seenSubclass)
    for (OdDbDxfExtraTag& t : *m_extraTags)
      t.subclass = OdString(u"*");
  // Comes after the last item, so the class can rely on all its fields and the extra tags being in
  // place.
  dxfInFinished();
  return eOk;
}

OdString OdDbObject::dxfRecordName() const { return isA()->dxfName(); }

void OdDbObject::dxfOut(OdDbDxfFiler* f) const
{
  const OdString name = dxfRecordName();
  f->wrString(0, name);
  static const OdString kDimStyle(u"DIMSTYLE");
  f->wrHandle(name == kDimStyle ? 105 : 5, getDbHandle());
  // Only reactors that are in the drawing are written: a file never names an object it lacks.
  auto written = [](const OdDbObjectId& id) {
    const OdDbStub* stub = id.stub();
    return stub && stub->object && !stub->erased;
  };
  // Tested for the whole list first, so that a group with no reactor in it is not written.
  if (m_reactors && std::any_of(m_reactors->begin(), m_reactors->end(), written))
  {
    f->wrString(102, OdDbDxfFiler::marker(u"{ACAD_REACTORS"));
    for (const auto& id : *m_reactors)
      if (written(id))
        f->wrObjectId(330, id);
    f->wrString(102, OdDbDxfFiler::marker(u"}"));
  }
  if (!m_extDict.isNull() && !m_extDict.isErased())
  {
    f->wrString(102, OdDbDxfFiler::marker(u"{ACAD_XDICTIONARY"));
    f->wrObjectId(360, m_extDict);
    f->wrString(102, OdDbDxfFiler::marker(u"}"));
  }
  f->wrObjectId(330, m_ownerId);
  // The filer holds a plain pointer to this object's tags, or null, while the class writes its
  // fields. It is cleared after the flush, so the filer does not keep pointing into an object that
  // may go away.
  f->setExtraTags(m_extraTags.get());
  dxfOutFields(f);
  f->flushExtraTags();
  f->setExtraTags(nullptr);
  if (m_xdata)
  {
    // Extended data follows all other fields, in the order it was stored, so each 1001 name still
    // stands ahead of its own items.
    for (const OdDbXDataItem& item : m_xdata->items)
    {
      if (item.code >= 1010 && item.code <= 1013)
        f->wrPoint3d(item.code, OdGePoint3d(item.v[0], item.v[1], item.v[2]));
      else if (item.code >= 1040 && item.code <= 1042)
        f->wrDouble(item.code, item.v[0]);
      else if (item.code == 1070 || item.code == 1071)
        f->wrInt64(item.code, item.i);
      else
        f->wrString(item.code, item.text);
    }
  }
}

OdResult OdDbObject::dxfIn(OdDbDxfFiler* f) { return dxfInFields(f); }

// ---- Undo replay ------------------------------------------------------------------------------

void OdDbObject::applyPartialUndo(OdDbDwgFiler* f, OdRxClass* cls)
{
  // The records written here carry the object's own class, so one with another class is left
  // unread.
  if (cls != isA())
    return;
  OdDbDatabase* db = database();
  if (!db)
    return;
  OdDbDatabaseImpl* impl = db->impl();
  OdInt16 kind = f->rdInt16();
  switch (kind)
  {
  case kUndoModified:
  {
    // The present state is noted before the old one is read over it, so that this step can itself
    // be reversed.
    impl->recordObjectModified(this);
    dwgInFields(f);
    resetApplicationCaches(this);
    // Holds the object while the reactors look at it, as one of them may let go of it.
    addRef();
    odDbFireObjectReactors(this, [&](OdDbObjectReactor* r) { r->modified(this); });
    impl->fire([&](OdDbDatabaseReactor* r) { r->objectModified(db, this); });
    release();
    break;
  }
  case kUndoAppended:
  {
    // Undo of an append: the object leaves the drawing (erased, its id stays).
    if (OdDbUndoFiler* u = impl->activeUndoFiler())
    {
      // The opposite kind is recorded before the mark changes; without an active undo filer the
      // step is simply not recorded.
      u->beginRecord(getDbHandle(), isA());
      u->wrInt16(kUndoUnappended);
    }
    m_stub->erased = true;
    impl->fire([&](OdDbDatabaseReactor* r) { r->objectUnAppended(db, this); });
    break;
  }
  case kUndoUnappended:
  {
    if (OdDbUndoFiler* u = impl->activeUndoFiler())
    {
      u->beginRecord(getDbHandle(), isA());
      u->wrInt16(kUndoAppended);
    }
    m_stub->erased = false;
    impl->fire([&](OdDbDatabaseReactor* r) { r->objectReAppended(db, this); });
    break;
  }
  case kUndoHandedOver:
  {
    // Undo of a hand-over: the object that had the id, remade from its fields, takes it back.
    const OdRxClass* leftClass = odrxGetClass(f->rdString());
    // The class may no longer be registered, or may not make a database object; then nothing is
    // handed back and this object keeps the id.
    OdRxObjectPtr made = leftClass ? leftClass->create() : OdRxObjectPtr();
    OdDbObject* restored = dynamic_cast<OdDbObject*>(made.get());
    if (!restored || restored->m_stub)
      break;
    restored->dwgInFields(f);
    // Called while this object still has its stub. It also records the reverse hand-over when an
    // undo filer is active, with this object's fields in it.
    moveIdentity(this, restored);
    resetApplicationCaches(this);
    // Names the restored object, as this one no longer has the id.
    impl->fire([&](OdDbDatabaseReactor* r) { r->objectModified(db, restored); });
    // The drawing's reference to this object, the last thing done.
    release();
    return;
  }
  case kUndoErased:
  {
    bool wasErased = f->rdBool();
    // Notes the present mark before the old one is put back, then follows the same order as erase:
    // the class, the object's reactors, the database's reactors.
    impl->recordObjectErased(this, m_stub->erased);
    m_stub->erased = wasErased;
    subErase(wasErased);
    odDbFireObjectReactors(this, [&](OdDbObjectReactor* r) { r->erased(this, wasErased); });
    impl->fire([&](OdDbDatabaseReactor* r) { r->objectErased(db, this, wasErased); });
    break;
  }
  default:
    break;
  }
}

// ---- Copies -----------------------------------------------------------------------------------

OdRxObjectPtr OdDbObject::clone() const
{
  // The copy comes from the class's own create and gets no stub here, so it starts outside the
  // drawing.
  OdRxObjectPtr copy = isA()->create();
  OdDbObject* obj = static_cast<OdDbObject*>(copy.get());
  obj->copyFrom(this);
  return copy;
}

void OdDbObject::copyFrom(const OdRxObject* source)
{
  const OdDbObject* src = dynamic_cast<const OdDbObject*>(source);
  // Each has to be a kind of the other's class, which holds only when both are of the same class;
  // a parent or a child is refused, as is a null source.
  if (!src || !src->isKindOf(isA()) || !isKindOf(src->isA()))
    throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, isA());
  OdSmartPtr<OdDbMemoryFiler> filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  filer->setDatabase(src->database());
  src->dwgOutFields(filer);
  // The same filer is written and then read, so it has to go back to its start in between. Only
  // what the fields methods carry is copied, not the handle, the references or the open state.
  filer->seek(0);
  dwgInFields(filer);
}
