#pragma once
// The base of every object a drawing holds.
//
// A database owns its objects through its id table; opening an object (OdDbObjectId::
// openObject) hands out a smart pointer, and the object counts as closed again when the last
// smart pointer but the database's own goes away. Opening for write tells the database's
// reactors objectOpenedForModify; closing an object that was changed tells them
// objectModified. The first change in an undo step writes the object's binary fields before
// the change into the database's undo filer.
//
// Every class files itself twice: binary fields (dwgOutFields/dwgInFields) for undo and copies,
// DXF group codes (dxfOutFields/dxfInFields) for DXF files and result-buffer lists.
#include "OdDb.h"
#include "OdDbObjectId.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <atomic>
#include <memory>
#include <vector>

class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbDatabase;
class OdResBuf;
class OdDbStub;

// Extended data: per application (1001), its values (1000 to 1071) in file order.
struct OdDbXDataItem
{
  int code = 0;
  OdString text;          // strings, handles (hex), binary chunks (hex)
  double v[3] = {0, 0, 0};
  OdInt64 i = 0;
};
struct OdDbXData
{
  std::vector<OdDbXDataItem> items;
};
// A DXF tag that the object's class does not interpret, kept so that the file round-trips:
// written back at the end of the subclass section it came from ("" before the first marker,
// "*" when the object had no markers at all: at the end).
struct OdDbDxfExtraTag
{
  int code = 0;
  OdString value;
  OdString subclass;
};
typedef std::vector<OdDbDxfExtraTag> OdDbDxfExtraTags;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

class OdDbObject : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbObject);
  ~OdDbObject() override;

  // Database objects come from the object pool (see OdDbObjectPool).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // Reference counting of its own: a database-resident object is closed when only the
  // database's reference is left.
  void addRef() override;
  void release() override;
  long numRefs() const override;

  // Identity and ownership.
  OdDbObjectId objectId() const;
  OdDbHandle getDbHandle() const;
  OdDbHandle handle() const { return getDbHandle(); }
  OdDbDatabase* database() const;
  OdDbObjectId ownerId() const { return m_ownerId; }
  virtual void setOwnerId(const OdDbObjectId& owner);
  bool isDBRO() const { return m_stub != nullptr; }

  // Open state.
  bool isReadEnabled() const { return m_openMode != OdDb::kNotOpen; }
  bool isWriteEnabled() const { return m_openMode == OdDb::kForWrite || m_stub == nullptr; }
  bool isNotifyEnabled() const { return m_openMode == OdDb::kForNotify; }
  OdDb::OpenMode openMode() const { return m_openMode; }
  bool isModified() const { return m_modified; }
  bool isModifiedGraphics() const { return m_modified; }
  bool isNewObject() const { return m_newObject; }
  void upgradeOpen();
  void downgradeOpen();

  // Raises eNotOpenForWrite unless the object may be changed; with autoUndo writes the
  // object's state to the undo filer once per undo step, with recordModified marks it changed.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void assertReadEnabled() const;
  // Undo recording of the database this object belongs to (the database's own for a database).
  virtual void disableUndoRecording(bool disable);
  virtual bool isUndoRecordingDisabled() const;
  // Whether the object changed since it was last saved or undone (engine flag).
  bool isUndoing() const;

  // Puts a new object, in no drawing, in this one's place: the id, the handle and the owner
  // become the new object's, with this one's persistent reactors and, when kept, its extended
  // data and its extension dictionary. This object leaves the drawing (whoever holds it still
  // has it); the new one is open for write, as this one was, and counts as changed, so that its
  // closing tells the drawing's reactors. Undo puts this object back, as it was, under the id.
  // eOk; eNotInDatabase or eNotOpenForWrite for this object, eAlreadyInDb for a new object in a
  // drawing, eInvalidInput for none or this one itself; nothing changes on failure.
  OdResult handOverTo(OdDbObject* newObject, bool keepXData = true, bool keepExtDict = true);

  // Erasing keeps the object and its id; unerasing brings it back.
  virtual OdResult erase(bool erasing = true);
  bool isErased() const;
  virtual void subErase(bool erasing);

  // Extension dictionary and extended data.
  OdDbObjectId extensionDictionary() const { return m_extDict; }
  void createExtensionDictionary();
  void setExtensionDictionary(const OdDbObjectId& id) { m_extDict = id; }
  // Extended data as a result-buffer chain (1001 application name, then its values): all
  // applications' data, or only the named one's.
  OdResBufPtr xData(const OdString& regappName = OdString()) const;
  // Replaces the data of each application named in the chain (an application name with no
  // values removes that application's data).
  void setXData(const OdResBuf* xdata);
  // The extended data as the file holds it; null when none.
  const OdDbXData* xDataItems() const { return m_xdata.get(); }
  OdDbXData& xDataItemsForWrite();
  // DXF tags kept uninterpreted (null when none).
  const OdDbDxfExtraTags* dxfExtraTags() const { return m_extraTags.get(); }
  void clearDxfExtraTags() { m_extraTags.reset(); }
  // The kept tags for changing (made empty when there are none); the caller opened the object
  // for writing and called assertWriteEnabled.
  OdDbDxfExtraTags& dxfExtraTagsForWrite();
  // Persistent reactors (ids of objects told of this one's changes; kept for files).
  const std::vector<OdDbObjectId>& persistentReactors() const;
  void addPersistentReactor(const OdDbObjectId& id);
  void removePersistentReactor(const OdDbObjectId& id);

  // Binary fields: owner, extension dictionary, xdata; subclasses add theirs after.
  virtual void dwgOutFields(OdDbDwgFiler* filer) const;
  virtual OdResult dwgInFields(OdDbDwgFiler* filer);
  // DXF fields of the class's subclass sections (after the common group codes 5/330/102).
  virtual void dxfOutFields(OdDbDxfFiler* filer) const;
  // Reads the object's tags up to the end of the object: the common ones (owner, reactor and
  // extension-dictionary groups, extended data) here, every other one through dxfInField.
  virtual OdResult dxfInFields(OdDbDxfFiler* filer);
  // One tag of the class's own fields (the filer stands on it); false when the class and its
  // parents do not know the code (the tag is then skipped).
  virtual bool dxfInField(OdDbDxfFiler* filer, int code);
  // Whether subclass markers the class does not interpret are kept with the other unknown
  // tags (objects of record types the engine does not model).
  virtual bool keepsUnknownSubclassMarkers() const { return false; }
  // Called after the last tag was read (derived values, defaults for missing fields).
  virtual void dxfInFinished();
  // The record name written after 0 (the class's DXF name).
  virtual OdString dxfRecordName() const;
  // The whole object as a DXF record: 0 name, 5 handle, 102 groups, 330 owner, fields, xdata.
  void dxfOut(OdDbDxfFiler* filer) const;
  OdResult dxfIn(OdDbDxfFiler* filer);

  // Undo replay: the filer stands after the class of a record this object wrote.
  virtual void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls);

  // A copy that belongs to no database (binary fields through a memory filer).
  OdRxObjectPtr clone() const override;
  void copyFrom(const OdRxObject* source) override;

  // For the database: bind to a stub, and the open/close protocol.
  void setStub(OdDbStub* stub) { m_stub = stub; }
  OdDbStub* stub() const { return m_stub; }
  void openedBy(OdDb::OpenMode mode);
  void closedByLastReference();
  void setNewObject(bool isNew) { m_newObject = isNew; }
  // Sets the owner without undo or checks (readers and the database's own bookkeeping).
  void bindOwner(const OdDbObjectId& owner) { m_ownerId = owner; }
  void setModifiedFlag(bool modified) { m_modified = modified; }

  // Called when the object is appended to a database (defaults of a new object).
  virtual void subAppended();

