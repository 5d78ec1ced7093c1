/*
 * Defines the text style table's class, with an empty DXF name.
 */
#include "OdDbTextStyleTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbTextStyleTable, OdDbSymbolTable, "")

OdDbTextStyleTable::OdDbTextStyleTable() = default;
