#include "OdDbEntityCopy.h"

#include <QString>
#include <map>
#include <set>

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbEllipse.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbText.h"
#include "OdDbUnknownEntity.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdGePoint2d.h"

namespace {

bool isUp(const OdGeVector3d& normal)
{
  return normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0;
}

// Kept-tag kinds whose points are the x tags listed (y and z at +10 and +20).
const std::map<QString, std::vector<int>>& keptPointCodes()
{
  static const std::map<QString, std::vector<int>> codes = {
      {QStringLiteral("MTEXT"), {10}},
      {QStringLiteral("3DFACE"), {10, 11, 12, 13}},
      {QStringLiteral("SOLID"), {10, 11, 12, 13}},
      {QStringLiteral("TRACE"), {10, 11, 12, 13}},
  };
  return codes;
}

bool displaceKeptTags(OdDbEntity* entity, const OdGeVector3d& by)
{
  const auto found = keptPointCodes().find(entity->dxfRecordName().qstr());
  if (found == keptPointCodes().end() || !entity->dxfExtraTags())
    return false;
  // Solids and traces keep their corners in their own coordinates: only flat ones move here.
  for (const OdDbDxfExtraTag& tag : *entity->dxfExtraTags())
    if (tag.code == 210 || tag.code == 220)
      if (tag.value.qstr().toDouble() != 0.0)
        return false;
  const double shift[3] = {by.x, by.y, by.z};
  for (OdDbDxfExtraTag& tag : entity->dxfExtraTagsForWrite())
    for (int code : found->second)
      for (int axis = 0; axis < 3; ++axis)
        if (tag.code == code + 10 * axis) {
          bool ok = false;
          const double value = tag.value.qstr().toDouble(&ok);
          if (ok)
            tag.value = OdString(QString::number(value + shift[axis], 'g', 17));
        }
  return true;
}

// Makes the copies of one drawing's entities in another, with the symbol table records they
// name.
class Copier
{
public:
  explicit Copier(OdDbDatabase* target) : m_target(target) {}

  // The copy of the entity appended to block, moved by by; null when it is left out.
  OdDbObjectId copyInto(const OdDbObjectId& id, const OdDbObjectId& block, const OdGeVector3d& by, int depth)
  {
    const OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
    if (source.isNull())
      return OdDbObjectId();
    std::vector<OdDbObjectId> subEntities;
    source->subEntityIds(subEntities);
    if (!subEntities.empty())
      return OdDbObjectId();
    OdDbEntityPtr copy = OdDbEntity::cast(source->clone());
    if (copy.isNull() || (!by.isZeroLength() && !OdDbEntityCopy::displace(copy.get(), by)))
      return OdDbObjectId();
    OdDbObjectId targetBlock;
    if (const OdDbBlockReference* reference = OdDbBlockReference::cast(source.get()).get()) {
      targetBlock = blockOf(reference->blockTableRecord(), depth + 1);
      if (targetBlock.isNull())
        return OdDbObjectId();
    }
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (owner.isNull())
      return OdDbObjectId();
    copy->setDatabaseDefaults(m_target);
    const OdDbObjectId made = owner->appendOdDbEntity(copy.get());
    copy->setLayer(layerOf(source->layerId()));
    copy->setLinetype(linetypeOf(source->linetypeId()));
    copy->setColorIndex(source->colorIndex());
    if (source->trueColor() >= 0)
      copy->setTrueColor(source->trueColor());
    copy->setLineWeight(source->lineWeight());
    copy->setLinetypeScale(source->linetypeScale());
    copy->setVisibility(source->visibility());
    if (OdDbBlockReference* reference = OdDbBlockReference::cast(copy.get()).get())
      reference->setBlockTableRecord(targetBlock);
    if (OdDbText* text = OdDbText::cast(copy.get()).get())
      text->setTextStyle(recordOf(m_target->getTextStyleTableId(), nameOf(OdDbText::cast(source.get())->textStyle())));
    return made;
  }

private:
  static OdString nameOf(const OdDbObjectId& id)
  {
    return id.isNull() ? OdString() : OdDbSymbolTableRecord::nameOf(id);
  }

  OdDbObjectId recordOf(const OdDbObjectId& table, const OdString& name) const
  {
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast(table.openObject());
    if (records.isNull())
      return OdDbObjectId();
    OdDbObjectId id = name.isEmpty() ? OdDbObjectId() : records->getAt(name);
    return id.isNull() ? records->getAt(OdString(u"Standard")) : id;
  }

  OdDbObjectId linetypeOf(const OdDbObjectId& sourceId)
  {
    const OdString name = nameOf(sourceId);
    OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(m_target->getLinetypeTableId().openObject());
    if (name.isEmpty() || table.isNull())
      return m_target->getLinetypeByLayerId();
    const OdDbObjectId there = table->getAt(name);
    if (!there.isNull())
      return there;
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(sourceId.openObject());
    if (record.isNull())
      return m_target->getLinetypeContinuousId();
    OdDbLinetypeTableRecordPtr copy = OdDbLinetypeTableRecord::cast(record->clone());
    table = OdDbLinetypeTable::cast(m_target->getLinetypeTableId().openObject(OdDb::kForWrite));
    return copy.isNull() ? m_target->getLinetypeContinuousId() : table->add(copy.get());
  }

