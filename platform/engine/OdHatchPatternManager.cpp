#include "OdHatchPatternManager.h"

#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject)

void OdHatchPatternManager::setApplicationService(OdDbBaseHostAppServices* services)
{
  m_services = services;
}

namespace
{
// The class is registered with the engine's other classes at its initialisation.
struct OdHatchPatternManagerRegistration
{
  OdHatchPatternManagerRegistration()
  {
    odrxAddInitFunctions(&OdHatchPatternManager::rxInit, &OdHatchPatternManager::rxUninit, 200);
  }
} g_registration;
} // namespace
