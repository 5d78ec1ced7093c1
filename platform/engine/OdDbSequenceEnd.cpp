/*
 * Registers the entity under the DXF name SEQEND, without further behaviour.
 */
#include "OdDbSequenceEnd.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, "SEQEND")

OdDbSequenceEnd::OdDbSequenceEnd() = default;
