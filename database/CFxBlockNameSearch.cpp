/*
 * Walks the blocks reachable through references from a starting block, looking for a name. A list
 * of blocks still to visit replaces recursion. The answer is also true, whatever the name, when a
 * visited block refers to itself or back to the starting block. The starting block must be a block
 * table record, while later objects that are not are passed over.
 */
#include "CFxBlockNameSearch.h"

#include "CFxString.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdError.h"

#include <set>
#include <vector>

bool CFxBlockNameSearch::referencesName(const OdDbObjectId& blockId, const OdString& name)
{
  if (blockId.isNull())
    return false;
  OdDbObjectPtr first = blockId.openObject();
  if (first.isNull())
    return false;
  if (!first->isKindOf(OdDbBlockTableRecord::desc()))
    throw OdError_NotThatKindOfClass(first->isA(), OdDbBlockTableRecord::desc());
  // Lets go of the starting block, since the loop opens it again.
  first.release();

  const CFxString wanted(name);
  std::set<OdDbObjectId> seen { blockId };
  std::vector<OdDbObjectId> pending { blockId };
  while (!pending.empty()) {
    const OdDbObjectId id = pending.back();
    pending.pop_back();
    OdDbObjectPtr object = id.openObject();
    const OdDbBlockTableRecord* block = object.isNull() ? nullptr : dynamic_cast<const OdDbBlockTableRecord*>(object.get());
    if (!block)
      continue;
    if (CFxString(block->getName()).equalNoCase(wanted))
      return true;
    for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(true, true); !it->done(); it->step()) {
      OdSmartPtr<OdDbEntity> entity = it->entity();
      const OdDbBlockReference* ref = entity.isNull() ? nullptr : dynamic_cast<const OdDbBlockReference*>(entity.get());
      if (!ref)
        continue;
      const OdDbObjectId target = ref->blockTableRecord();
      // A block that holds a reference to itself, or to the block searched from.
      if (target == blockId || target == id)
        return true;
      // The insertion succeeds only for a block not met before, so one referenced a hundred times
      // is queued once.
      if (!target.isNull() && seen.insert(target).second)
        pending.push_back(target);
    }
  }
  return false;
}
