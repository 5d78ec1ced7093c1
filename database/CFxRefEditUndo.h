#pragma once
// The undo records of in-place reference editing, written into a drawing's undo under the
// drawing database's class (VxUndoId): the state of an edit (kRefEditState: entering or leaving
// it, with the name of the block edited and the objects of its working set), a change of the
// working set (kRefEditWorkingSet: objects taken out of it or added to it) and a change of the
// edit's base translation (kRefEditBaseTranslation).
// The commands that edit a reference in place write the first record of each kind; replaying a
// record undoes what it describes and writes the record that redoes it.
#include "OdDbObjectId.h"
#include "OdGeVector3d.h"
#include "OdString.h"

#include <vector>

class CFxDatabaseImpl;
class OdDbDwgFiler;

class CFxRefEditUndo
{
public:
  // The records, written when the drawing has an undo filer (nothing otherwise).
  // Replaying a state record whose direction differs from keepSettings enters the edit named,
  // one whose two flags are equal leaves it; keepSettings false: leaving moves the edit's record
  // on the "REFEDIT" history stack aside (onto "REFEDITUNDO") and entering brings it back.
  static void RecordState(CFxDatabaseImpl* db, bool direction, bool keepSettings, const OdString& name,
                          const std::vector<OdDbObjectId>& objects);
  // removed: true when undoing the record is to take the objects out of the working set.
  static void RecordWorkingSet(CFxDatabaseImpl* db, bool removed, const std::vector<OdDbObjectId>& objects);
  // The base translation as it was before the change.
  static void RecordBaseTranslation(CFxDatabaseImpl* db, const OdGeVector3d& translation);

  // The replay of each record (the filer just after the record's identifier).
  static void ReplayState(CFxDatabaseImpl* db, OdDbDwgFiler* filer);
  static void ReplayWorkingSet(CFxDatabaseImpl* db, OdDbDwgFiler* filer);
  static void ReplayBaseTranslation(CFxDatabaseImpl* db, OdDbDwgFiler* filer);
};
