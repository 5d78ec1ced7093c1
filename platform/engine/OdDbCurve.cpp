#include "OdDbCurve.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

OdDbCurve::OdDbCurve() = default;
