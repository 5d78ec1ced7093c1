#include "CFxViewPickSource.h"

#include <algorithm>

#include "CFxDisplayDeviceImpl.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSpatialIndex.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"

namespace {
// Whether the view shows the entity at all: one on a frozen or switched-off layer is not drawn,
// so a pick or a window never takes it (nor would a command then change what cannot be seen).
bool OnShownLayer(const OdDbObjectId& id)
{
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return false;
  const OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  return layer.isNull() || (!layer->isFrozen() && !layer->isOff());
}
}  // namespace

const CFxPickShape* CFxViewPickSource::Shape(const OdDbObjectId& id) const
{
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return nullptr;
  // Kinds whose shape the engine gives only as their box, or not at all: what the view draws of
  // them (for the latter built now when the view has not drawn them yet).
  CFxScene* scene = m_device ? m_device->GetScene() : nullptr;
  const OdDbObjectId block = scene ? m_device->GetInputSpaceBlock() : OdDbObjectId();
  const bool viewed = scene && !block.isNull() && !CFxPickShapeBuilder::IsExact(entity.get());
  CFxPickShape shape = CFxPickShapeBuilder::Shown(id, entity.get(), viewed ? scene->LaidOut(block) : nullptr, m_reach);
  if (shape.IsEmpty() && viewed)
    shape = CFxPickShapeBuilder::Shown(id, entity.get(), scene->SpaceOf(block), m_reach);
  if (shape.IsEmpty())
    return nullptr;
  m_shapes.push_back(std::move(shape));
  return &m_shapes.back();
}

const CFxScene::Space* CFxViewPickSource::SpaceOfDevice() const
{
  if (!m_device || !m_device->GetScene() || m_device->GetInputSpaceBlock().isNull())
    return nullptr;
  return m_device->GetScene()->SpaceOf(m_device->GetInputSpaceBlock());
}

std::vector<OdDbStub*> CFxViewPickSource::UnboundedOf(const CFxScene::Space* space)
{
  std::vector<OdDbStub*> found;
  if (!space)
    return found;
  for (const CFxScene::Record& record : space->records)
    if (record.IsUnbounded() && record.id)
      found.push_back(record.id);
  return found;
}

bool CFxViewPickSource::UnboundedTouches(const OdDbObjectId& id, const QRectF& box) const
{
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
  if (entity.isNull())
    return false;
  const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity.get(), m_reach);
  return !shape.IsEmpty() && shape.TouchesRect(box);
}

std::vector<OdDbObjectId> CFxViewPickSource::Candidates(const QRectF& box) const
{
  std::vector<OdDbObjectId> ids;
  const CFxSpatialIndex* index = m_device ? m_device->GetInputSpatialIndex() : nullptr;
  if (!index)
    return ids;
  const QRectF r = box.normalized();
  ids = index->Intersecting(CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom()));
  m_reach = m_device->InputVisibleRect().united(r);
  // The index's answer comes in id order: a ray it gave already is found by halving.
  const std::size_t given = ids.size();
  for (OdDbStub* stub : UnboundedOf(SpaceOfDevice())) {
    const OdDbObjectId id(stub);
    if (!std::binary_search(ids.begin(), ids.begin() + std::ptrdiff_t(given), id) && UnboundedTouches(id, r))
      ids.push_back(id);
  }
  ids.erase(std::remove_if(ids.begin(), ids.end(), [](const OdDbObjectId& id) { return !OnShownLayer(id); }), ids.end());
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
  const CFxSpatialIndex* index = m_device ? m_device->GetInputSpatialIndex() : nullptr;
  if (!index)
    return;
  const QRectF r = box.normalized();
  const CFxSpatialIndex::Box b = CFxSpatialIndex::Box::FromCorners(r.left(), r.top(), r.right(), r.bottom());
  std::vector<OdDbObjectId> within, crossing;
  index->Classify(b, within, crossing);
  m_reach = m_device->InputVisibleRect().united(r);
  // A ray or construction line is in the index by its base point alone: never wholly inside,
  // it is decided on its piece within reach like a crossing one. A space holds few of them (most
  // none): they are looked up among the answer, not the answer among the space's records.
  const std::vector<OdDbStub*> unbounded = UnboundedOf(SpaceOfDevice());
  std::vector<OdDbStub*> unboundedSorted = unbounded;
  std::sort(unboundedSorted.begin(), unboundedSorted.end());
  const auto isUnbounded = [&unboundedSorted](const OdDbObjectId& id) {
    return !unboundedSorted.empty() && std::binary_search(unboundedSorted.begin(), unboundedSorted.end(), id.stub());
  };
  const std::size_t crossed = crossing.size();
  inside.reserve(inside.size() + within.size());
  for (const OdDbObjectId& id : within)
    if (!id.isNull() && !id.isErased() && OnShownLayer(id)) {
      if (isUnbounded(id))
        crossing.push_back(id);
      else
        inside.push_back(id);
    }
  // Those the index did not give (their base points outside the box) whose piece reaches it.
  for (OdDbStub* stub : unbounded) {
    const OdDbObjectId id(stub);
    if (!std::binary_search(within.begin(), within.end(), id)
        && !std::binary_search(crossing.begin(), crossing.begin() + std::ptrdiff_t(crossed), id)
        && UnboundedTouches(id, r))
      crossing.push_back(id);
  }
  others.reserve(others.size() + crossing.size());
  for (const OdDbObjectId& id : crossing)
    if (OnShownLayer(id))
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
  if (!m_device || m_device->GetInputSpaceBlock().isNull())
    return;
  m_reach = m_device->InputVisibleRect();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_device->GetInputSpaceBlock().openObject());
  if (space.isNull())
    return;
  for (const OdDbObjectId& id : space->entityIds())
    if (const CFxPickShape* shape = Shape(id))
      out.push_back(shape);
}

const CFxPickShape* CFxViewPickSource::Last() const
{
  m_shapes.clear();
  if (!m_device || m_device->GetInputSpaceBlock().isNull())
    return nullptr;
  m_reach = m_device->InputVisibleRect();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_device->GetInputSpaceBlock().openObject());
  if (space.isNull())
    return nullptr;
  const std::vector<OdDbObjectId>& ids = space->entityIds();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (const CFxPickShape* shape = Shape(*it))
      return shape;
  return nullptr;
}