protected:
  OdDbObject();
  // Takes what the object's binary fields hold (owner, extension dictionary, reactors,
  // extended data, kept tags), as filing them out of the other and into this one does; not
  // what makes it a database's (its id, open state and references). The classes of plain
  // fields are thereby assignable, which copying between drawings uses.
  OdDbObject& operator=(const OdDbObject& other);

  // Common group codes that the file's own structure carries (handled by dxfIn/dxfOut).
  bool readCommonTag(OdDbDxfFiler* filer, int code);

private:
  // Moves the id from one object to the other (in no drawing), with an undo record that gives
  // the first back; the stub's reference to the first is left for the caller to release.
  static void moveIdentity(OdDbObject* from, OdDbObject* to);

  std::atomic<long> m_refs{1};
  OdDbStub* m_stub = nullptr;
  OdDbObjectId m_ownerId;
  OdDbObjectId m_extDict;
  OdDb::OpenMode m_openMode = OdDb::kNotOpen;
  bool m_modified = false;
  bool m_newObject = false;
  bool m_undoRecorded = false;
  OdUInt32 m_undoStep = 0;
  std::unique_ptr<std::vector<OdDbObjectId>> m_reactors;   // made when the first one is added
  std::unique_ptr<OdDbXData> m_xdata;
  std::unique_ptr<OdDbDxfExtraTags> m_extraTags;

  friend class OdDbDatabase;
  friend class OdDbDatabaseImpl;
};

typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

// Run-time members of a database class: made with new (the object counts its references
// itself), registered with its DXF name so that reading a file creates it.
#define ODDB_DXF_DEFINE_MEMBERS(ClassName, ParentClass, DxfName)                                 \
  static OdRxObjectPtr ClassName##_pseudoConstructor()                                          \
  {                                                                                             \
    return OdRxObjectPtr(static_cast<OdRxObject*>(new ClassName()), kOdRxObjAttach);            \
  }                                                                                             \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, &ClassName##_pseudoConstructor, OdDb::vAC15, 0, \
                         0, DxfName, "")
