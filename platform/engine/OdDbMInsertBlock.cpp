#include "OdDbMInsertBlock.h"

// No DXF name of its own: its record is an INSERT, which names the single reference.
ODDB_DXF_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, "")

OdDbMInsertBlock::OdDbMInsertBlock() = default;
