/*
 * Answers which block and viewport of a drawing are active, and keeps the program's reactor list
 * beside the engine's own. Both viewport queries go from the layout to its block, then either take
 * model space's active record or search the sheet's block through SheetViewport.
 */
#include "CFxDatabase.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

CFxDatabase::CFxDatabase() = default;
CFxDatabase::~CFxDatabase() = default;

bool CFxDatabase::IsModelLayoutActive() const
{
  return getTILEMODE();
}

OdDbObjectId CFxDatabase::GetActiveBlockId() const
{
  return IsModelLayoutActive() || getCVPORT() > 1 ? getModelSpaceId() : getPaperSpaceId();
}

short CFxDatabase::GetDBMOD() const
{
  return getDBMOD();
}

void CFxDatabase::setSecurityParams(const OdSecurityParams& params, bool setDbMod)
{
  OdDbDatabase::setSecurityParams(params, setDbMod);
  // Sets bit 1 and keeps the others: a DBMOD of 4 becomes 5.
  if (setDbMod)
    setDBMOD(short(getDBMOD() | 1));
}

OdDbObjectId CFxDatabase::GetActiveViewportId(const OdDbObjectId& layoutId) const
{
  OdDbLayoutPtr layout = OdDbLayout::cast((layoutId.isNull() ? currentLayoutId() : layoutId).openObject());
  if (layout.isNull())
    return OdDbObjectId();
  const OdDbObjectId block = layout->getBlockTableRecordId();
  if (block == getModelSpaceId())
    return getActiveViewportId();
  // The sheet shown now activates the viewport CVPORT numbers; another sheet its own first.
  const bool shown = !IsModelLayoutActive() && block == getPaperSpaceId();
  // Number 0 asks SheetViewport for the lowest-numbered viewport instead of an exact match.
  return SheetViewport(block, shown ? getCVPORT() : OdInt16(0));
}

OdDbObjectId CFxDatabase::GetOverallViewportId(const OdDbObjectId& layoutId) const
{
  OdDbLayoutPtr layout = OdDbLayout::cast((layoutId.isNull() ? currentLayoutId() : layoutId).openObject());
  if (layout.isNull())
    return OdDbObjectId();
  const OdDbObjectId block = layout->getBlockTableRecordId();
  return block == getModelSpaceId() ? getActiveViewportId() : SheetViewport(block, 0);
}

// For 0, viewports numbered 3, 1, 2 leave 1 as the lowest. For any other number the lowest is
// never recorded, so a number that no viewport has gives null, not a substitute.
OdDbObjectId CFxDatabase::SheetViewport(const OdDbObjectId& block, OdInt16 number)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject());
  if (space.isNull())
    return OdDbObjectId();
  OdDbObjectId lowest;
  OdInt16 lowestNumber = 0;
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDbViewport> viewport = OdDbViewport::cast(it->objectId().openObject());
    if (viewport.isNull())
      continue;
    if (number != 0 && viewport->number() == number)
      return it->objectId();
    if (number == 0 && (lowest.isNull() || viewport->number() < lowestNumber)) {
      lowest = it->objectId();
      lowestNumber = viewport->number();
    }
  }
  return lowest;
}

void CFxDatabase::AddFxReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor)
    return;
  addReactor(reactor);
  // A reactor of another class gets the engine's notifications but no place on the program's list,
  // whose entries must have the per-variable members.
  auto* own = dynamic_cast<CFxDatabaseReactor*>(reactor);
  if (own && std::find(m_fxReactors.begin(), m_fxReactors.end(), own) == m_fxReactors.end())
    m_fxReactors.push_back(own);
}

void CFxDatabase::RemoveFxReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor)
    return;
  removeReactor(reactor);
  // Erasing does nothing when the reactor is not on the list.
  if (auto* own = dynamic_cast<CFxDatabaseReactor*>(reactor))
    m_fxReactors.erase(std::remove(m_fxReactors.begin(), m_fxReactors.end(), own), m_fxReactors.end());
}
