#include "OdDbTransformOverrule.h"

#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)

OdResult OdDbTransformOverrule::explode(const OdDbEntity*, OdArray<OdRxObjectPtr>&) const { return eNotApplicable; }

namespace {
struct OdDbTransformOverruleRegistration
{
  OdDbTransformOverruleRegistration()
  {
    odrxAddInitFunctions(&OdDbTransformOverrule::rxInit, &OdDbTransformOverrule::rxUninit, 210);
  }
};
const OdDbTransformOverruleRegistration g_registration;
} // namespace
