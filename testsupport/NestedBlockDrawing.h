#pragma once
// Drawings of block references for the render tests and benchmarks: blocks nested level on
// level (each holding references of the one below), and clips (XCLIP) of block references as a
// drawing keeps them.
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbUnknownObject.h"

#include <QPointF>
#include <QString>

#include <cmath>
#include <vector>

namespace nestedblocks {

inline OdDbObjectId addBlock(OdDbDatabase* db, const QString& name)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(name));
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  return blocks->add(block);
}

inline OdDbObjectId addLine(OdDbBlockTableRecord* owner, double x1, double y1, double x2, double y2)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(x1, y1, 0));
  line->setEndPoint(OdGePoint3d(x2, y2, 0));
  return owner->appendOdDbEntity(line);
}

inline OdDbObjectId insert(OdDbBlockTableRecord* owner, const OdDbObjectId& block, double x, double y,
                           double scale = 1.0, double rotation = 0.0)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  ref->setPosition(OdGePoint3d(x, y, 0));
  ref->setScaleFactors(OdGeVector3d(scale, scale, scale));
  ref->setRotation(rotation);
  return owner->appendOdDbEntity(ref);
}

// Blocks L1 .. L<levels>: L1 holds the line (0, 0)-(1, 0); each higher one holds perBlock
// references of the one below in a row, one unit apart (L<k> is (perBlock + 1)^(k-1) - 1 wide
// at most). Gives the blocks' ids, lowest first.
inline std::vector<OdDbObjectId> makeNestedBlocks(OdDbDatabase* db, int perBlock, int levels)
{
  std::vector<OdDbObjectId> ids;
  double width = 1.0;
  for (int level = 1; level <= levels; ++level) {
    const OdDbObjectId id = addBlock(db, QStringLiteral("L%1").arg(level));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (level == 1)
      addLine(block.get(), 0, 0, 1, 0);
    else
      for (int i = 0; i < perBlock; ++i)
        insert(block.get(), ids.back(), i * (width + 1.0), 0);
    if (level > 1)
      width = perBlock * (width + 1.0) - 1.0;
    ids.push_back(id);
  }
  return ids;
}

// References of the block in model space, one above the other (two units apart).
inline std::vector<OdDbObjectId> insertRows(OdDbDatabase* db, const OdDbObjectId& block, int count)
{
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  std::vector<OdDbObjectId> refs;
  for (int i = 0; i < count; ++i)
    refs.push_back(insert(ms.get(), block, 0, 2.0 * i));
  return refs;
}

// Clips the block reference (XCLIP) to the polygon (in its block's coordinates; two points: the
// rectangle between them) as a drawing keeps the clip: a SPATIAL_FILTER in the reference's
// ACAD_FILTER dictionary with identity transformations, and for an inverted clip the filter's
// ACAD_XREC_ROUNDTRIP record.
inline void clipReference(OdDbBlockReference* ref, const std::vector<QPointF>& polygon, bool inverted = false)
{
  const auto number = [](double value) { return OdString(QString::number(value, 'g', 17)); };
  ref->createExtensionDictionary();
  OdDbDictionaryPtr ext = OdDbDictionary::cast(ref->extensionDictionary().openObject(OdDb::kForWrite));
  OdDbDictionaryPtr filters = OdDbDictionary::createObject();
  ext->setAt(OdString(u"ACAD_FILTER"), filters.get());
  OdDbUnknownObjectPtr filter = OdDbUnknownObject::createObject();
  filter->setRecordName(OdString(u"SPATIAL_FILTER"));
  OdDbDxfExtraTags& tags = filter->dxfExtraTagsForWrite();
  const auto tag = [&](OdDbDxfExtraTags& to, int code, double value) {
    OdDbDxfExtraTag t;
    t.code = code;
    t.value = number(value);
    to.push_back(t);
  };
  tags.reserve(polygon.size() * 2 + 32);
  tag(tags, 70, double(polygon.size()));
  for (const QPointF& p : polygon)
    tag(tags, 10, p.x()), tag(tags, 20, p.y());
  tag(tags, 71, 1), tag(tags, 72, 0), tag(tags, 73, 0);
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < 12; ++i)
      tag(tags, 40, i % 5 == 0 ? 1.0 : 0.0);
  filters->setAt(OdString(u"SPATIAL"), filter.get());
  if (!inverted)
    return;
  filter->createExtensionDictionary();
  OdDbDictionaryPtr own = OdDbDictionary::cast(filter->extensionDictionary().openObject(OdDb::kForWrite));
  OdDbUnknownObjectPtr record = OdDbUnknownObject::createObject();
  record->setRecordName(OdString(u"XRECORD"));
  OdDbDxfExtraTags& marks = record->dxfExtraTagsForWrite();
  OdDbDxfExtraTag mark;
  mark.code = 102;
  mark.value = OdString(u"ACAD_INVERTEDCLIP_ROUNDTRIP");
  marks.push_back(mark);
  std::vector<QPointF> corners = polygon;
  if (polygon.size() == 2)
    corners = { polygon[0], QPointF(polygon[1].x(), polygon[0].y()), polygon[1], QPointF(polygon[0].x(), polygon[1].y()) };
  for (const QPointF& p : corners)
    tag(marks, 10, p.x()), tag(marks, 20, p.y());
  own->setAt(OdString(u"ACAD_XREC_ROUNDTRIP"), record.get());
}

inline void clipReference(OdDbBlockReference* ref, double x0, double y0, double x1, double y1, bool inverted = false)
{
  clipReference(ref, { QPointF(x0, y0), QPointF(x1, y1) }, inverted);
}

// A circle-like boundary of n points of the radius about the centre.
inline std::vector<QPointF> ringBoundary(const QPointF& centre, double radius, std::size_t n)
{
  std::vector<QPointF> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = 6.283185307179586 * double(i) / double(n);
    out.push_back(centre + QPointF(radius * std::cos(t), radius * std::sin(t)));
  }
  return out;
}

} // namespace nestedblocks
