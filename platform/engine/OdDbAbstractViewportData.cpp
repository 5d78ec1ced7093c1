/*
 * Registers the OdDbAbstractViewportData class with the runtime through a static object, whose
 * constructor hands rxInit and rxUninit to odrxAddInitFunctions.
 */
#include "OdDbAbstractViewportData.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractViewportData, OdAbstractViewPE)

namespace {
struct OdDbAbstractViewportDataRegistration
{
  // After OdAbstractViewPE, its parent.
  OdDbAbstractViewportDataRegistration()
  {
    odrxAddInitFunctions(&OdDbAbstractViewportData::rxInit, &OdDbAbstractViewportData::rxUninit, 211);
  }
};
// Built during static initialisation, so the registration needs no explicit call.
const OdDbAbstractViewportDataRegistration g_registration;
} // namespace
