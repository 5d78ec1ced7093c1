#include "OdDbViewportTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbViewportTable, OdDbSymbolTable, "")

OdDbViewportTable::OdDbViewportTable() = default;
