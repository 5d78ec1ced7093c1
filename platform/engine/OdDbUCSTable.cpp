/*
 * Defines the UCS table's class, with an empty DXF name.
 */
#include "OdDbUCSTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbUCSTable, OdDbSymbolTable, "")

OdDbUCSTable::OdDbUCSTable() = default;
