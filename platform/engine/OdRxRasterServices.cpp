/*
 * Queues the class registration from a static object at load time; its parent OdRxModule, a core
 * class, is registered first.
 */
#include "OdRxRasterServices.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxRasterServices, OdRxModule)

namespace {
struct OdRxRasterServicesRegistration
{
  OdRxRasterServicesRegistration()
  {
    odrxAddInitFunctions(&OdRxRasterServices::rxInit, &OdRxRasterServices::rxUninit, 210);
  }
};
const OdRxRasterServicesRegistration g_registration;
} // namespace
