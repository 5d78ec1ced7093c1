#pragma once
// The database's private state: id table, header values, well-known ids, undo, reactors.
// Only the engine's own sources include this header.
#include <QVarLengthArray>
#include "OdDbDatabase.h"
#include "OdDbStub.h"
#include "OdDxfClassList.h"
#include "OdSecurityParams.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class OdDbUndoFiler;
class OdDbDatabaseReactor;

// The stubs of the id table, in blocks whose addresses never move (ids point at them).
class OdDbStubStore
{
public:
  static const std::size_t kPerBlock = 4096;
  OdDbStubStore() = default;
  OdDbStubStore(const OdDbStubStore&) = delete;
  OdDbStubStore& operator=(const OdDbStubStore&) = delete;
  ~OdDbStubStore() { clear(); }

  OdDbStub* add(OdDbDatabase* db, const OdDbHandle& h);
  std::size_t size() const { return m_size; }
  void clear();

  class iterator
  {
  public:
    iterator(const OdDbStubStore* s, std::size_t i) : m_s(s), m_i(i) {}
    OdDbStub& operator*() const { return m_s->m_blocks[m_i / kPerBlock][m_i % kPerBlock]; }
    iterator& operator++()
    {
      ++m_i;
      return *this;
    }
    bool operator!=(const iterator& o) const { return m_i != o.m_i; }

  private:
    const OdDbStubStore* m_s;
    std::size_t m_i;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, m_size); }

private:
  std::vector<OdDbStub*> m_blocks;
  std::size_t m_size = 0;
};

struct OdDbHeaderValues
{
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1) Type m_##NAME = def;
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR
};

class OdDbDatabaseImpl
{
public:
  explicit OdDbDatabaseImpl(OdDbDatabase* db);
  ~OdDbDatabaseImpl();

  static OdDbDatabaseImpl* of(const OdDbDatabase* db) { return db->impl(); }

  // Id table.
  OdDbStub* stubFor(OdUInt64 handle, bool create);
  OdDbStub* newStub(OdUInt64 handle);
  // Enters a stub in the handle index under its handle.
  void indexStub(OdDbStub* s);
  // Binds the object to a stub (new handle when handle is 0 or taken by another object).
  OdDbObjectId attach(OdDbObject* object, OdUInt64 handle);
  // While a file is read, the objects that need a new handle (those the reader makes itself,
  // and a file's objects without a handle or with one already taken) get theirs only once every
  // handle of the file is known, so none of them takes a handle the file uses later.
  void deferNewHandles();
  void assignDeferredHandles();
  void reserveObjects(std::size_t n);
  // Drops every object (destruction).
  void releaseAll();

  // Undo.
  OdDbUndoFiler* activeUndoFiler();
  // Records the state of an object before its first change in the open step.
  void recordObjectModified(OdDbObject* object);
  void recordObjectAppended(OdDbObject* object);
  void recordObjectErased(OdDbObject* object, bool wasErased);
  void finishStep();
  void replay(const QByteArray& step, bool undoing);

  // Reactors.
  template <class F> void fire(F f);

  OdDbDatabase* db;
  OdDbHostAppServices* services = nullptr;
  OdDbHeaderValues header;
  OdUInt64 handseed = 1;
  // Handle → stub: handles below the vector's size index it, others a hash. The vector grows
  // only to a size in proportion to the number of stubs (a file of a few objects with a
  // handle near the top of the range stays small); the hash entries it comes to cover move in.
  std::vector<OdDbStub*> stubsByHandle;
  std::unordered_map<OdUInt64, OdDbStub*> stubsSparse;
  static constexpr std::size_t kMinDense = 1u << 16;
  static constexpr std::size_t kDensePerStub = 8;
  // The lowest handle that may be free: where a new handle is looked for once the seed has
  // reached the top of the range.
  OdUInt64 freeHandleFloor = 1;
  // A handle no object or reference uses.
  OdUInt64 newHandle();
  OdDbStubStore stubStore;
  bool deferringHandles = false;
  std::size_t deferredHandles = 0;   // stubs waiting for their handle (handle 0, not indexed)

  OdString fileName;
  // Values the host set for the variables otherwise computed from the file name and the
  // environment; the file-name ones hold until a file is read into the database.
  std::optional<OdString> dwgName, dwgPrefix, loginName;
  std::optional<bool> dwgTitled;
  void setFileName(const OdString& name)
  {
    fileName = name;
    dwgName.reset();
    dwgPrefix.reset();
    dwgTitled.reset();
  }
  OdDb::DwgVersion originalVersion = OdDb::kDHL_CURRENT;
  bool written = false;                                   // writeFile succeeded once
  OdDb::DwgVersion savedVersion = OdDb::kDHL_CURRENT;     // the version it wrote then
  OdDb::SaveType originalType = OdDb::kDxf;
  // How the drawing is protected when saved; none until it is given some.
  std::optional<OdSecurityParams> security;

  // Well-known objects.
  OdDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable, ucsTable,
      viewTable, viewportTable, regAppTable, nod;
  OdDbObjectId modelSpace, paperSpace;
  OdDbObjectId layerZero, ltByLayer, ltByBlock, ltContinuous, regAppAcad, styleStandard, dimStandard;

  // Undo.
  bool undoDisabled = false;
  bool stepOpen = false;
  bool undoBlocked = false;
  bool replaying = false;
  OdUInt32 stepSerial = 1;
  OdSmartPtr<OdDbUndoFiler> stepFiler;     // records of the open step
  OdSmartPtr<OdDbUndoFiler> replayFiler;   // inverse records written while replaying
  OdDbUndoControllerPtr controller;
  std::vector<QByteArray> redoSteps;

  std::vector<OdDbDatabaseReactor*> reactors;
  OdUInt64 reactorChanges = 0;   // reactors added or removed

  // The CLASSES section of the file read, if any.
  std::unique_ptr<OdDxfClassList> dxfClasses;
};

template <class F> void OdDbDatabaseImpl::fire(F f)
{
  if (reactors.empty())
    return;
  // A reactor may add or remove reactors while notified: walk a copy (on the stack: every
  // object appended, changed or closed fires) and, once the list changed, skip removed ones.
  const QVarLengthArray<OdDbDatabaseReactor*, 16> copy(reactors.begin(), reactors.end());
  const OdUInt64 changes = reactorChanges;
  for (OdDbDatabaseReactor* r : copy)
  {
    bool present = reactorChanges == changes;
    for (size_t i = 0; !present && i < reactors.size(); ++i)
      present = reactors[i] == r;
    if (present)
      f(r);
  }
}
