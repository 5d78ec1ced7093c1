/*
 * Offers an entity to the transform overrules that apply to it, in turn, until one explodes it.
 * The base overrule declines, so a derived class must override explode to have any effect.
 */
#include "OdDbTransformOverrule.h"

#include "OdDbEntity.h"
#include "OdRxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)

OdResult OdDbTransformOverrule::explode(const OdDbEntity*, OdArray<OdRxObjectPtr>&) const { return eNotApplicable; }

OdResult odDbExplode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet)
{
  if (!entity || !OdDbTransformOverrule::desc())
    return eNotApplicable;
  for (const OdRxOverrulePtr& overrule :
       OdRxOverrule::applicableOverrules(entity, OdDbTransformOverrule::desc())) {
    // Any result but eOk passes the entity on to the next overrule.
    if (static_cast<const OdDbTransformOverrule*>(overrule.get())->explode(entity, entitySet) == eOk)
      return eOk;
  }
  return eNotApplicable;
}

namespace {
struct OdDbTransformOverruleRegistration
{
  OdDbTransformOverruleRegistration()
  {
    odrxAddInitFunctions(&OdDbTransformOverrule::rxInit, &OdDbTransformOverrule::rxUninit, 210);
  }
};
// Constructed at static initialisation, which registers the class's init and uninit functions.
const OdDbTransformOverruleRegistration g_registration;
} // namespace
