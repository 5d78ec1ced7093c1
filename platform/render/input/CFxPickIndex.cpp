/*
 * Keeps three structures in step: a spatial index of boxes, a map from id to shape, and a map from
 * order number to shape. Insert, Remove and Load change all of them together. A box query asks the
 * index for ids and looks their shapes up by id, while All and Last read the order map and need no
 * box. The order map points into the id map, whose entries stay where they are when the table
 * grows, so an entry has to leave both at once.
 */
#include "CFxPickIndex.h"

void CFxPickIndex::Insert(const CFxPickShape& shape)
{
  // Runs before the empty test, so inserting an empty shape under a known id takes the old one
  // out.
  Remove(shape.Id());
  if (shape.IsEmpty())
    return;
  const QRectF& b = shape.Bounds();
  if (!m_index.Insert(shape.Id(), CFxSpatialIndex::Box::FromCorners(b.left(), b.top(), b.right(), b.bottom())))
    return;  // no finite extents: it cannot be found by place
  Entry& e = m_shapes[shape.Id().stub()];
  e.shape = shape;
  e.order = m_next++;
  m_byOrder[e.order] = &e.shape;
}

bool CFxPickIndex::Remove(OdDbObjectId id)
{
  const auto it = m_shapes.find(id.stub());
  if (it == m_shapes.end())
    return false;
  const QRectF& b = it->second.shape.Bounds();
  // The box is worked out again from the stored bounds the same way as on insertion, so both calls
  // name the same box; the shape must still exist here, hence its erasure last.
  m_index.Remove(id, CFxSpatialIndex::Box::FromCorners(b.left(), b.top(), b.right(), b.bottom()));
  m_byOrder.erase(it->second.order);
  m_shapes.erase(it);
  return true;
}

void CFxPickIndex::Load(std::vector<CFxPickShape> shapes)
{
  Clear();
  m_shapes.reserve(shapes.size());
  std::vector<std::pair<OdDbObjectId, CFxSpatialIndex::Box>> boxes;
  boxes.reserve(shapes.size());
  bool replaced = false;
  for (CFxPickShape& shape : shapes) {
    if (shape.IsEmpty() || shape.Id().isNull())
      continue;
    const QRectF& b = shape.Bounds();
    const auto box = CFxSpatialIndex::Box::FromCorners(b.left(), b.top(), b.right(), b.bottom());
    if (!box.IsValid())
      continue;  // no finite extents: it cannot be found by place
    const auto [it, added] = m_shapes.try_emplace(shape.Id().stub());
    if (added) {
      boxes.emplace_back(shape.Id(), box);
    } else {
      // The repeated shape gives up its old place. Starting from 0, ids A, B, A get 0, 1 and 2; 0
      // is erased, so All gives B, then A.
      m_byOrder.erase(it->second.order);
      replaced = true;
    }
    it->second.shape = std::move(shape);
    it->second.order = m_next++;
    m_byOrder.emplace_hint(m_byOrder.end(), it->second.order, &it->second.shape);
  }
  // A later shape of one id replaced an earlier one: the box of the one kept goes in.
  if (replaced)
    for (auto& [id, box] : boxes) {
      const QRectF& b = m_shapes.find(id.stub())->second.shape.Bounds();
      box = CFxSpatialIndex::Box::FromCorners(b.left(), b.top(), b.right(), b.bottom());
    }
  m_index.Rebuild(std::move(boxes));
}

const CFxPickShape* CFxPickIndex::Find(OdDbObjectId id) const
{
  const auto it = m_shapes.find(id.stub());
  return it == m_shapes.end() ? nullptr : &it->second.shape;
}

void CFxPickIndex::Clear()
{
  m_index.Clear();
  m_shapes.clear();
  m_byOrder.clear();
}

void CFxPickIndex::Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const
{
  // A box dragged leftwards or upwards has negative width or height; normalizing puts its corners
  // in order.
  const QRectF r = box.normalized();
  const auto ids = m_index.Intersecting(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()));
  out.reserve(out.size() + ids.size());
  for (const OdDbObjectId& id : ids)
    if (const auto it = m_shapes.find(id.stub()); it != m_shapes.end())
      out.push_back(&it->second.shape);
}

void CFxPickIndex::QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                               std::vector<const CFxPickShape*>& others) const
{
  const QRectF r = box.normalized();
  std::vector<OdDbObjectId> crossing;
  // Ids in the inside list are handed on without a look at their shapes; just the crossing ones
  // are resolved for the caller to test.
  m_index.Classify(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()), inside, crossing);
  others.reserve(others.size() + crossing.size());
  for (const OdDbObjectId& id : crossing)
    if (const auto it = m_shapes.find(id.stub()); it != m_shapes.end())
      others.push_back(&it->second.shape);
}

void CFxPickIndex::All(std::vector<const CFxPickShape*>& out) const
{
  out.reserve(out.size() + m_byOrder.size());
  for (const auto& [order, shape] : m_byOrder)
    out.push_back(shape);
}

const CFxPickShape* CFxPickIndex::Last() const
{
  return m_byOrder.empty() ? nullptr : m_byOrder.rbegin()->second;
}
