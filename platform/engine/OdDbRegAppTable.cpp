/*
 * Defines the application name table's class members, with an empty DXF name.
 */
#include "OdDbRegAppTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbRegAppTable, OdDbSymbolTable, "")

OdDbRegAppTable::OdDbRegAppTable() = default;