  OdDbObjectId layerOf(const OdDbObjectId& sourceId)
  {
    const OdString name = nameOf(sourceId);
    OdDbLayerTablePtr table = OdDbLayerTable::cast(m_target->getLayerTableId().openObject());
    if (table.isNull())
      return OdDbObjectId();
    const OdDbObjectId there = name.isEmpty() ? table->getAt(OdString(u"0")) : table->getAt(name);
    if (!there.isNull())
      return there;
    OdDbLayerTableRecordPtr source = OdDbLayerTableRecord::cast(sourceId.openObject());
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    if (!source.isNull()) {
      layer->setColorIndex(source->colorIndex());
      if (source->trueColor() >= 0)
        layer->setTrueColor(source->trueColor());
      layer->setLineWeight(source->lineWeight());
      layer->setIsOff(source->isOff());
      layer->setIsPlottable(source->isPlottable());
    }
    layer->setLinetypeObjectId(source.isNull() ? m_target->getLinetypeContinuousId()
                                               : linetypeOf(source->linetypeObjectId()));
    table = OdDbLayerTable::cast(m_target->getLayerTableId().openObject(OdDb::kForWrite));
    return table->add(layer.get());
  }

  // The target's block for the source's block (copied when the target has none of its name).
  OdDbObjectId blockOf(const OdDbObjectId& sourceBlock, int depth)
  {
    const auto done = m_blocks.find(sourceBlock);
    if (done != m_blocks.end())
      return done->second;
    OdDbBlockTableRecordPtr source = OdDbBlockTableRecord::cast(sourceBlock.openObject());
    if (source.isNull() || depth > OdDbEntityCopy::kMaxDepth || m_onTheWay.count(sourceBlock))
      return OdDbObjectId();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_target->getBlockTableId().openObject());
    if (table.isNull())
      return OdDbObjectId();
    OdString name = source->getName();
    if (!source->isAnonymous()) {
      const OdDbObjectId there = table->getAt(name);
      if (!there.isNull())
        return m_blocks[sourceBlock] = there;
    } else {
      for (int n = 1; table->has(name); ++n)
        name = OdString(source->getName().qstr() + QStringLiteral("_%1").arg(n));
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    block->setOrigin(source->origin());
    block->setBlockFlags(OdInt16(source->blockFlags() & 1));
    table = OdDbBlockTable::cast(m_target->getBlockTableId().openObject(OdDb::kForWrite));
    const OdDbObjectId made = table->add(block.get());
    m_onTheWay.insert(sourceBlock);
    for (const OdDbObjectId& id : source->entityIds())
      if (!id.isErased())
        copyInto(id, made, OdGeVector3d(), depth);
    m_onTheWay.erase(sourceBlock);
    return m_blocks[sourceBlock] = made;
  }

  OdDbDatabase* m_target;
  std::map<OdDbObjectId, OdDbObjectId> m_blocks;
  std::set<OdDbObjectId> m_onTheWay;
};

} // namespace

bool OdDbEntityCopy::displace(OdDbEntity* entity, const OdGeVector3d& by)
{
  if (!entity)
    return false;
  if (OdDbLine* line = OdDbLine::cast(entity).get()) {
    line->setStartPoint(line->startPoint() + by);
    line->setEndPoint(line->endPoint() + by);
  } else if (OdDbCircle* circle = OdDbCircle::cast(entity).get()) {   // arcs too
    circle->setCenter(circle->center() + by);
  } else if (OdDbPoint* point = OdDbPoint::cast(entity).get()) {
    point->setPosition(point->position() + by);
  } else if (OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    ellipse->setCenter(ellipse->center() + by);
  } else if (OdDbRay* ray = OdDbRay::cast(entity).get()) {
    ray->setBasePoint(ray->basePoint() + by);
  } else if (OdDbXline* xline = OdDbXline::cast(entity).get()) {
    xline->setBasePoint(xline->basePoint() + by);
  } else if (OdDbText* text = OdDbText::cast(entity).get()) {
    if (!isUp(text->normal()))
      return false;
    text->setPosition(text->position() + by);
    text->setAlignmentPoint(text->alignmentPoint() + by);
  } else if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    if (!isUp(reference->normal()))
      return false;
    reference->setPosition(reference->position() + by);
  } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    if (!isUp(polyline->normal()))
      return false;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint2d p;
      polyline->getPointAt(i, p);
      polyline->setPointAt(i, OdGePoint2d(p.x + by.x, p.y + by.y));
    }
    polyline->setElevation(polyline->elevation() + by.z);
  } else if (OdDbUnknownEntity::cast(entity).get()) {
    return displaceKeptTags(entity, by);
  } else {
    return false;
  }
  return true;
}

int OdDbEntityCopy::copy(OdDbDatabase* target, const std::vector<OdDbObjectId>& ids, const OdGeVector3d& by,
                         std::vector<OdDbObjectId>* made)
{
  if (!target)
    throw OdError(eNoDatabase);
  Copier copier(target);
  int leftOut = 0;
  for (const OdDbObjectId& id : ids) {
    const OdDbObjectId copy = id.isErased() ? OdDbObjectId() : copier.copyInto(id, target->getModelSpaceId(), by, 0);
    if (copy.isNull())
      ++leftOut;
    else if (made)
      made->push_back(copy);
  }
  return leftOut;
}

OdDbDatabasePtr OdDbEntityCopy::wblock(OdDbDatabase* source, const std::vector<OdDbObjectId>& ids,
                                       const OdGePoint3d& base, int* leftOut)
{
  if (!source)
    throw OdError(eNoDatabase);
  OdDbDatabasePtr drawing = OdDbDatabase::createObject();
  drawing->initialize();
  drawing->setINSBASE(base);
  const int left = copy(drawing.get(), ids, OdGeVector3d(), nullptr);
  if (leftOut)
    *leftOut = left;
  return drawing;
}
