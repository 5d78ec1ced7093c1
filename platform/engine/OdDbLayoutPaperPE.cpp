/*
 * Registers the class's set-up and tear-down functions with the run-time system through a
 * file-local object built during static initialisation.
 */
#include "OdDbLayoutPaperPE.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutPaperPE, OdRxObject)

namespace {
struct OdDbLayoutPaperPERegistration
{
  OdDbLayoutPaperPERegistration()
  {
    odrxAddInitFunctions(&OdDbLayoutPaperPE::rxInit, &OdDbLayoutPaperPE::rxUninit, 210);
  }
};
const OdDbLayoutPaperPERegistration g_registration;
} // namespace
