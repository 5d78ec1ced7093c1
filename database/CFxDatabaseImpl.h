#pragma once
// CFxDatabaseImpl: the program's drawing database. The engine makes every database as this
// class (the host services name it); on top of the engine's database it keeps the 65
// per-drawing variables with their undo records, the file descriptor, undo grouping and
// replay, saving, the history stacks and the recently erased objects.
#include "CFxDatabase.h"
#include "CFxUnitsFormatter.h"
#include "CFxQuasiVariable.h"
#include "CFxVariable.h"
#include "OdGsView.h"
#include "OdStaticRxObject.h"
#include "OdSysVarInfo.h"

#include <memory>
#include <set>

class CFxDatabaseHistoryImpl;
class CFxRecentlyErasedImpl;
class OdDbDwgFiler;
class OdStreamBuf;

class CFxDatabaseImpl : public CFxDatabase
{
public:
  ODRX_DECLARE_MEMBERS(CFxDatabaseImpl);
  static OdRxObjectPtr pseudoConstructor();

  CFxDatabaseImpl();
  ~CFxDatabaseImpl() override;

  // ---- Engine overrides ------------------------------------------------------------------
  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;
  OdDbDate getTDINDWG() const override;
  OdDbDate getTDUSRTIMER() const override;
  OdGePoint2d getPLIMMIN() const override;
  OdGePoint2d getPLIMMAX() const override;
  void setCLAYER(OdDbObjectId layer) override;
  void setUSRTIMER(bool on) override;
  void setTILEMODE(bool tileMode) override;
  OdString getFilename() const override;

  // ---- Kernel interface ------------------------------------------------------------------
  bool Save(const CFxFileData* target, bool noBackup) override;
  void SetFileLocked(bool locked) override;
  // The drawing's units as they are now (LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE, ANGDIR).
  CFxUnitsFormatter* GetUnitsFormatter() override;
  CFxFileData* GetFileData() override { return m_fileData.get(); }
  // The graphics model that redraws the drawing's entities in the views that show it (one model
  // serves every drawing; each view's scene keeps to its own drawing).
  CFxGsModel* GetGsModel() override;
  CFxRecentlyErased* GetRecentlyErased() override;
  void BeginUndoGroup(const CFxString& label) override;
  void ResetUserTimer() override;
  bool IsTitled() const override { return m_titled; }
  void SetTitled(bool titled) override { m_titled = titled; }
  CFxDatabaseHistory* GetHistory() override;
  int SetObjectMarked(const OdDbObjectId& id, bool mark) override;
  const std::set<OdDbObjectId>& GetMarkedObjects() const override { return m_markedObjects; }
  const OdDbDate& GetUserElapsedTime() override;

  bool SetCVPORT(int number) override;
  bool SetDWGCODEPAGEWithUndo(OdCodePageId value) override;
  bool SetTDUCREATEWithUndo(OdDbDate value) override;
  bool SetTDUUPDATEWithUndo(OdDbDate value) override;
  bool SetTDINDWGWithUndo(OdDbDate value) override;
  bool SetTDUSRTIMERWithUndo(OdDbDate value) override;
  bool SetPSTYLEMODEWithUndo(bool value) override;
  bool SetPUCSORGWithUndo(OdGePoint3d value) override;
  bool SetPUCSXDIRWithUndo(OdGeVector3d value) override;
  bool SetPUCSYDIRWithUndo(OdGeVector3d value) override;
  bool SetUCSORGWithUndo(OdGePoint3d value) override;
  bool SetUCSXDIRWithUndo(OdGeVector3d value) override;
  bool SetUCSYDIRWithUndo(OdGeVector3d value) override;

  // The per-drawing variables: those of the kernel interface with a bool setter, the header
  // variables the engine has accessors for with the engine's void setter.
#define VX_DB_KERNEL_PAIR(NAME, Type) \
  Type get##NAME() const override;      \
  bool set##NAME(Type value) override;
#define VX_DB_ENGINE_PAIR(NAME, Type) \
  Type get##NAME() const override;      \
  void set##NAME(Type value) override;
  FX_DATABASE_VARIABLES(VX_DB_KERNEL_PAIR, VX_DB_ENGINE_PAIR)
#undef VX_DB_KERNEL_PAIR
#undef VX_DB_ENGINE_PAIR

  // USERS1..USERS5 and BINDTYPE: no copy of their own; read and set by name through the
  // system-variable dictionary, so that whatever entry serves the name answers.
  OdString getUSERS1() const override;
  void setUSERS1(OdString value) override;
  OdString getUSERS2() const override;
  void setUSERS2(OdString value) override;
  OdString getUSERS3() const override;
  void setUSERS3(OdString value) override;
  OdString getUSERS4() const override;
  void setUSERS4(OdString value) override;
  OdString getUSERS5() const override;
  void setUSERS5(OdString value) override;
  OdInt16 getBINDTYPE() const override;
  void setBINDTYPE(OdInt16 value) override;

