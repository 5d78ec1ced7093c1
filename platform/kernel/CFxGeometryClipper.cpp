/*
 * Supplies the OdRx class registration for the abstract clipper interface.
 */
#include "CFxGeometryClipper.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxGeometryClipper, OdRxObject)
