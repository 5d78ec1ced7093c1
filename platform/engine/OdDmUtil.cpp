/*
 * Derives the older single dimension values from present settings and block records.
 */
#include "OdDmUtil.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbObjectId.h"
#include "OdError.h"

namespace OdDmUtil {

int dimfit(int dimatfit, int dimtmove)
{
  // A moved text overrides dimatfit: dimtmove 1 gives 4 and 2 gives 5.
  if (dimtmove == 1 || dimtmove == 2)
    return 3 + dimtmove;
  return dimatfit;
}

OdString arrowName(const OdDbObjectId& blockId)
{
  if (blockId.isNull())
    return OdString();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
  if (block.isNull())
    throw OdError(eNotThatKindOfClass);
  return block->getName();
}

}  // namespace OdDmUtil
