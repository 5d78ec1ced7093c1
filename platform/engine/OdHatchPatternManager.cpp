#include "OdHatchPatternManager.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject)

void OdHatchPatternManager::setApplicationService(OdDbBaseHostAppServices* services)
{
  m_services = services;
}
