/*
 * Defines the dimension style table's class members, with an empty DXF name.
 */
#include "OdDbDimStyleTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbDimStyleTable, OdDbSymbolTable, "")

OdDbDimStyleTable::OdDbDimStyleTable() = default;
