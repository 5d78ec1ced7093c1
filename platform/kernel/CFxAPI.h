#pragma once
// CFxAPI: a document's add-on interface object. Its operations are the 643 slots of the
// operation table (addon/KVTSlots.def) after the destructor, in that order; the C entries of
// kvt.h reach them through FXAPI(). Every slot here answers what an unbuilt operation answers
// (-5001, null or 0; the group-node builders -1) except the kernel's chain conversions (slots
// 604 to 607); the program's CKVTWrapper overrides the operations it offers.
//
// The program also calls it directly: notifications to the loaded add-on libraries
// (NotifyApplications, NotifyApplicationsCode), the database hooks and the entity from which
// the interface's entity iteration continues.
#include "OdDbObjectId.h"
#include "OdResBuf.h"

#include <kvt.h>

#include <functional>
#include <memory>

class CFxDatabase;
class CFxDocument;
class CFxImages;
class CFxUserIO;
class CKVTSelectionSets;
class CFxView;
// The program's hook reactors, which slots 611 to 614 hand out (declared by the program).
class CKVTDatabaseReactor;
class CKVTSelectReactor;
class OdGeMatrix3d;
class OdGePoint2d;
class OdGePoint3d;
class OdGeVector3d;

class CFxAPI
{
public:
  CFxAPI() = default;
  CFxAPI(const CFxAPI&) = delete;
  CFxAPI& operator=(const CFxAPI&) = delete;
  virtual ~CFxAPI();

#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) virtual ret name params;
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) virtual ret name params;
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) virtual ret name params;
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) virtual ret name params;
#define VX_KVT_LATER(slot, owner, name) virtual int name();
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"

  // Runs the add-on database hooks for an event (4 appended, 1 modified, 2 erased) and an object.
  virtual void FireDatabaseHooks(int event, const OdDbObjectId& id);
  virtual void SetLastEntity(const OdDbObjectId& id);
  virtual OdDbObjectId GetLastEntity() const;

  // Names handed to add-ons (the handle table of KVTNames): an entity's name and back, a
  // selection set's name and back. GetObjectId answers 5100 and the id, -5001 for a name that
  // names nothing of the drawing (of any drawing when database is null).
  static int GetObjectId(const std::uint32_t* name, OdDbObjectId& id, const OdDbDatabase* database = nullptr);
  static int GetADSName(const OdDbObjectId& id, std::uint32_t* name);
  static void GetSSName(const void* selectionSet, std::uint32_t* name);
  static void* GetSSPtr(const std::uint32_t* name);
  // The first node of a chain with the group code: 5100, or -5001 when there is none.
  static int GetResBuf(kvt_resbufW* chain, int code, kvt_resbufW*& node);
  // Points and matrices between add-ons' doubles and the engine's values.
  static int GetPoint3D(const double* point, OdGePoint3d& out);
  static int GetPoint3D(const double* point, OdGeVector3d& out);
  static void GetPointKVT(const OdGePoint3d& point, double* out);
  static void GetPointKVT(const OdGeVector3d& vector, double* out);
  static void GetPointKVT(const OdGePoint2d& point, double* out);
  static void GetMatrix3D(const double (*matrix)[4], OdGeMatrix3d& out);
  static void GetMatrixKVT(const OdGeMatrix3d& matrix, double (*out)[4]);

  using Maker = std::function<std::unique_ptr<CFxAPI>()>;
  static void SetMaker(Maker maker);
  // A new object from the installed maker; null without one.
  static std::unique_ptr<CFxAPI> Create();

  // The object that FXAPI() gives: the document manager sets the active document's object at
  // each activation (null when no document is active); a document unsets its own when it goes.
  static void SetActive(CFxAPI* api);
  static void ClearActive(const CFxAPI* api);
  // Whether the caller runs on the thread the active object was made active on: the C entries
  // serve no other thread (nothing of the program is locked against a second one).
  static bool OnItsThread();

  // Slot numbers, for the program's own calls by position.
  enum Slot : int {
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) kSlot##name = slot,
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) kSlot##name = slot,
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) kSlot##name = slot,
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) kSlot##cname = slot,
#define VX_KVT_LATER(slot, owner, name) kSlot##name = slot,
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
    kSlotCount = 644
  };

private:
  OdDbObjectId m_lastEntity;
};

// The add-on interface object of the active document; null when no document is active.
CFxAPI* FXAPI();
