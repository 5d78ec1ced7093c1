#pragma once
// CFxDatabase: the kernel's interface of a drawing database. The program's database class
// derives from it (and through it from the engine's OdDbDatabase); code that holds a drawing
// through this interface saves it, groups its undo, reaches its file descriptor, history stacks
// and recently erased objects, and reads and sets its per-drawing variables.
#include "CFxDatabaseReactor.h"
#include "CFxDatabaseVariables.h"
#include "CFxString.h"
#include "OdDbDatabase.h"

#include <set>
#include <vector>

class CFxFileData;
class CFxUnitsFormatter;
class CFxGsModel;
class CFxRecentlyErased;
class CFxDatabaseHistory;

class CFxDatabase : public OdDbDatabase
{
public:
  ODRX_DECLARE_MEMBERS(CFxDatabase);
  CFxDatabase();
  ~CFxDatabase() override;

  // True while model space is the active layout (TILEMODE on).
  bool IsModelLayoutActive() const;
  // The drawing's DBMOD value: 0 while the drawing has no changes.
  short GetDBMOD() const;
  // Keeps the parameters as the engine does; with setDbMod the drawing's DBMOD counts a change.
  void setSecurityParams(const OdSecurityParams& params, bool setDbMod = true) override;
  // The block that input goes to now: model space while model space is shown or a viewport of
  // a sheet is active (CVPORT above 1), else the shown sheet's paper space.
  OdDbObjectId GetActiveBlockId() const;
  // The active viewport of the layout (null: the current layout). Model space: the viewport
  // table's "*Active" record. The sheet shown: its viewport numbered CVPORT (the sheet's own,
  // number 1, while its paper space is current). Another sheet: its lowest-numbered viewport.
  // Null when the layout has none.
  OdDbObjectId GetActiveViewportId(const OdDbObjectId& layoutId) const;
  // The layout's overall viewport (null id: the current layout's): the one its view as a whole
  // is: model space's active viewport record, a sheet's own viewport (its lowest numbered,
  // number 1). GetActiveViewportId differs from it while a viewport of a sheet is worked in.
  OdDbObjectId GetOverallViewportId(const OdDbObjectId& layoutId) const;

  // The drawing's own list of program reactors, told of every per-drawing variable change
  // (the generic header notification, then the variable's own). AddFxReactor registers the
  // reactor with the engine's database reactors too and puts it on the list once;
  // RemoveFxReactor takes it off both. Not owned; a reactor removes itself before it goes away.
  // A reactor added only through addReactor hears the engine's notifications alone.
  void AddFxReactor(OdDbDatabaseReactor* reactor);
  void RemoveFxReactor(OdDbDatabaseReactor* reactor);
  const std::vector<CFxDatabaseReactor*>& fxReactors() const { return m_fxReactors; }

  // Saves to the drawing's own file (target null) or to the file the target names; true when
  // the new file is in place.
  virtual bool Save(const CFxFileData* target, bool noBackup) = 0;
  virtual void SetFileLocked(bool locked) = 0;
  virtual CFxUnitsFormatter* GetUnitsFormatter() = 0;
  virtual CFxFileData* GetFileData() = 0;
  virtual CFxGsModel* GetGsModel() = 0;
  virtual CFxRecentlyErased* GetRecentlyErased() = 0;
  // Opens the undo group of a command (or joins zooms and pans, see UNDOCTL bit 0x10).
  virtual void BeginUndoGroup(const CFxString& label) = 0;
  virtual void ResetUserTimer() = 0;
  // DWGTITLED: the drawing has been saved under a name of its own. SetTitled stores it
  // directly, without an undo record or a notification (a new drawing starts untitled).
  virtual bool IsTitled() const = 0;
  virtual void SetTitled(bool titled) = 0;
  virtual CFxDatabaseHistory* GetHistory() = 0;
  // Marks or unmarks an object as in use; returns 5100.
  virtual int SetObjectMarked(const OdDbObjectId& id, bool mark) = 0;
  virtual const std::set<OdDbObjectId>& GetMarkedObjects() const = 0;
  // The user time counted while USRTIMER runs.
  virtual const OdDbDate& GetUserElapsedTime() = 0;

  // Makes the viewport of that number current (CVPORT, with undo); false when the drawing
  // refuses the number.
  virtual bool SetCVPORT(int number) = 0;

  // Header values that the engine stores without undo, set with an undo record.
  virtual bool SetDWGCODEPAGEWithUndo(OdCodePageId value) = 0;
  virtual bool SetTDUCREATEWithUndo(OdDbDate value) = 0;
  virtual bool SetTDUUPDATEWithUndo(OdDbDate value) = 0;
  virtual bool SetTDINDWGWithUndo(OdDbDate value) = 0;
  virtual bool SetTDUSRTIMERWithUndo(OdDbDate value) = 0;
  virtual bool SetPSTYLEMODEWithUndo(bool value) = 0;
  virtual bool SetPUCSORGWithUndo(OdGePoint3d value) = 0;
  virtual bool SetPUCSXDIRWithUndo(OdGeVector3d value) = 0;
  virtual bool SetPUCSYDIRWithUndo(OdGeVector3d value) = 0;
  virtual bool SetUCSORGWithUndo(OdGePoint3d value) = 0;
  virtual bool SetUCSXDIRWithUndo(OdGeVector3d value) = 0;
  virtual bool SetUCSYDIRWithUndo(OdGeVector3d value) = 0;

  // The typed accessors of the per-drawing variables: getNAME and setNAME (false: refused,
  // nothing changed). The drawing-header variables that the engine's database already has
  // accessors for (and USERS1..USERS5, BINDTYPE) use the engine's getNAME and setNAME, which
  // the program's database overrides.
#define FX_DATABASE_ACCESSOR_PAIR(NAME, Type) \
  virtual Type get##NAME() const = 0;          \
  virtual bool set##NAME(Type value) = 0;
#define FX_DATABASE_ENGINE_PAIR(NAME, Type)
  FX_DATABASE_VARIABLES(FX_DATABASE_ACCESSOR_PAIR, FX_DATABASE_ENGINE_PAIR)
#undef FX_DATABASE_ACCESSOR_PAIR
#undef FX_DATABASE_ENGINE_PAIR

private:
  // The viewport of a sheet's block numbered number; for 0 its lowest numbered. Null for none.
  static OdDbObjectId SheetViewport(const OdDbObjectId& block, OdInt16 number);
  std::vector<CFxDatabaseReactor*> m_fxReactors;
};

typedef OdSmartPtr<CFxDatabase> CFxDatabasePtr;
