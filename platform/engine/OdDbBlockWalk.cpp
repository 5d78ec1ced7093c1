#include "OdDbBlockWalk.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbStub.h"

#include <algorithm>

OdDbBlockWalk::OdDbBlockWalk(std::size_t budget, int maxDepth) : m_budget(budget), m_maxDepth(maxDepth) {}

void OdDbBlockWalk::walk(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, const Visitor& visit)
{
  walkBlock(block, toWorld, 0, visit);
}

void OdDbBlockWalk::walkReference(const OdDbBlockReference* reference, const OdGeMatrix3d& toWorld,
                                  const Visitor& visit)
{
  visitEntity(reference, toWorld, 0, visit);
}

void OdDbBlockWalk::walkBlock(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, int depth,
                              const Visitor& visit)
{
  if (!block)
    return;
  if (std::find(m_path.begin(), m_path.end(), block) != m_path.end())
  {
    m_cycle = true;
    return;
  }
  m_path.push_back(block);
  for (const OdDbObjectId& id : block->entityIds())
  {
    if (m_budgetSpent)
      break;
    OdDbStub* s = id.stub();
    if (!s || !s->object || s->erased)
      continue;
    if (const OdDbEntity* e = dynamic_cast<const OdDbEntity*>(s->object))
      visitEntity(e, toWorld, depth, visit);
  }
  m_path.pop_back();
}

void OdDbBlockWalk::visitEntity(const OdDbEntity* entity, const OdGeMatrix3d& toWorld, int depth, const Visitor& visit)
{
  if (m_visited >= m_budget)
  {
    m_budgetSpent = true;
    return;
  }
  ++m_visited;
  const bool enter = visit(entity, toWorld, depth);
  const OdDbBlockReference* ref = dynamic_cast<const OdDbBlockReference*>(entity);
  if (!enter || !ref)
    return;
  OdDbStub* bs = ref->blockTableRecord().stub();
  const OdDbBlockTableRecord* btr = bs && bs->object && !bs->erased ? dynamic_cast<const OdDbBlockTableRecord*>(bs->object) : nullptr;
  if (!btr)
    return;
  if (depth + 1 > m_maxDepth)
  {
    m_tooDeep = true;
    return;
  }
  walkBlock(btr, toWorld * ref->blockTransform(), depth + 1, visit);
}
