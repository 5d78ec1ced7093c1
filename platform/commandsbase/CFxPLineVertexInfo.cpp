/*
 * Resets, compares and looks up vertex marker records on a drawing's history stack.
 */
#include "CFxPLineVertexInfo.h"

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"

void CFxPLineVertexInfo::Init(CFxDatabase* db)
{
  m_db = db;
  point = OdGePoint3d();
  shown = false;
}

bool CFxPLineVertexInfo::isEqualTo(const CFxHistoryItem& other) const
{
  const auto* o = dynamic_cast<const CFxPLineVertexInfo*>(&other);
  // The drawing counts too: equal points in two drawings are different records.
  return o && o->m_db == m_db && o->shown == shown && o->point.isEqualTo(point);
}

const CFxPLineVertexInfo* CFxPLineVertexInfo::ShownMarker(CFxDatabase* db)
{
  CFxDatabaseHistory* history = db ? db->GetHistory() : nullptr;
  CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString(QStringLiteral("VERTEXMARKER"))) : nullptr;
  if (!stack || stack->IsEmpty())
    return nullptr;
  // Only the top record is looked at, so one that is not shown hides the marker even if a record
  // below it is shown.
  const auto* top = dynamic_cast<const CFxPLineVertexInfo*>(stack->Top());
  return top && top->shown ? top : nullptr;
}
