#pragma once
// CFxActionMacroManager: the action macros of the program, each a command of its own and a file
// in the macro folder (ACTPATH). The action-recorder subsystem implements it; the service object
// hands it out.
#include "CFxActionRecords.h"

class CFxActionMacro;

class CFxActionMacroManager
{
public:
  virtual ~CFxActionMacroManager() = default;
  // "ActionMacro001", "ActionMacro002" ...: a name for a new macro, counted since start-up.
  virtual CFxString GetNewMacroName() = 0;
  virtual unsigned GetMacroCount() const = 0;
  // Lookups ignore case; null when there is no such macro.
  virtual CFxActionMacro* FindMacro(const CFxString& name) = 0;
  virtual CFxActionMacro* GetMacro(unsigned index) = 0;
  // A new macro of copies of the records, registered as a command; write: its file is written
  // at once. False when the name is empty, unusable or taken, or the file cannot be written.
  virtual bool AddMacro(const CFxActionRecordArray& records, const CFxString& name, bool write) = 0;
  // The macro, its command and its file go.
  virtual void DeleteMacro(const CFxString& name) = 0;
  // False when there is no such macro or the new name is unusable or taken by another macro.
  virtual bool RenameMacro(const CFxString& oldName, const CFxString& newName) = 0;
  virtual bool CopyMacro(const CFxString& name, const CFxString& newName) = 0;
  // Posts the macro's command to run in the active document.
  virtual void PlayMacro(const CFxString& name) = 0;
};
