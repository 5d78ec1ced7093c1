#pragma once
// CFxTrackerContextImpl: the tracker context the input point manager hands its trackers: the
// overlay's painter (none while the trackers only follow the cursor), the view's mapping and
// pixel rectangle, the manager itself and the display device whose view is painted, if known.
#include "CFxTrackerContext.h"

class CFxDisplayDeviceImpl;

class CFxTrackerContextImpl : public CFxTrackerContext
{
public:
  // device: the view's display device, whose layers and paint options entities are drawn with
  // (null: those of the entities' drawing, as a view of it would have them); layoutView: as
  // IsLayoutView answers.
  CFxTrackerContextImpl(CFxInputPointManager* manager, QPainter* painter, const QTransform& view, const QRectF& viewRect,
                        CFxDisplayDeviceImpl* device = nullptr, bool layoutView = true)
      : m_manager(manager), m_painter(painter), m_view(view), m_viewRect(viewRect), m_device(device),
        m_layoutView(layoutView)
  {
  }
  QPainter* GetPainter() const override { return m_painter; }
  QTransform GetView() const override { return m_view; }
  QRectF GetViewRect() const override { return m_viewRect; }
  CFxInputPointManager* GetInputPointManager() const override { return m_manager; }
  void DrawDrawable(const OdDbEntity* drawable, bool highlighted, const QTransform* transform) const override;
  bool IsLayoutView() const override { return m_layoutView; }
  void DrawEntities(const std::vector<OdDbObjectId>& ids, const OdGeMatrix3d& modelTransform) const override;

private:
  CFxInputPointManager* m_manager;
  QPainter* m_painter;
  QTransform m_view;
  QRectF m_viewRect;
  CFxDisplayDeviceImpl* m_device;
  bool m_layoutView;
};
