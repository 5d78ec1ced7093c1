/*
 * The default Update and DrawTracker unpack the view's context and forward to the overloads taking
 * a cursor point or a painter; without a context, manager or painter nothing happens.
 */
#include "CFxTracker.h"

#include "CFxHitTestInfo.h"
#include "CFxInputPointManager.h"
#include "CFxTrackerContext.h"

void CFxTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event)
{
  (void)event;
  if (context)
    if (CFxInputPointManager* manager = context->GetInputPointManager())
      Update(manager->GetCursorPoint());
}

void CFxTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const
{
  (void)event;
  if (context)
    if (QPainter* painter = context->GetPainter())
      Draw(*painter, context->GetView());
}
