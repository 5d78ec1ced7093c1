#include "CFxViewPickSource.h"

#include <algorithm>

#include "CFxDisplayDeviceImpl.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSpatialIndex.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"

const CFxPickShape* CFxViewPickSource::Shape(const OdDbObjectId& id) const
{
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return nullptr;
  CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity.get(), m_reach);
  if (shape.IsEmpty() && m_device && m_device->GetScene() && !m_device->GetSpaceBlock().isNull())
  {
    // Kinds the engine gives no extents: what the view draws of them.
    if (const CFxScene::Space* space = m_device->GetScene()->SpaceOf(m_device->GetSpaceBlock()))
    {
      const std::uint32_t record = space->RecordOf(id.stub());
      if (record < space->records.size())
        shape = CFxPickShapeBuilder::FromGraphics(id, *space, space->records[record]);
    }
  }
  if (shape.IsEmpty())
    return nullptr;
  m_shapes.push_back(std::move(shape));
  return &m_shapes.back();
}

const CFxScene::Space* CFxViewPickSource::SpaceOfDevice() const
{
  if (!m_device || !m_device->GetScene() || m_device->GetSpaceBlock().isNull())
    return nullptr;
  return m_device->GetScene()->SpaceOf(m_device->GetSpaceBlock());
}

std::vector<OdDbObjectId> CFxViewPickSource::Candidates(const QRectF& box) const
{
  std::vector<OdDbObjectId> ids;
  const CFxSpatialIndex* index = m_device ? m_device->GetSpatialIndex() : nullptr;
  if (!index)
    return ids;
  const QRectF r = box.normalized();
  ids = index->Intersecting(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()));
  const CFxScene::Space* space = SpaceOfDevice();
  m_reach = m_device->GetActiveView()->VisibleWorldRect().united(r);
  if (!space)
    return ids;
  for (const CFxScene::Record& record : space->records) {
    if (!record.IsUnbounded() || !record.id)
      continue;
    const OdDbObjectId id(record.id);
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      continue;
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      continue;
    const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity.get(), m_reach);
    if (!shape.IsEmpty() && shape.TouchesRect(r))
      ids.push_back(id);
  }
  return ids;
}

void CFxViewPickSource::Query(const QRectF& box, std::vector<const CFxPickShape*>& out) const
{
  m_shapes.clear();
  const auto ids = Candidates(box);
  out.reserve(out.size() + ids.size());
  for (const OdDbObjectId& id : ids)
    if (const CFxPickShape* shape = Shape(id))
      out.push_back(shape);
}

void CFxViewPickSource::QueryInside(const QRectF& box, std::vector<OdDbObjectId>& inside,
                                    std::vector<const CFxPickShape*>& others) const
{
  m_shapes.clear();
  const CFxSpatialIndex* index = m_device ? m_device->GetSpatialIndex() : nullptr;
  if (!index)
    return;
  const QRectF r = box.normalized();
  const CFxSpatialIndex::Box b = CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom());
  std::vector<OdDbObjectId> within, crossing;
  index->Classify(b, within, crossing);
  // A ray or construction line is in the index by its base point alone: never wholly inside,
  // it is decided on its piece within reach like a crossing one.
  const CFxScene::Space* space = SpaceOfDevice();
  const auto unbounded = [&](const OdDbObjectId& id) {
    if (!space)
      return false;
    const std::uint32_t record = space->RecordOf(id.stub());
    return record < space->records.size() && space->records[record].IsUnbounded();
  };
  inside.reserve(inside.size() + within.size());
  for (const OdDbObjectId& id : within)
    if (!id.isNull() && !id.isErased()) {
      if (unbounded(id))
        crossing.push_back(id);
      else
        inside.push_back(id);
    }
  for (const OdDbObjectId& id : Candidates(r))
    if (unbounded(id) && std::find(crossing.begin(), crossing.end(), id) == crossing.end())
      crossing.push_back(id);
  for (const OdDbObjectId& id : crossing)
    if (const CFxPickShape* shape = Shape(id))
      others.push_back(shape);
}

void CFxViewPickSource::QueryIds(const QRectF& box, std::vector<OdDbObjectId>& out) const
{
  for (const OdDbObjectId& id : Candidates(box))
    if (!id.isNull() && !id.isErased())
      out.push_back(id);
}

void CFxViewPickSource::All(std::vector<const CFxPickShape*>& out) const
{
  m_shapes.clear();
  if (!m_device || m_device->GetSpaceBlock().isNull())
    return;
  m_reach = m_device->GetActiveView()->VisibleWorldRect();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_device->GetSpaceBlock().openObject());
  if (space.isNull())
    return;
  for (const OdDbObjectId& id : space->entityIds())
    if (const CFxPickShape* shape = Shape(id))
      out.push_back(shape);
}

const CFxPickShape* CFxViewPickSource::Last() const
{
  m_shapes.clear();
  if (!m_device || m_device->GetSpaceBlock().isNull())
    return nullptr;
  m_reach = m_device->GetActiveView()->VisibleWorldRect();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_device->GetSpaceBlock().openObject());
  if (space.isNull())
    return nullptr;
  const std::vector<OdDbObjectId>& ids = space->entityIds();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (const CFxPickShape* shape = Shape(*it))
      return shape;
  return nullptr;
}
