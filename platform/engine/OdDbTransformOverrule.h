#pragma once
// OdDbTransformOverrule: the overrule of an entity class's transformations; an application's
// overrule, registered for the class, takes over exploding the entities it finds applicable.
#include "OdArray.h"
#include "OdResult.h"
#include "OdRxOverrule.h"

class OdDbEntity;

class OdDbTransformOverrule : public OdRxOverrule
{
public:
  ODRX_DECLARE_MEMBERS(OdDbTransformOverrule);
  // The entities the entity breaks into, appended to the set; eNotApplicable when the overrule
  // has none to give (the base).
  virtual OdResult explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet) const;
};

// The engine's explode of an entity: the entities it breaks into, appended to the set (new, not
// in any drawing), from the first transform overrule registered for the entity's class that
// gives them, while overruling is on; else eNotApplicable, this engine exploding no kind by
// itself.
OdResult odDbExplode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet);
