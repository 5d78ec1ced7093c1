/*
 * Defines the view's run-time class members and registers its init functions from a static object.
 */
#include "OdGsView.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsView, OdRxObject)

namespace {
struct OdGsViewRegistration
{
  OdGsViewRegistration() { odrxAddInitFunctions(&OdGsView::rxInit, &OdGsView::rxUninit, 210); }
};
const OdGsViewRegistration g_registration;
} // namespace
