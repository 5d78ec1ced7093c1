#pragma once
// CFxViewPickSource: the pick source of a view: the entities of the space its display device
// shows. The device's spatial index finds the candidates of a pick or a window by their boxes;
// only the candidates are opened and turned into pick shapes (for a window or a crossing only
// those whose boxes cross the window's edge). "All" and "Last" walk the space
// in drawing order. Rays and construction lines, which the index knows only by their base
// points, are candidates wherever their piece within the view (and the asked box) reaches. The
// shapes handed out stay valid until the next call.
#include <deque>
#include "CFxPickSource.h"
#include "CFxScene.h"

class CFxDisplayDeviceImpl;

class CFxViewPickSource : public CFxPickSource
{
public:
  explicit CFxViewPickSource(CFxDisplayDeviceImpl* device = nullptr) : m_device(device) {}
  void SetDevice(CFxDisplayDeviceImpl* device) { m_device = device; }
  CFxDisplayDeviceImpl* Device() const { return m_device; }

  void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const override;
  void QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                   std::vector<const CFxPickShape*>& others) const override;
  void QueryIds(const QRectF& box, std::vector<OdDbObjectId>& out) const override;
  void All(std::vector<const CFxPickShape*>& out) const override;
  const CFxPickShape* Last() const override;

private:
  // The shape of the entity into the call's store; null when it cannot be picked (erased, no
  // entity, no extents).
  const CFxPickShape* Shape(const OdDbObjectId& id) const;
  // The ids of the box and the rays and construction lines whose piece within reach touches it
  // (their shapes are bounded to the view and the box: m_reach).
  std::vector<OdDbObjectId> Candidates(const QRectF& box) const;
  const CFxScene::Space* SpaceOfDevice() const;
  // The rays and construction lines of the space, in drawing order.
  static std::vector<OdDbStub*> UnboundedOf(const CFxScene::Space* space);
  // Whether the live entity's piece within reach touches the box.
  bool UnboundedTouches(const OdDbObjectId& id, const QRectF& box) const;

  CFxDisplayDeviceImpl* m_device;
  mutable std::deque<CFxPickShape> m_shapes;
  mutable QRectF m_reach;
};
