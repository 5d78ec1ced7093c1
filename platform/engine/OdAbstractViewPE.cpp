/*
 * Queues the class's rxInit and rxUninit with the runtime through the constructor of a static
 * object.
 */
#include "OdAbstractViewPE.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPE, OdRxObject)

namespace {
struct OdAbstractViewPERegistration
{
  OdAbstractViewPERegistration()
  {
    odrxAddInitFunctions(&OdAbstractViewPE::rxInit, &OdAbstractViewPE::rxUninit, 210);
  }
};
const OdAbstractViewPERegistration g_registration;
} // namespace
