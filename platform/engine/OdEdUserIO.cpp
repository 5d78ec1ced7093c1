/*
 * Supplies the class-description members of the tracker and prompt base classes.
 */
#include "OdEdUserIO.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdInputTracker, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdUserIO, OdRxObject)

#include "OdDbUserIO.h"
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUserIO, OdEdUserIO)
