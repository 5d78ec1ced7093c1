#pragma once
// CFxSysVarChange: the side of an application-level variable change that is the same for every
// variable: the editor's will-change and changed notifications (with a null database) and the
// undo record with the old value, written into the active document's database.
//
// The constructor takes the editor (throwing OdError_NotThatKindOfClass when the editor is not
// the engine's editor implementation) and sends sysVarWillChange. Without an editor, nothing is
// announced. record() writes [OdDbDatabase::desc(), id, old value as CFxResBufVariant] when a
// document with a database and an undo filer is active; changed() sends sysVarChanged.
#include "OdSmartPtr.h"

class CFxString;
class OdDbDatabase;
class OdEditorImpl;

class CFxSysVarChange
{
public:
  explicit CFxSysVarChange(const CFxString& name);
  ~CFxSysVarChange();
  CFxSysVarChange(const CFxSysVarChange&) = delete;
  CFxSysVarChange& operator=(const CFxSysVarChange&) = delete;

  // Writes the undo record of a change (instantiated for every application value type).
  template <class T> void record(short undoId, const T& oldValue);
  void changed();

  // The database that receives application-level records: the active document's, or null.
  static OdDbDatabase* activeDatabase();

private:
  // The editor told of the change, held for the change's length (no allocation: every
  // variable a script sets comes here).
  OdRxObjectPtr m_hold;
  OdEditorImpl* m_editor = nullptr;
  const CFxString& m_name;
};
