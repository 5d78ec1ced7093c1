#pragma once
// CFxAppVariableUndo: the replay of the undo records of the application-level variables
// (identifiers 4131..4452 and 4505..4554): the old value goes back through the variable's
// setter on the host services, which records the value it replaces for the opposite direction.
// The drawing database's replay hands these records here.
class OdDbDwgFiler;

class CFxAppVariableUndo
{
public:
  // True when the identifier belongs to an application-level variable (every one of them has
  // an entry, also those whose setters never record under their own identifier).
  static bool hasEntry(int undoId);
  // Replays the record whose identifier has been read; the filer stands at the old value.
  // Returns false, reading nothing, for an identifier without an entry.
  static bool replay(int undoId, OdDbDwgFiler* filer);
};
