/*
 * Hands the class's rxInit and rxUninit to the engine's init list while static objects are being
 * constructed.
 */
#include "OdDbPdfDefinition.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPdfDefinition, OdRxObject)

namespace {
struct OdDbPdfDefinitionRegistration
{
  OdDbPdfDefinitionRegistration() { odrxAddInitFunctions(&OdDbPdfDefinition::rxInit, &OdDbPdfDefinition::rxUninit, 210); }
};
const OdDbPdfDefinitionRegistration g_registration;
} // namespace
