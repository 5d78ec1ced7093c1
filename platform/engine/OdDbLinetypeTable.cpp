/*
 * Supplies the run-time class members and constructor of the linetype table.
 */
#include "OdDbLinetypeTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbLinetypeTable, OdDbSymbolTable, "")

OdDbLinetypeTable::OdDbLinetypeTable() = default;
