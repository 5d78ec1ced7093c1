/*
 * Defines the members that OdCrypt declares by macro, with OdRxObject as its base.
 */
#include "OdCrypt.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdCrypt, OdRxObject)
