#pragma once
// The number of entities in a block (model space, a sheet, ...) of a drawing, for tests that
// check where drawing went.
#include "OdDbBlockTableRecord.h"
#include "OdDbObjectId.h"

inline int BlockEntityCount(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  int n = 0;
  for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ++n;
  return n;
}