  // Reads the drawing, then puts the TrueType fonts of its text styles into the program's
  // table of TrueType styles (when the program has one).
  void readFile(OdStreamBuf* stream, bool partialLoad = false) override;
  // What readFile does after the engine's read: the TrueType fonts of the text styles into the
  // program's table (for a drawing the engine read by itself, on another thread).
  void AddTrueTypeStyles();

  // ---- The program's own -------------------------------------------------------------------
  // The view of the drawing's document's display device that shows the viewport (a viewport
  // record of model space or a viewport entity of a sheet); null without a document, a device
  // or such a view.
  OdSmartPtr<OdGsView> FindViewOfViewport(const OdDbObjectId& viewport) const;
  // LASTPOINT as point input reads it, and stored without an undo record or notification.
  OdGePoint3d GetLastPoint() const { return m_LASTPOINT.m_value; }
  bool SetLastPointNoUndo(const OdGePoint3d& point);
  bool isTitled() const { return m_titled; }
  void setTitled(bool titled) { m_titled = titled; }
  const CFxString& currentUndoLabel() const { return m_undoLabel; }
  // The reason of the last failed save, for the user; empty after a successful one.
  const QString& lastSaveError() const { return m_lastSaveError; }
  // The stream a save writes the drawing to: the file at the path, opened for writing.
  virtual OdSmartPtr<OdStreamBuf> openSaveStream(const OdString& path);

  // The engine's own get and set functions of a drawing-header variable, kept when the program
  // registered its own dictionary entry in their place (null when the engine had none). One
  // pair per header variable, shared by every database; index: the undo identifier.
  struct EngineAccessors
  {
    OdSysVarInfo::GetFunc get = nullptr;
    OdSysVarInfo::SetFunc set = nullptr;
  };
  static EngineAccessors* savedEngineAccessors(int undoId);

  // The set procedure of each variable, whatever its setter returns: false when refused.
#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  bool change##Cpp(Type value);
#include "DrawingVariables.def"
#undef VX_SYSVAR

  // The undo record of the view shown, beside the identifiers of the variable tables.
  static constexpr short kViewRecord = 4600;
  // The undo record of the pickfirst set.
  static constexpr short kPickfirstRecord = 4601;
  // Replay of the program's undo records, one entry per identifier 4097..4566 (null: none).
  typedef void (*ReplayFunc)(CFxDatabaseImpl* db, OdDbDwgFiler* filer);

private:
  friend class CFxDatabaseImplAccess;

  // Writes [class][identifier] of a program record when the database has an undo filer;
  // the filer, or null.
  OdDbDwgFiler* beginProgramRecord(short undoId);
  // The shared body of the twelve Set<NAME>WithUndo: assertWriteEnabled, the record of the old
  // value when there is an undo filer, the engine's store without undo; always true. No
  // comparison, so the same value is recorded too.
  template <class T> bool SetHeaderValueWithUndo(short undoId, const T& oldValue, void (*store)(OdDbDatabase*, T), T value);
  void replayLabel(OdDbDwgFiler* filer);
  // The view that the document's window shows of this drawing, kept at the start of a zoom or
  // pan step of the mouse (kViewRecord), so that undoing the step shows it again; replaying it
  // records the view it replaces, for redo.
  void recordShownView();
  void replayView(OdDbDwgFiler* filer);
  // The pickfirst set of the document, kept at the start of a selection step of the view
  // ("MAINSELECT", kPickfirstRecord), so that undoing the step selects what was selected
  // before; replaying it records the set it replaces, for redo.
  void recordPickfirst();
  void replayPickfirst(OdDbDwgFiler* filer);
  OdDbDate now() const;
  bool isActiveDocumentDatabase() const;

  std::unique_ptr<CFxFileData> m_fileData;

  CFxUnitsFormatter m_unitsFormatter;
  std::unique_ptr<CFxRecentlyErasedImpl> m_recentlyErased;
  std::unique_ptr<CFxDatabaseHistoryImpl> m_history;
  CFxString m_undoLabel;
  OdDbDate m_userTimerStart;
  OdDbDate m_userTimerElapsed;
  std::set<OdDbObjectId> m_markedObjects;
  QString m_lastSaveError;

#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  OdStaticRxObject<Template<Id, Type>> m_##Cpp;
#include "DrawingVariables.def"
#undef VX_SYSVAR

  bool m_titled = true;
};

typedef OdSmartPtr<CFxDatabaseImpl> CFxDatabaseImplPtr;

// DWGPREFIX: the folder of a titled drawing's file (canonical: empty when the file is not
// there), else the first drawings folder of the current profile when it exists, in native
// form with one trailing separator; empty when neither gives a folder. The drawing may be null.
OdString ComputeDWGPREFIX(const CFxDatabaseImpl* drawing);
