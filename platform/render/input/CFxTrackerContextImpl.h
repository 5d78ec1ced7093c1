#pragma once
// CFxTrackerContextImpl: the tracker context the input point manager hands its trackers: the
// overlay's painter (none while the trackers only follow the cursor), the view's mapping and
// pixel rectangle, and the manager itself.
#include "CFxTrackerContext.h"

class CFxTrackerContextImpl : public CFxTrackerContext
{
public:
  CFxTrackerContextImpl(CFxInputPointManager* manager, QPainter* painter, const QTransform& view, const QRectF& viewRect)
      : m_manager(manager), m_painter(painter), m_view(view), m_viewRect(viewRect)
  {
  }
  QPainter* GetPainter() const override { return m_painter; }
  QTransform GetView() const override { return m_view; }
  QRectF GetViewRect() const override { return m_viewRect; }
  CFxInputPointManager* GetInputPointManager() const override { return m_manager; }
  void DrawDrawable(const OdDbEntity* drawable, bool highlighted, const QTransform* transform) const override;

private:
  CFxInputPointManager* m_manager;
  QPainter* m_painter;
  QTransform m_view;
  QRectF m_viewRect;
};
