/*
 * Makes a viewport record current by storing its id in the layout of model space.
 */
#include "OdDbViewportTable.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdError.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbViewportTable, OdDbSymbolTable, "")

OdDbViewportTable::OdDbViewportTable() = default;

void OdDbViewportTable::SetActiveViewport(const OdDbObjectId& viewportId)
{
  OdDbDatabase* db = database();
  // The cheap tests come first, so has() sees only a live, non-null id.
  if (!db || viewportId.isNull() || viewportId.isErased() || !has(viewportId))
    throw OdError(eInvalidInput);
  OdDbObjectPtr space = db->getModelSpaceId().openObject();
  OdDbBlockTableRecord* block = space.isNull() ? nullptr : dynamic_cast<OdDbBlockTableRecord*>(space.get());
  OdDbObjectPtr layout = block ? block->getLayoutId().openObject(OdDb::kForWrite) : OdDbObjectPtr();
  OdDbLayout* model = layout.isNull() ? nullptr : dynamic_cast<OdDbLayout*>(layout.get());
  // A missing space, block record or layout each ends as null here, so one test covers them,
  // before anything is changed.
  if (!model)
    throw OdError(eKeyNotFound);
  model->setActiveViewportId(viewportId);
}
