#pragma once
// CFxPickSource: the entities of a drawing that selection can reach, as pick shapes. The view's
// spatial index supplies them; selection never walks the whole drawing for a pick or a window.
#include <QRectF>
#include <vector>
#include "CFxPickShape.h"

class CFxPickSource
{
public:
  virtual ~CFxPickSource() = default;
  // Every shape whose bounds meet the box.
  virtual void Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const = 0;
  // The same entities in two parts: the ids of those whose bounds lie wholly inside the box
  // (their outlines do too, so a window or a crossing takes them without a shape), and the
  // shapes of the others. A source that knows bounds without building shapes saves the work.
  virtual void QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                           std::vector<const CFxPickShape*>& others) const
  {
    (void)inside;
    Query(box, others);
  }
  // The ids of the entities whose bounds meet the box, without their shapes (object snaps
  // look at the entities themselves).
  virtual void QueryIds(const QRectF& box, std::vector<OdDbObjectId>& out) const
  {
    std::vector<const CFxPickShape*> shapes;
    Query(box, shapes);
    for (const CFxPickShape* s : shapes)
      out.push_back(s->Id());
  }
  // Every shape, oldest first.
  virtual void All(std::vector<const CFxPickShape*>& out) const = 0;
  // The newest shape, or null.
  virtual const CFxPickShape* Last() const = 0;
};
