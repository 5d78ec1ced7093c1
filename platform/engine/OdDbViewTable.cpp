/*
 * Defines the view table's runtime class; its base does the work.
 */
#include "OdDbViewTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbViewTable, OdDbSymbolTable, "")

OdDbViewTable::OdDbViewTable() = default;
