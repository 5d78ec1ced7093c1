/*
 * Defines the trace as a solid that names its record TRACE.
 */
#include "OdDbTrace.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbTrace, OdDbSolid, "TRACE")

OdDbTrace::OdDbTrace() { setRecordName(OdString(u"TRACE")); }
