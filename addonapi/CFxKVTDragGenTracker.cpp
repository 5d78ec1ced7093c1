#include "CFxKVTDragGenTracker.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHitTestInfo.h"
#include "CFxSelectionSet.h"
#include "CFxTrackerContext.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// DRAGMODE of the drawing (2, dragging shown, when it cannot be read).
int DragMode(OdDbDatabase* database)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(u"DRAGMODE"));
    if (info.isNull() || !info->getFunc())
      return 2;
    const OdResBufPtr value = info->getFunc()(database);
    return value.isNull() ? 2 : value->getInt16();
  } catch (const OdError&) {
    return 2;
  }
}

} // namespace

CFxKVTDragGenTracker::CFxKVTDragGenTracker(const CFxSelectionSet* set, kvt_drag_callback callback,
                                           CFxDocument* document)
  : m_callback(callback), m_document(document)
{
  if (set)
    m_ids = set->GetIdArray();
}

void CFxKVTDragGenTracker::Update(const OdGePoint3d& cursor)
{
  if (m_redrawRequested && m_redraw)
    m_redraw();
  double point[3];
  double matrix[4][4];
  CFxAPI::GetPointKVT(cursor, point);
  CFxAPI::GetMatrixKVT(OdGeMatrix3d::kIdentity, matrix);
  m_lastResult = m_callback ? m_callback(point, matrix) : KVT_RESULT_ERROR;
  // Whatever the callback answered, the point and the matrix are as it left them.
  OdGePoint3d p;
  if (CFxAPI::GetPoint3D(point, p) == KVT_RESULT_OK)
    m_point = p;
  CFxAPI::GetMatrix3D(matrix, m_matrix);
}

void CFxKVTDragGenTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const
{
  // 1. A context with something to draw into.
  if (!context || !context->GetPainter() || !context->GetPainter()->isActive() || m_ids.empty())
    return;
  CFxDocument* document = event && event->GetEventDocument() ? event->GetEventDocument() : m_document;
  CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
  if (!drawing)
    return;
  // 2. DRAGMODE 0: nothing is dragged into view.
  if (DragMode(drawing) == 0)
    return;
  // 3. The view points are taken in: the layout's own while its overall viewport is the active
  // one, the view through the active viewport of a sheet otherwise.
  try {
    const OdDbObjectId layout = drawing->currentLayoutId();
    const bool overallActive = drawing->GetActiveViewportId(layout) == drawing->GetOverallViewportId(layout);
    if (overallActive != context->IsLayoutView())
      return;
  } catch (const OdError&) {
    return;
  }
  // 4. The set, moved by the matrix, as temporary graphics.
  context->DrawEntities(m_ids, m_matrix);
}
