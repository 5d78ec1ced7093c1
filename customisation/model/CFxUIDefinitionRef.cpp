/*
 * Moves one use count from the old definition to the new, then brings the reference into the
 * item's group.
 */
#include "CFxUIDefinitionRef.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"

CFxUIDefinitionRef::~CFxUIDefinitionRef()
{
  if (m_definition)
    m_definition->DecreaseUseCount();
}

void CFxUIDefinitionRef::Set(CFxUIItemDefinitionImpl* definition, CFxUIGroupImpl* group)
{
  // Counting the new one first keeps a definition set again from dropping to zero: 1, 2, 1.
  if (definition)
    definition->IncreaseUseCount();
  if (m_definition)
    m_definition->DecreaseUseCount();
  m_definition = definition;
  Bind(group);
}

void CFxUIDefinitionRef::Bind(CFxUIGroupImpl* group)
{
  if (!m_definition || !group || m_definition->GetGroup() == group)
    return;
  // Set calls Bind again, which stops once the definition is null or the group's own.
  CFxUIItemDefinitionImpl* own = group->AdoptDefinition(m_definition);
  if (own != m_definition)
    Set(own, group);
}
