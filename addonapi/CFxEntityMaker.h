#pragma once
// CFxEntityMaker: turns the chains an add-on hands to the make-entity operation into drawing
// objects. Each chain is one item: an ordinary entity or object, a dimension, or one piece of
// a complex entity (a polyline with its vertices, an insert with its attributes, a block
// definition with its contents), each closed by a sequence end or a block end. A state word
// kept from call to call says which complex entity is open; the pieces are collected as the
// maker's own copies and the entity is built when its closing item arrives.
//
// Every chain is an add-on's: a null chain, a loop, a missing type name or an item that does
// not fit the open context is refused with -5001 and leaves the maker idle.
#include "CKVTTableUtils.h"
#include "OdDbObjectId.h"
#include "OdRxClass.h"
#include "OdSmartPtr.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

struct kvt_resbufW;
class CFxAPIImpl;
class OdDbBlockTableRecord;
class OdDbObject;

class CFxEntityMaker
{
public:
  // Item kinds (the low byte of the state word holds the kind of the last accepted item).
  enum Kind : std::uint32_t {
    kRefused = 0, kOrdinary = 1, kTableRecord = 2, kDimension = 3, kVertex = 4, kAttribute = 5,
    kSequenceEnd = 6, kBlockEnd = 7, kPolyline = 8, kInsert = 9, kBlock = 10,
  };
  // Context bits of the state word.
  enum Context : std::uint32_t {
    PolylineOpen = 0x100, InsertOpen = 0x1000, BlockOpen = 0x10000, ContextMask = 0xFFF00,
  };

  // One piece of a block definition, or the polyline or insert being collected: copies of the
  // item's chain and of its vertex or attribute chains, owned.
  struct PendingRecord
  {
    PendingRecord() = default;
    PendingRecord(int kind, const kvt_resbufW* list);
    PendingRecord(const PendingRecord& other);
    PendingRecord& operator=(const PendingRecord& other);
    ~PendingRecord();
    // Appends a copy of a chain to the sub-lists; false when it cannot be copied.
    bool AddSubList(const kvt_resbufW* list);

    CFxAPIImpl* api = nullptr;
    int kind = 0; // 1 ordinary entity or object, 2 polyline, 3 insert
    kvt_resbufW* list = nullptr;
    std::vector<kvt_resbufW*> subLists;

  private:
    void FreeAll();
  };

  explicit CFxEntityMaker(CFxAPIImpl* api);
  virtual ~CFxEntityMaker();
  CFxEntityMaker(const CFxEntityMaker&) = delete;
  CFxEntityMaker& operator=(const CFxEntityMaker&) = delete;

  void SetCurrentList(const kvt_resbufW* list) { m_currentList = list; }
  OdDbObjectId& GetLastId() { return m_lastId; }
  void SetLastId(const OdDbObjectId& id) { m_lastId = id; }
  std::uint32_t State() const { return m_state; }

  int Classify(const kvt_resbufW* list, std::uint32_t* kind);
  // Runs the state machine for the current list: 5100 accepted, -5005 a block definition
  // completed, otherwise the failure.
  int Add(const std::uint32_t* kind);

  int AddInPolyline(std::uint32_t* state);
  int AddInInsert(std::uint32_t* state);
  int AddInBlock(std::uint32_t* state);
  int MakeNow(std::uint32_t* state);
  int BeginPolyline();
  int AddVertex();
  int EndPolyline();
  int BeginInsert();
  int AddAttribute();
  int EndInsert();
  int BeginBlock();
  int QueueForBlock();
  int CommitBlock();
  int MakeOrdinary();

  // Objects from chains.
  int CreateFromList(const kvt_resbufW* list, const OdDbObjectId& owner, OdDbObjectPtr& object,
                     OdDbObjectId& id);
  int MakeDimension(const kvt_resbufW* list, OdDbObjectId& id);
  int ClassForTypeName(const QString& upperName, OdRxClassPtr& cls);
  // Writes a chain (without its type name) into an object open for write; the object's owner
  // stays. -5001 when the engine refuses the data.
  int ApplyList(const kvt_resbufW* list, OdDbObjectPtr object, bool flag);

  // The upper-cased type name (group 0) of a chain.
  static int TypeName(const kvt_resbufW* list, QString& name);

  // The block of the current space (model space, or the current layout's paper space).
  OdDbObjectId CurrentSpace() const;

private:
  OdDbDatabase* Drawing() const;
  void BeginUndoGroup();
  // Builds a polyline or an insert with its vertex or attribute chains into an owner; the id
  // of the entity made. Used for the pieces outside and inside a block definition.
  int BuildPolyline(const PendingRecord& record, const OdDbObjectId& owner, OdDbObjectId& id);
  int BuildInsert(const kvt_resbufW* list, const std::vector<kvt_resbufW*>& attributes,
                  const OdDbObjectId& owner, OdDbObjectId& id);
  void ForgetAttributes();

  QMap<QString, std::uint32_t> m_kinds; // upper-case type name -> kind
  CFxAPIImpl* m_api;
  const kvt_resbufW* m_currentList = nullptr;
  OdDbObjectId m_lastId;
  std::uint32_t m_state = 0;
  OdSmartPtr<OdDbBlockTableRecord> m_pendingBlock;
  kvt_resbufW* m_blockHeader = nullptr;
  std::vector<PendingRecord> m_blockQueue;
  PendingRecord* m_polyline = nullptr;        // outside a block
  PendingRecord* m_blockPolyline = nullptr;   // inside a block
  OdDbObjectId m_pendingInsert;               // outside a block
  std::vector<kvt_resbufW*> m_attributes;     // of the insert open outside a block
  PendingRecord* m_blockInsert = nullptr;     // inside a block
  QMap<QString, OdRxClassPtr> m_classes;      // upper-case type name -> class (null: none)
};
