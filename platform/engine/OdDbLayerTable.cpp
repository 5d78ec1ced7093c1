/*
 * Defines the layer table's runtime class members; its behaviour comes from OdDbSymbolTable.
 */
#include "OdDbLayerTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbLayerTable, OdDbSymbolTable, "")

OdDbLayerTable::OdDbLayerTable() = default;
