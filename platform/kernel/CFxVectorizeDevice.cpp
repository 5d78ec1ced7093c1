/*
 * Supplies the runtime class members for a type never created directly.
 */
#include "CFxVectorizeDevice.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxVectorizeDevice, OdRxObject)
