/*
 * Supplies the block table's class members; record handling comes from OdDbSymbolTable.
 */
#include "OdDbBlockTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbBlockTable, OdDbSymbolTable, "")

OdDbBlockTable::OdDbBlockTable() = default;
