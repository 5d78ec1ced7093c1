#pragma once
// A drawing: its header variables, its objects (owned through the id table), its undo
// history and its reactors; reads and writes DXF.
//
// Programs subclass it: the header accessors, applyPartialUndo and the undo controller are
// virtual. Undo works in steps: startUndoRecord begins one, every change in it writes a record
// into undoFiler() (a class, then that class's payload), and at the end of the step the bytes
// go to the undo controller. undo() hands the records of the newest step back, newest first,
// to applyPartialUndo of the object that wrote them; what is written meanwhile becomes the
// redo step.
#include "OdArray.h"
#include "OdCodePage.h"
#include "OdDb.h"
#include "OdDbDate.h"
#include "OdDbObject.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbAuditInfo;
class OdSecurityParams;
class OdDbDatabaseReactor;
class OdDbDatabaseImpl;
class OdDbHostAppServices;
class OdDbUndoController;
class OdDbUndoFiler;
class OdStreamBuf;
class OdRxClass;
typedef OdSmartPtr<OdDbUndoController> OdDbUndoControllerPtr;
typedef OdArray<OdDbObjectId> OdDbObjectIdArray;
typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;

class OdDbDatabase : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDatabase);
  OdDbDatabase();
  ~OdDbDatabase() override;

  // Fills a new drawing: the symbol tables with their standard records, the named-object
  // dictionary, model and paper space with their layouts.
  virtual void initialize(OdDb::MeasurementValue measurement = OdDb::kEnglish);

  OdDbHostAppServices* appServices() const;
  void setAppServices(OdDbHostAppServices* services);

  // ---- Files -----------------------------------------------------------------------------
  // Reads a DXF file (ASCII or binary, R12 to R2010) into this empty database. A DWG file
  // raises OdError(eDwgNotSupported); bytes of neither raise OdError(eUnknownDxfFileFormat),
  // a damaged DXF OdError(eBadDxfFile).
  virtual void readFile(OdStreamBuf* stream, bool partialLoad = false);
  void readFile(const OdString& fileName, bool partialLoad = false);
  // Reads DXF from bytes in memory.
  void readDxf(const char* data, std::size_t size);
  // Reads a damaged DXF into this empty database: records that cannot be read are left out
  // and reported to the audit info, then the drawing is audited (auditDatabase). A DWG file
  // raises OdError(eDwgNotSupported), bytes that are not DXF OdError(eUnknownDxfFileFormat).
  void recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo);
  // Checks what the drawing's objects refer to and reports each fault to the audit info;
  // repairs it when the audit info's fixErrors is set: an entity without a valid layer goes to
  // layer "0", a linetype that is gone becomes ByLayer, a current layer that is gone becomes
  // "0". Returns the number of faults found.
  int auditDatabase(OdDbAuditInfo* auditInfo);
  // Writes the drawing. saveType kDxf writes ASCII DXF of R2000 to R2010 (other versions
  // raise OdError(eInvalidDwgVersion)); kDwg and kDxb raise OdError(eDwgNotSupported).
  virtual void writeFile(OdStreamBuf* stream, OdDb::SaveType saveType, OdDb::DwgVersion version,
                         bool saveThumbnail = false, int dxfPrecision = 16);
  virtual OdString getFilename() const;
  void setFilename(const OdString& fileName);
  OdDb::DwgVersion originalFileVersion() const;
  // The version the drawing was last written as by writeFile; until then the version it was
  // read from.
  OdDb::DwgVersion lastSavedAsVersion() const;
  OdDb::SaveType originalFileType() const;
  void closeInput() {}
  // The parameters the drawing is encrypted and signed with when it is saved as DWG; false,
  // and params untouched, while it has none (a new drawing, or one read from DXF). DXF is
  // always written in the clear.
  bool securityParams(OdSecurityParams& params) const;
  // Gives the drawing those parameters (kept until it is closed); with setDbMod the drawing
  // counts as changed, which a program's database records its own way.
  virtual void setSecurityParams(const OdSecurityParams& params, bool setDbMod = true);

  // ---- Objects and ids -------------------------------------------------------------------
  // Adds a new object with a new handle (or the given one when it is free); returns its id.
  OdDbObjectId addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId = OdDbObjectId(),
                             const OdDbHandle& handle = OdDbHandle());
  // The id of a handle; with create, a stub is made for a handle not seen yet (its object
  // may come later, as in a file).
  OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
  OdDbHandle handseed() const;
  // Number of objects in the id table (erased ones included).
  OdUInt64 approxNumObjects() const;

  // ---- Tables, dictionaries, layouts -------------------------------------------------------
  OdDbObjectId getBlockTableId() const;
  OdDbObjectId getLayerTableId() const;
  OdDbObjectId getLinetypeTableId() const;
  OdDbObjectId getTextStyleTableId() const;
  OdDbObjectId getDimStyleTableId() const;
  OdDbObjectId getUCSTableId() const;
  OdDbObjectId getViewTableId() const;
  OdDbObjectId getViewportTableId() const;
  OdDbObjectId getRegAppTableId() const;
  OdDbObjectId getNamedObjectsDictionaryId() const;
  OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = false);
  OdDbObjectId getPlotSettingsDictionaryId(bool createIfNotFound = false);
  OdDbObjectId getTableStyleDictionaryId(bool createIfNotFound = false);
  OdDbObjectId getGroupDictionaryId(bool createIfNotFound = false);
  OdDbObjectId getModelSpaceId() const;
  OdDbObjectId getPaperSpaceId() const;
  OdDbObjectId getLayerZeroId() const;
  OdDbObjectId getLayerDefpointsId(bool createIfNotFound = false);
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeContinuousId() const;
  OdDbObjectId getRegAppAcadId() const;
  OdDbObjectId getTextStyleStandardId() const;
  OdDbObjectId getDimStyleStandardId() const;
  OdDbObjectId getActiveViewportId() const;

  // The layout whose block is the active space (model space while TILEMODE is 1).
  OdDbObjectId currentLayoutId() const;
  OdDbObjectId getActiveLayoutBTRId() const;
  // Makes the layout of that name current (CTAB, TILEMODE follow); OdError(eKeyNotFound) if none.
  virtual void setCurrentLayout(const OdString& layoutName);
  void setCurrentLayout(const OdDbObjectId& layoutId);
  OdDbObjectId findLayoutNamed(const OdString& name) const;
  // The name of the layout shown now. With allowModel false, while model space is shown the
  // name of the sheet whose block is the paper space (the sheet shown last) is given instead.
  // Empty when there is no such layout.
  OdString findActiveLayout(bool allowModel) const;

  // ---- Extents -----------------------------------------------------------------------------
  // Recomputes EXTMIN/EXTMAX (and PEXTMIN/PEXTMAX) from the entities of model and paper space.
  void updateExt(bool exact = false);

  // ---- Header variables ------------------------------------------------------------------
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1) \
  virtual Type get##NAME() const;                          \
  virtual void set##NAME(Type value);
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR

  // DIMFIT, the single fit setting of older releases, kept as DIMATFIT and DIMTMOVE: 0..3 is
  // DIMATFIT with the text moved with the dimension line, 4 and 5 are DIMATFIT 3 with DIMTMOVE
  // 1 or 2. A value outside 0..5 raises OdError_InvalidSysvarValue and changes nothing.
  int dimfit() const;
  void setDimfit(int value);

  // By name, as result buffers, through the system-variable dictionary "ODDB_SYSVARDICT".
  // An unknown name raises OdError(eInvalidInput); a read-only one on set likewise.
  OdResBufPtr getSysVar(const OdString& name) const;
  void setSysVar(const OdString& name, const OdResBuf* value);

  // ---- Undo ------------------------------------------------------------------------------
  // Begins an undo step (the previous one is finished and handed to the controller).
  virtual void startUndoRecord();
  bool isUndoBlockStarted() const;
  // The filer records go to; null while undo recording is disabled or no step is open.
  OdDbDwgFiler* undoFiler();
  void disableUndoRecording(bool disable) override;
  bool isUndoRecordingDisabled() const override;
  // While blocked, startUndoRecord joins the open step instead of beginning another, so the
  // changes of several commands are undone at once.
  void blockUndoRecording(bool block);
  bool isUndoRecordingBlocked() const;
  bool hasUndo() const;
  bool hasRedo() const;
  // Drops every undo and redo step, the open one too (memory given back after the drawing
  // cannot go on anyway, or when its history must not be replayed).
  void clearUndo();
  // Undoes the newest step (finishing the open one first); OdError(eNothingToUndo...) if none.
  virtual void undo();
  virtual void redo();
  // Replays one record of the database's own (header values, ids below 4096).
  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;
  // The controller that keeps the finished steps; the first call asks newUndoController.
  OdDbUndoController* undoController();
  void setUndoController(OdDbUndoController* controller);
  // Called once when the database first needs a controller; the engine's keeps steps in memory.
  virtual OdDbUndoControllerPtr newUndoController();
  // Whether undo or redo is replaying just now.
  bool isUndoing() const;

  // ---- Purging ----------------------------------------------------------------------------
  // Takes out of ids every object that another object of the drawing refers to (an object's
  // references to its own owner, and an owner's to what it owns, do not count), and every object
  // the drawing cannot do without: the standard records, the blocks of layouts, and the current
  // layer, line type, text style and dimension style. What is left can be erased. One pass: an
  // object that only a purgeable object refers to stays in use.
  void purge(OdDbObjectIdArray& ids) const;

  // ---- Reactors --------------------------------------------------------------------------
  void addReactor(OdDbDatabaseReactor* reactor);
  void removeReactor(OdDbDatabaseReactor* reactor);

  // ---- Internal ----------------------------------------------------------------------------
  OdDbDatabaseImpl* impl() const { return m_impl; }

  // A database is its own owner and always writable.
  OdResult erase(bool erasing = true) override;

protected:
  void readDxfWithAudit(const char* data, std::size_t size, OdDbAuditInfo* auditInfo);
  // Header variables whose value another part of the database works out.
  OdString computedDwgName() const;

private:
  OdDbDatabaseImpl* m_impl;
};

typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

// Header setters that store without an undo record and without notifying.
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1) void odDbSet##NAME(OdDbDatabase* db, Type value);
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR
