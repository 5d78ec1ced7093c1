#include "OdDbEntityCopy.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbHatch.h"
#include "OdDbKeptTags.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMLeader.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbDwgFiler.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbStandardContents.h"
#include "OdDbUnknownEntity.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"

namespace {

bool isPointerCode(int code)
{
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

// A vector of the world in the coordinates of a plane with this normal (the arbitrary-axis
// rule): x and y in the plane, z along the normal.
OdGeVector3d inPlaneOf(const OdGeVector3d& normal, const OdGeVector3d& by)
{
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)
    return by;
  return OdGeMatrix3d::planeToWorld(normal).inverse() * by;
}

// Kept-tag kinds whose points are the x tags listed (y and z at +10 and +20): in world
// coordinates, and in the entity's own (its normal, 210).
struct KeptPoints
{
  std::vector<int> world;
  std::vector<int> own;
};

const std::map<QString, KeptPoints>& keptPointCodes()
{
  static const std::map<QString, KeptPoints> codes = {
      {QStringLiteral("MTEXT"), {{10}, {}}},
      {QStringLiteral("3DFACE"), {{10, 11, 12, 13}, {}}},
      {QStringLiteral("SOLID"), {{}, {10, 11, 12, 13}}},
      {QStringLiteral("TRACE"), {{}, {10, 11, 12, 13}}},
      {QStringLiteral("LEADER"), {{10}, {}}},
      {QStringLiteral("DIMENSION"), {{10, 13, 14, 15, 16}, {11, 12}}},
      // Its origin; 11 and 12 are the vectors of a pixel, 14 the clip boundary in pixels.
      {QStringLiteral("WIPEOUT"), {{10}, {}}},
  };
  return codes;
}

bool isMark(const OdDbDxfExtraTag& tag, int code, const char* text)
{
  return tag.code == code && tag.value.qstr().trimmed() == QLatin1String(text);
}

// A multileader keeps its points in world coordinates inside its context data: the content's
// base point (10), the text's place (12), the block's place (15) and the translation of the
// block's matrix (the fourth of each row of the sixteen 47s), the plane's origin (110); in a
// leader its connection (10) and break points (12, 13); in a leader line its vertices (10) and
// break points (11, 12). The other 1x codes there are directions and scales; outside the
// context data 10 is the block's scale.
void displaceMLeader(OdDbEntity* entity, const OdGeVector3d& by)
{
  if (!entity->dxfExtraTags())
    return;
  OdDbDxfExtraTags& tags = entity->dxfExtraTagsForWrite();
  enum Level { kOutside, kContext, kLeader, kLine, kAfter } level = kOutside;
  int matrixIndex = 0;
  const int translation[3] = {3, 7, 11};
  for (std::size_t i = 0; i < tags.size() && level != kAfter; ++i) {
    const OdDbDxfExtraTag& tag = tags[i];
    const auto shift = [&](std::initializer_list<int> codes) {
      if (std::find(codes.begin(), codes.end(), tag.code) != codes.end())
        OdDbKeptTags::shiftPoint(tags, i, by);
    };
    switch (level) {
    case kOutside:
      if (isMark(tag, 300, "CONTEXT_DATA{"))
        level = kContext;
      break;
    case kContext:
      if (isMark(tag, 301, "}"))
        level = kAfter;
      else if (isMark(tag, 302, "LEADER{"))
        level = kLeader;
      else if (tag.code == 47) {
        for (int axis = 0; axis < 3; ++axis)
          if (matrixIndex == translation[axis]) {
            bool ok = false;
            const double value = tag.value.qstr().trimmed().toDouble(&ok);
            if (ok)
              OdDbKeptTags::setReal(tags[i], value + by[axis]);
          }
        ++matrixIndex;
      } else
        shift({10, 12, 15, 110});
      break;
    case kLeader:
      if (isMark(tag, 303, "}"))
        level = kContext;
      else if (isMark(tag, 304, "LEADER_LINE{"))
        level = kLine;
      else
        shift({10, 12, 13});
      break;
    case kLine:
      if (isMark(tag, 305, "}"))
        level = kLeader;
      else
        shift({10, 11, 12});
      break;
    case kAfter:
      break;
    }
  }
}

bool displaceKeptTags(OdDbEntity* entity, const OdGeVector3d& by)
{
  if (entity->dxfRecordName() == OdString(u"MULTILEADER")) {
    displaceMLeader(entity, by);
    return true;
  }
  const auto found = keptPointCodes().find(entity->dxfRecordName().qstr());
  if (found == keptPointCodes().end() || !entity->dxfExtraTags())
    return false;
  const OdGeVector3d own = inPlaneOf(OdDbKeptTags(entity->dxfExtraTags()).normalOf(), by);
  OdDbDxfExtraTags& tags = entity->dxfExtraTagsForWrite();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const int code = tags[i].code;
    const auto has = [code](const std::vector<int>& codes) {
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (has(found->second.world))
      OdDbKeptTags::shiftPoint(tags, i, by);
    else if (has(found->second.own))
      OdDbKeptTags::shiftPoint(tags, i, own);
  }
  return true;
}

// Moves what an entity of a drawing owns along with it: a reference's attributes, a
// polyline's vertices, the block that draws a dimension (its own, in world coordinates).
void displaceOwned(OdDbEntity* entity, const OdGeVector3d& by)
{
  if (!entity->database())
    return;
  std::vector<OdDbObjectId> owned;
  if (const OdDbDimension* dimension = OdDbDimension::cast(entity).get()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dimension->dimBlockId().openObject());
    if (!block.isNull() && block->isAnonymous())
      owned = block->entityIds();
  } else {
    entity->subEntityIds(owned);
  }
  const OdGeVector3d own = OdDb2dPolyline::cast(entity).isNull()
                               ? by
                               : inPlaneOf(OdDb2dPolyline::cast(entity)->normal(), by);
  for (const OdDbObjectId& id : owned) {
    if (id.isErased())
      continue;
    OdDbEntityPtr part = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (part.isNull())
      continue;
    if (OdDb2dVertex* vertex = OdDb2dVertex::cast(part.get()).get())
      vertex->setPosition(vertex->position() + OdGeVector3d(own.x, own.y, 0.0));
    else if (OdDb3dPolylineVertex* point = OdDb3dPolylineVertex::cast(part.get()).get())
      point->setPosition(point->position() + by);
    else
      OdDbEntityCopy::displace(part.get(), by);
  }
}

// The filer a copy goes through: the source's fields written, then read into the copy. The
// buffer is kept from copy to copy; the few sizes fields have are copied without a call.
class CopyFiler : public OdDbDwgFiler
{
public:
  // Starts the next copy: nothing written yet.
  void restart(OdDbDatabase* db)
  {
    m_db = db;
    m_pos = 0;
    m_end = 0;
  }
  FilerType filerType() const override { return kCopyFiler; }
  OdDbDatabase* database() const override { return m_db; }
  OdUInt64 tell() const override { return m_pos; }
  void seek(OdInt64 offset, int seekType = kSeekFromStart) override
  {
    const OdInt64 base = seekType == kSeekFromCurrent ? OdInt64(m_pos) : seekType == kSeekFromEnd ? OdInt64(m_end) : 0;
    const OdInt64 p = base + offset;
    if (p < 0 || p > OdInt64(m_end))
      throw OdError(eInvalidInput);
    m_pos = std::size_t(p);
  }
  void rdBytes(void* buffer, OdUInt32 count) override
  {
    if (count > m_end - m_pos)
      throw OdError(eEndOfFile);
    copyBytes(buffer, m_buffer.data() + m_pos, count);
    m_pos += count;
  }
  void wrBytes(const void* buffer, OdUInt32 count) override
  {
    if (count > m_buffer.size() - m_pos)
      m_buffer.resize(std::max<std::size_t>(2 * m_buffer.size(), m_pos + count));
    copyBytes(m_buffer.data() + m_pos, buffer, count);
    m_pos += count;
    m_end = std::max(m_end, m_pos);
  }

private:
  static void copyBytes(void* to, const void* from, OdUInt32 count)
  {
    switch (count) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, count); break;
    }
  }

  std::vector<char> m_buffer = std::vector<char>(4096);
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  OdDbDatabase* m_db = nullptr;
};

// The object as a T when it is one (a class check, without a search of the class's protocol
// extensions).
template <class T>
T* kindOf(OdRxObject* object)
{
  return object && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* kindOf(const OdRxObject* object)
{
  return object && object->isKindOf(T::desc()) ? static_cast<const T*>(object) : nullptr;
}

// What the copier asks of an entity's class, found once per class.
enum KindBits : unsigned {
  kReference = 1,
  kDimension = 2,
  k2dPolyline = 4,
  k3dPolyline = 8,
  kImage = 16,
  kViewport = 32,
  kText = 64,
  kHatch = 128,
};

// Gives an entity of a class of plain fields the fields of another of the same class.
using Assign = void (*)(OdDbEntity* to, const OdDbEntity* from);
template <class T>
void assign(OdDbEntity* to, const OdDbEntity* from)
{
  *static_cast<T*>(to) = *static_cast<const T*>(from);
}

// What the copier knows of an entity's class: its kind bits, and how a copy takes its fields
// when they can be assigned (null: through the filer).
struct Kind
{
  unsigned bits = 0;
  Assign assign = nullptr;
};

// A block of the source moved by a vector.
struct MovedBlock
{
  OdDbObjectId block;
  double x = 0.0, y = 0.0, z = 0.0;
  friend bool operator<(const MovedBlock& a, const MovedBlock& b)
  {
    return std::tie(a.block, a.x, a.y, a.z) < std::tie(b.block, b.x, b.y, b.z);
  }
};

// Makes the copies of one drawing's entities in another, with the symbol table records, blocks
// and styles they name.
class Copier
{
public:
  // carrier: the target only carries the copies to another drawing (viewports go anywhere).
  Copier(OdDbDatabase* target, bool carrier)
      : m_target(target), m_carrier(carrier)
  {
  }

  // Viewports left out because the space they were copied into is no sheet.
  int viewportsOffSheet() const { return m_viewportsOffSheet; }

  // Room for the copies of this many entities (what nests in blocks comes on top).
  void reserve(std::size_t entities) { m_copies.reserve(entities); }

  // The copy of the entity appended to block, moved by by; null when it is left out.
  OdDbObjectId copyInto(const OdDbObjectId& id, const OdDbObjectId& block, const OdGeVector3d& by, int depth)
  {
    const OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
    if (source.isNull() || depth > OdDbEntityCopy::kMaxDepth)
      return OdDbObjectId();
    const Kind& of = kindOfClass(source->isA());
    const unsigned kind = of.bits;
    if (kind & kViewport) {
      // The sheet's own viewport (number 1) is the sheet itself, not a view placed on it.
      if (static_cast<const OdDbViewport*>(source.get())->number() == 1)
        return OdDbObjectId();
      if (!m_carrier && !isSheet(block)) {
        ++m_viewportsOffSheet;
        return OdDbObjectId();
      }
    }
    OdDbEntityPtr copy = detachedCopy(source.get(), of);
    if (copy.isNull() || (!by.isZeroLength() && !OdDbEntityCopy::displace(copy.get(), by)))
      return OdDbObjectId();
    if (kind & kImage) {
      // Its definition comes along; its reactor is the source's own.
      OdDbRasterImage* image = static_cast<OdDbRasterImage*>(copy.get());
      const OdDbObjectId definition = static_cast<const OdDbRasterImage*>(source.get())->imageDefId();
      image->setImageDefId(definition.isNull() ? OdDbObjectId() : objectOf(definition));
      image->setReactorId(OdDbObjectId());
    } else if (kind & kViewport) {
      static_cast<OdDbViewport*>(copy.get())->setNumber(nextViewportNumber(block));
    }
    // What it draws: a reference's block, a dimension's own block (moved with it).
    OdDbObjectId targetBlock;
    if (kind & kReference) {
      targetBlock = blockOf(static_cast<const OdDbBlockReference*>(source.get())->blockTableRecord(), depth + 1);
      if (targetBlock.isNull())
        return OdDbObjectId();
    } else if (kind & kDimension) {
      const OdDbDimension* dimension = static_cast<const OdDbDimension*>(source.get());
      const OdDbObjectId drawn = dimension->dimBlockId();
      if (!drawn.isNull()) {
        targetBlock = ownBlockOf(drawn, by, depth + 1);
        if (targetBlock.isNull())
          return OdDbObjectId();
        static_cast<OdDbDimension*>(copy.get())->setDimBlockName(OdDbSymbolTableRecord::nameOf(targetBlock));
      }
    }
    const std::size_t firstPending = m_pending.size();
    mapKeptTags(source.get(), copy.get(), kind);
    // Set while the copy is in no drawing yet: no undo records.
    takeProperties(source.get(), copy.get(), kind);
    if (kind & kReference)
      static_cast<OdDbBlockReference*>(copy.get())->setBlockTableRecord(targetBlock);
    OdDbBlockTableRecordPtr& owner = m_owners[block];
    if (owner.isNull())
      owner = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
    if (owner.isNull())
      return OdDbObjectId();
    const OdDbObjectId made = owner->appendOdDbEntity(copy.get());
    m_copies.insert_or_assign(id.stub(), made);
    // This copy's pointers to entities (not those of what was copied for it meanwhile).
    for (std::size_t p = firstPending; p < m_pending.size(); ++p)
      if (m_pending[p].of == copy.get())
        m_pending[p].object = made;
    if (!(kind & (kReference | k2dPolyline | k3dPolyline)))
      return made;
    if (OdDbBlockReference* reference = kindOf<OdDbBlockReference>(copy.get())) {
      for (const OdDbObjectId& attributeId : static_cast<const OdDbBlockReference*>(source.get())->attributeIds())
        if (OdDbEntityPtr attribute = copyOfPart(attributeId, by); kindOf<OdDbAttribute>(attribute.get()))
          reference->appendAttribute(static_cast<OdDbAttribute*>(attribute.get()));
    } else if (OdDb2dPolyline* polyline = kindOf<OdDb2dPolyline>(copy.get())) {
      const OdGeVector3d own = inPlaneOf(polyline->normal(), by);
      for (const OdDbObjectId& vertexId : static_cast<const OdDb2dPolyline*>(source.get())->vertexIds())
        if (OdDbEntityPtr vertex = copyOfPart(vertexId, OdGeVector3d()); kindOf<OdDb2dVertex>(vertex.get())) {
          OdDb2dVertex* v = static_cast<OdDb2dVertex*>(vertex.get());
          v->setPosition(v->position() + OdGeVector3d(own.x, own.y, 0.0));
          polyline->appendVertex(v);
        }
    } else if (OdDb3dPolyline* polyline = kindOf<OdDb3dPolyline>(copy.get())) {
      for (const OdDbObjectId& vertexId : static_cast<const OdDb3dPolyline*>(source.get())->vertexIds())
        if (OdDbEntityPtr vertex = copyOfPart(vertexId, OdGeVector3d());
            kindOf<OdDb3dPolylineVertex>(vertex.get())) {
          OdDb3dPolylineVertex* v = static_cast<OdDb3dPolylineVertex*>(vertex.get());
          v->setPosition(v->position() + by);
          polyline->appendVertex(v);
        }
    }
    return made;
  }

  // Pointers to entities copied in the same run now name their copies; the others name
  // nothing.
  void finish()
  {
    m_owners.clear();
    for (const Pending& p : m_pending) {
      OdDbObjectPtr object = p.object.openObject(OdDb::kForWrite);
      if (object.isNull() || !object->dxfExtraTags() || p.tag >= object->dxfExtraTags()->size())
        continue;
      const auto copied = m_copies.find(p.source.stub());
      OdDbObjectPtr target = copied == m_copies.end() ? OdDbObjectPtr() : copied->second.openObject();
      object->assertWriteEnabled();
      object->dxfExtraTagsForWrite()[p.tag].value = target.isNull() ? OdString(u"0") : target->getDbHandle().ascii();
    }
    m_pending.clear();
  }

private:
  struct Pending
  {
    OdDbObjectId object;
    std::size_t tag;
    OdDbObjectId source;
    const OdDbObject* of = nullptr;   // the copy while it is in no drawing yet
  };

  const Kind& kindOfClass(const OdRxClass* cls)
  {
    const auto known = m_kinds.find(cls);
    if (known != m_kinds.end())
      return known->second;
    Kind kind;
    const std::pair<OdRxClass*, unsigned> bits[] = {
        {OdDbBlockReference::desc(), kReference}, {OdDbDimension::desc(), kDimension},
        {OdDb2dPolyline::desc(), k2dPolyline},    {OdDb3dPolyline::desc(), k3dPolyline},
        {OdDbRasterImage::desc(), kImage},        {OdDbViewport::desc(), kViewport},
        {OdDbText::desc(), kText},                {OdDbHatch::desc(), kHatch},
    };
    for (const auto& [base, bit] : bits)
      if (cls && cls->isDerivedFrom(base))
        kind.bits |= bit;
    // Kinds of plain fields are copied by assignment (their own class exactly: a class
    // derived from one of them may hold more); the others through the filer.
    const std::pair<OdRxClass*, Assign> assignable[] = {
        {OdDbLine::desc(), &assign<OdDbLine>},         {OdDbCircle::desc(), &assign<OdDbCircle>},
        {OdDbArc::desc(), &assign<OdDbArc>},           {OdDbPolyline::desc(), &assign<OdDbPolyline>},
        {OdDbText::desc(), &assign<OdDbText>},         {OdDbPoint::desc(), &assign<OdDbPoint>},
        {OdDbEllipse::desc(), &assign<OdDbEllipse>},
    };
    for (const auto& [exact, by] : assignable)
      if (cls == exact)
        kind.assign = by;
    return m_kinds[cls] = kind;
  }

  // Whether the block is a sheet's (a layout's, not model space).
  bool isSheet(const OdDbObjectId& block) const
  {
    if (block == m_target->getModelSpaceId())
      return false;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
    return !record.isNull() && record->isLayout();
  }

  // The first viewport number above those of the block's viewports (1 is the sheet's own).
  // The block is looked through once per copy; the numbers given since are counted on.
  OdInt16 nextViewportNumber(const OdDbObjectId& block)
  {
    auto known = m_lastViewportNumbers.find(block);
    if (known == m_lastViewportNumbers.end()) {
      OdInt16 highest = 1;
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
      if (!record.isNull())
        for (const OdDbObjectId& id : record->entityIds())
          if (OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject()); !viewport.isNull())
            highest = std::max(highest, viewport->number());
      known = m_lastViewportNumbers.emplace(block, highest).first;
    }
    if (known->second < 32767)
      ++known->second;
    return known->second;
  }

  // The target's copy of an object that a dictionary of the named objects keeps (a style of
  // multileaders, an image's definition, ...): the target's entry of the same name in its
  // dictionary of that name when it is of the same kind (an image definition naming the same
  // file), else a copy under that name or a free one. Null for any other object.
  OdDbObjectId objectOf(const OdDbObjectId& sourceId)
  {
    const auto known = m_records.find(sourceId);
    if (known != m_records.end())
      return known->second;
    // An object whose copy is being made is not copied again through a pointer to it.
    if (m_onTheWay.count(sourceId))
      return OdDbObjectId();
    m_onTheWay.insert(sourceId);
    const OdDbObjectId made = newObjectOf(sourceId);
    m_onTheWay.erase(sourceId);
    return m_records[sourceId] = made;
  }

  OdDbObjectId newObjectOf(const OdDbObjectId& sourceId)
  {
    OdDbDatabase* source = sourceId.database();
    OdDbObjectPtr object = sourceId.openObject();
    if (!source || object.isNull())
      return OdDbObjectId();
    OdDbDictionaryPtr holder = OdDbDictionary::cast(object->ownerId().openObject());
    OdDbDictionaryPtr named = OdDbDictionary::cast(source->getNamedObjectsDictionaryId().openObject());
    if (holder.isNull() || named.isNull() || holder->ownerId() != named->objectId())
      return OdDbObjectId();
    const OdString dictionaryName = named->nameAt(holder->objectId());
    const OdString entryName = holder->nameAt(sourceId);
    if (dictionaryName.isEmpty() || entryName.isEmpty())
      return OdDbObjectId();
    const OdDbObjectId dictionaryId = OdDbStandardContents::namedDictionary(m_target, dictionaryName, true);
    OdDbDictionaryPtr there = OdDbDictionary::cast(dictionaryId.openObject());
    if (there.isNull())
      return OdDbObjectId();
    OdString name = entryName;
    for (int n = 1;; ++n) {
      const OdDbObjectId same = there->getAt(name);
      if (same.isNull())
        break;
      if (sameObject(object.get(), same))
        return same;
      name = OdString(entryName.qstr() + QStringLiteral("_%1").arg(n));
    }
    OdDbObjectPtr copy = OdDbObject::cast(object->clone());
    if (copy.isNull())
      return OdDbObjectId();
    copy->setExtensionDictionary(OdDbObjectId());
    const std::vector<OdDbObjectId> reactors = copy->persistentReactors();
    for (const OdDbObjectId& reactor : reactors)
      copy->removePersistentReactor(reactor);
    mapXData(source, copy.get());
    if (copy->dxfExtraTags())
      for (OdDbDxfExtraTag& tag : copy->dxfExtraTagsForWrite())
        if (isPointerCode(tag.code))
          tag.value = pointerOf(source, tag.value, std::size_t(-1), nullptr);
    there = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    return there->setAt(name, copy.get());
  }

  // Whether the target's object stands for the source's: of the same kind, and for an image
  // definition naming the same file.
  static bool sameObject(const OdDbObject* source, const OdDbObjectId& targetId)
  {
    OdDbObjectPtr target = targetId.openObject();
    if (target.isNull() || target->isA() != source->isA() || target->dxfRecordName() != source->dxfRecordName())
      return false;
    if (const OdDbRasterImageDef* definition = kindOf<OdDbRasterImageDef>(source))
      return static_cast<const OdDbRasterImageDef*>(target.get())->sourceFileName() == definition->sourceFileName();
    return true;
  }

  // A copy of the entity that belongs to no drawing and names nothing of its source's drawing
  // that the copy's drawing lacks (its own extension dictionary and reactors; the plot-style
  // name of another drawing).
  OdDbEntityPtr detachedCopy(const OdDbEntity* source, const Kind& of)
  {
    const unsigned kind = of.bits;
    OdRxObjectPtr made = source->isA()->create();
    if (!kindOf<OdDbEntity>(made.get()))
      return OdDbEntityPtr();
    OdDbEntityPtr copy(static_cast<OdDbEntity*>(made.get()));
    if (of.assign) {
      of.assign(copy.get(), source);
    } else {
      // As clone does, through one filer for all the copies: written over what the last copy
      // left, and read back as far as this copy wrote.
      m_filer.restart(source->database());
      source->dwgOutFields(&m_filer);
      m_filer.seek(0);
      copy->dwgInFields(&m_filer);
    }
    if (kind & k2dPolyline)
      static_cast<OdDb2dPolyline*>(copy.get())->clearSubEntityIds();
    else if (kind & k3dPolyline)
      static_cast<OdDb3dPolyline*>(copy.get())->clearSubEntityIds();
    else if (kind & kReference)
      static_cast<OdDbBlockReference*>(copy.get())->clearSubEntityIds();
    copy->setExtensionDictionary(OdDbObjectId());
    if (!copy->persistentReactors().empty()) {
      const std::vector<OdDbObjectId> reactors = copy->persistentReactors();
      for (const OdDbObjectId& reactor : reactors)
        copy->removePersistentReactor(reactor);
    }
    if (source->database() != m_target && !copy->plotStyleNameId().isNull())
      copy->setPlotStyleName(OdDbObjectId());
    return copy;
  }

  // A copy of a vertex or an attribute, moved by by, with its layer, ... and text style; null
  // when it cannot be opened or moved.
  OdDbEntityPtr copyOfPart(const OdDbObjectId& id, const OdGeVector3d& by)
  {
    if (id.isErased())
      return OdDbEntityPtr();
    const OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
    if (source.isNull())
      return OdDbEntityPtr();
    const Kind& of = kindOfClass(source->isA());
    const unsigned kind = of.bits;
    OdDbEntityPtr copy = detachedCopy(source.get(), of);
    if (copy.isNull() || (!by.isZeroLength() && !OdDbEntityCopy::displace(copy.get(), by)))
      return OdDbEntityPtr();
    takeProperties(source.get(), copy.get(), kind);
    return copy;
  }

  // The records and objects the copy names, the target's now (colour, lineweight and the
  // other values came with the copy).
  void takeProperties(const OdDbEntity* source, OdDbEntity* copy, unsigned kind)
  {
    if (!source)
      return;
    // Entities in a row mostly share their layer and linetype.
    const OdDbObjectId layer = source->layerId(), linetype = source->linetypeId();
    if (!m_lastLayer || m_lastLayer->first != layer)
      m_lastLayer.emplace(layer, layerOf(layer));
    if (!m_lastLinetype || m_lastLinetype->first != linetype)
      m_lastLinetype.emplace(linetype, linetypeOf(linetype));
    copy->setLayer(m_lastLayer->second);
    copy->setLinetype(m_lastLinetype->second);
    if (!source->materialId().isNull())
      copy->setMaterial(objectOf(source->materialId()));
    if (kind & kText)
      static_cast<OdDbText*>(copy)->setTextStyle(textStyleOf(static_cast<const OdDbText*>(source)->textStyle()));
  }

  // The names and pointers a copy's kept tags and extended data give, made good in the target.
  void mapKeptTags(const OdDbEntity* source, OdDbEntity* copy, unsigned kind)
  {
    mapXData(source->database(), copy);
    if (!copy->dxfExtraTags())
      return;
    if (kind & kHatch)
      static_cast<OdDbHatch*>(copy)->dropBoundaryObjects();
    const QString record = copy->dxfRecordName().qstr();
    OdDbDxfExtraTags& tags = copy->dxfExtraTagsForWrite();
    for (std::size_t i = 0; i < tags.size(); ++i) {
      OdDbDxfExtraTag& tag = tags[i];
      if (record == QLatin1String("MTEXT") && tag.code == 7)
        textStyleOf(recordNamed(source->database(), source->database()->getTextStyleTableId(), tag.value));
      else if ((record == QLatin1String("DIMENSION") || record == QLatin1String("LEADER")) && tag.code == 3)
        dimStyleOf(recordNamed(source->database(), source->database()->getDimStyleTableId(), tag.value));
      else if (isPointerCode(tag.code))
        tag.value = pointerOf(source->database(), tag.value, i, copy);
    }
  }

  void mapXData(OdDbDatabase* source, OdDbObject* copy)
  {
    if (!copy->xDataItems())
      return;
    for (OdDbXDataItem& item : copy->xDataItemsForWrite().items)
      if (item.code == 1005)
        item.text = pointerOf(source, item.text, std::size_t(-1), nullptr);
  }

  // The target's handle for a pointer of the source: the record, block or style it names,
  // copied when the target lacks it; "0" for what is not copied. A pointer to an entity is
  // settled by finish (when the entity is copied too), for a kept tag of the object at index.
  OdString pointerOf(OdDbDatabase* source, const OdString& handle, std::size_t index, OdDbObject* object)
  {
    if (!source || handle.isEmpty())
      return OdString(u"0");
    const OdDbObjectId id = source->getOdDbObjectId(OdDbHandle(handle), false);
    OdDbObjectPtr pointed = id.isNull() || id.isErased() ? OdDbObjectPtr() : id.openObject();
    OdDbObjectId mapped;
    if (pointed.isNull())
      return OdString(u"0");
    if (kindOf<OdDbEntity>(pointed.get())) {
      if (object && index != std::size_t(-1))
        m_pending.push_back({OdDbObjectId(), index, id, object});
      return OdString(u"0");
    }
    if (kindOf<OdDbTextStyleTableRecord>(pointed.get()))
      mapped = textStyleOf(id);
    else if (kindOf<OdDbDimStyleTableRecord>(pointed.get()))
      mapped = dimStyleOf(id);
    else if (kindOf<OdDbBlockTableRecord>(pointed.get()))
      mapped = blockOf(id, 1);
    else if (kindOf<OdDbLinetypeTableRecord>(pointed.get()))
      mapped = linetypeOf(id);
    else if (kindOf<OdDbLayerTableRecord>(pointed.get()))
      mapped = layerOf(id);
    else if (!kindOf<OdDbSymbolTableRecord>(pointed.get()))
      mapped = objectOf(id);
    OdDbObjectPtr there = mapped.isNull() ? OdDbObjectPtr() : mapped.openObject();
    return there.isNull() ? OdString(u"0") : there->getDbHandle().ascii();
  }

  static OdString nameOf(const OdDbObjectId& id)
  {
    return id.isNull() ? OdString() : OdDbSymbolTableRecord::nameOf(id);
  }

  static OdDbObjectId recordNamed(OdDbDatabase* db, const OdDbObjectId& table, const OdString& name)
  {
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast(table.openObject());
    return records.isNull() || name.isEmpty() || !db ? OdDbObjectId() : records->getAt(name);
  }

  // The target's record of the source record's name in the table, else a copy of the record
  // added to it (prepared by prepare); null when the source record cannot be opened.
  template <class Prepare>
  OdDbObjectId recordOf(const OdDbObjectId& table, const OdDbObjectId& sourceId, Prepare prepare)
  {
    const auto known = m_records.find(sourceId);
    if (known != m_records.end())
      return known->second;
    return m_records[sourceId] = newRecordOf(table, sourceId, prepare);
  }

  template <class Prepare>
  OdDbObjectId newRecordOf(const OdDbObjectId& table, const OdDbObjectId& sourceId, Prepare prepare)
  {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(sourceId.openObject());
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast(table.openObject());
    if (record.isNull() || records.isNull())
      return OdDbObjectId();
    const OdDbObjectId there = records->getAt(record->getName());
    if (!there.isNull())
      return there;
    OdDbSymbolTableRecordPtr copy = OdDbSymbolTableRecord::cast(record->clone());
    if (copy.isNull())
      return OdDbObjectId();
    copy->setExtensionDictionary(OdDbObjectId());
    mapXData(sourceId.database(), copy.get());
    prepare(copy.get());
    records = OdDbSymbolTable::cast(table.openObject(OdDb::kForWrite));
    return records->add(copy.get());
  }

  OdDbObjectId textStyleOf(const OdDbObjectId& sourceId)
  {
    const OdDbObjectId made = recordOf(m_target->getTextStyleTableId(), sourceId, [](OdDbObject*) {});
    return made.isNull() ? m_target->getTextStyleStandardId() : made;
  }

  // A dimension style names its text style and arrow blocks by pointer.
  OdDbObjectId dimStyleOf(const OdDbObjectId& sourceId)
  {
    return recordOf(m_target->getDimStyleTableId(), sourceId, [this, &sourceId](OdDbObject* copy) {
      if (!copy->dxfExtraTags())
        return;
      for (OdDbDxfExtraTag& tag : copy->dxfExtraTagsForWrite())
        if (isPointerCode(tag.code))
          tag.value = pointerOf(sourceId.database(), tag.value, std::size_t(-1), nullptr);
    });
  }

  OdDbObjectId linetypeOf(const OdDbObjectId& sourceId)
  {
    const auto known = m_records.find(sourceId);
    if (known != m_records.end())
      return known->second;
    if (nameOf(sourceId).isEmpty())
      return m_target->getLinetypeByLayerId();
    const OdDbObjectId made = recordOf(m_target->getLinetypeTableId(), sourceId, [](OdDbObject*) {});
    return made.isNull() ? m_target->getLinetypeContinuousId() : made;
  }

  OdDbObjectId layerOf(const OdDbObjectId& sourceId)
  {
    const auto known = m_records.find(sourceId);
    if (known != m_records.end())
      return known->second;
    return m_records[sourceId] = newLayerOf(sourceId);
  }

  OdDbObjectId newLayerOf(const OdDbObjectId& sourceId)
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

  // A name for a new anonymous block of the target: the source's kind (*U, *D, ...) and the
  // first free number.
  OdString anonymousName(OdDbBlockTable* table, const OdString& sourceName)
  {
    QString prefix = sourceName.qstr();
    while (!prefix.isEmpty() && prefix.back().isDigit())
      prefix.chop(1);
    if (prefix.isEmpty() || prefix.front() != QLatin1Char('*'))
      prefix = QStringLiteral("*U");
    int& next = m_nextAnonymous[prefix];
    OdString name;
    do
      name = OdString(prefix + QString::number(++next));
    while (table->has(name));
    return name;
  }

  // A new block of the target holding copies of the source block's entities moved by by.
  OdDbObjectId newBlockFrom(const OdDbBlockTableRecord* source, const OdString& name, const OdGeVector3d& by,
                            int depth)
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    block->setOrigin(source->origin());
    block->setBlockFlags(OdInt16(source->blockFlags() & 3));
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_target->getBlockTableId().openObject(OdDb::kForWrite));
    if (table.isNull())
      return OdDbObjectId();
    const OdDbObjectId made = table->add(block.get());
    m_onTheWay.insert(source->objectId());
    for (const OdDbObjectId& id : source->entityIds())
      if (!id.isErased())
        copyInto(id, made, by, depth);
    m_onTheWay.erase(source->objectId());
    return made;
  }

  // The target's block for the source's block (copied when the target has none of its name;
  // an anonymous block is copied once under a new name).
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
      name = anonymousName(table.get(), name);
    }
    table.release();
    return m_blocks[sourceBlock] = newBlockFrom(source.get(), name, OdGeVector3d(), depth);
  }

  // A copy of the block that draws a dimension, moved with it: its entities are in world
  // coordinates. A named block (shared) is taken as blockOf takes it. The block is copied once
  // for each vector it is moved by, however many dimensions it draws: dimensions drawn by the
  // same block draw the same copy, as they did in the source.
  OdDbObjectId ownBlockOf(const OdDbObjectId& sourceBlock, const OdGeVector3d& by, int depth)
  {
    const MovedBlock key{sourceBlock, by.x, by.y, by.z};
    const auto done = m_movedBlocks.find(key);
    if (done != m_movedBlocks.end())
      return done->second;
    OdDbBlockTableRecordPtr source = OdDbBlockTableRecord::cast(sourceBlock.openObject());
    if (source.isNull() || depth > OdDbEntityCopy::kMaxDepth || m_onTheWay.count(sourceBlock))
      return OdDbObjectId();
    // Not moved, it is the copy a reference to the block draws.
    if (!source->isAnonymous() || (by.x == 0.0 && by.y == 0.0 && by.z == 0.0))
      return blockOf(sourceBlock, depth);
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_target->getBlockTableId().openObject());
    if (table.isNull())
      return OdDbObjectId();
    const OdString name = anonymousName(table.get(), source->getName());
    table.release();
    return m_movedBlocks[key] = newBlockFrom(source.get(), name, by, depth);
  }

  OdDbDatabase* m_target;
  bool m_carrier;
  int m_viewportsOffSheet = 0;
  OdStaticRxObject<CopyFiler> m_filer;
  std::map<OdDbObjectId, OdDbBlockTableRecordPtr> m_owners;   // kept open while copying into them
  std::map<OdDbObjectId, OdDbObjectId> m_blocks;
  std::map<MovedBlock, OdDbObjectId> m_movedBlocks;   // dimensions' own blocks, by the source's and the vector
  std::map<OdDbObjectId, OdInt16> m_lastViewportNumbers;   // by the sheet's block
  std::unordered_map<const OdDbStub*, OdDbObjectId> m_copies;   // by the source's
  std::unordered_map<const OdRxClass*, Kind> m_kinds;
  std::map<OdDbObjectId, OdDbObjectId> m_records;   // layers, linetypes and styles, by the source's
  std::optional<std::pair<OdDbObjectId, OdDbObjectId>> m_lastLayer, m_lastLinetype;   // the last looked up
  std::map<QString, int> m_nextAnonymous;
  std::set<OdDbObjectId> m_onTheWay;
  std::vector<Pending> m_pending;
};

// Counts what a Copier would make, making nothing: its walk, each block counted as it is copied
// (once for each vector it is moved by; a named block as if the target lacked it), an entity
// whose block the copier refuses (nested too deep, or within itself) left out as it leaves it out.
class Planner
{
public:
  std::size_t entity(const OdDbObjectId& id, const OdGeVector3d& by, int depth)
  {
    if (id.isErased() || depth > OdDbEntityCopy::kMaxDepth)
      return 0;
    const OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
    if (source.isNull())
      return 0;
    OdDbObjectId drawn;
    OdGeVector3d moved;
    if (const OdDbBlockReference* reference = kindOf<OdDbBlockReference>(source.get())) {
      drawn = reference->blockTableRecord();
    } else if (const OdDbDimension* dimension = kindOf<OdDbDimension>(source.get())) {
      drawn = dimension->dimBlockId();
      if (drawn.isNull())
        return 1;
      // Its own block moves with it; a named one is shared, as a reference's.
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(drawn.openObject());
      if (!record.isNull() && record->isAnonymous())
        moved = by;
    } else {
      return 1;
    }
    const std::optional<std::size_t> inside = block(drawn, moved, depth + 1);
    return inside ? 1 + *inside : 0;
  }

private:
  // The entities a copy of the block adds (0 when it is copied already); none when the copier
  // refuses the block.
  std::optional<std::size_t> block(const OdDbObjectId& id, const OdGeVector3d& by, int depth)
  {
    const MovedBlock key{id, by.x, by.y, by.z};
    if (m_counted.count(key))
      return 0;
    if (depth > OdDbEntityCopy::kMaxDepth || m_onTheWay.count(id))
      return std::nullopt;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject());
    if (record.isNull())
      return std::nullopt;
    m_onTheWay.insert(id);
    std::size_t n = 0;
    for (const OdDbObjectId& entityId : record->entityIds())
      n += entity(entityId, by, depth);
    m_onTheWay.erase(id);
    m_counted.insert(key);
    return n;
  }

  std::set<MovedBlock> m_counted;
  std::set<OdDbObjectId> m_onTheWay;
};

} // namespace

std::size_t OdDbEntityCopy::entityCount(OdDbDatabase* db)
{
  std::size_t n = 0;
  OdDbBlockTablePtr table = db ? OdDbBlockTable::cast(db->getBlockTableId().openObject()) : OdDbBlockTablePtr();
  if (table.isNull())
    return 0;
  for (const OdDbObjectId& id : table->recordIds())
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject()); !block.isNull())
      n += block->entityIds().size();
  return n;
}

std::size_t OdDbEntityCopy::plannedEntities(const std::vector<OdDbObjectId>& ids, const OdGeVector3d& by)
{
  Planner planner;
  std::size_t n = 0;
  for (const OdDbObjectId& id : ids)
    n += planner.entity(id, by, 0);
  return n;
}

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
  } else if (OdDbText* text = OdDbText::cast(entity).get()) {   // attributes and their definitions too
    const OdGeVector3d own = inPlaneOf(text->normal(), by);
    text->setPosition(text->position() + own);
    text->setAlignmentPoint(text->alignmentPoint() + own);
  } else if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    reference->setPosition(reference->position() + inPlaneOf(reference->normal(), by));
    displaceOwned(entity, by);
  } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    const OdGeVector3d own = inPlaneOf(polyline->normal(), by);
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint2d p;
      polyline->getPointAt(i, p);
      polyline->setPointAt(i, OdGePoint2d(p.x + own.x, p.y + own.y));
    }
    polyline->setElevation(polyline->elevation() + own.z);
  } else if (OdDb2dPolyline* polyline2d = OdDb2dPolyline::cast(entity).get()) {
    polyline2d->setElevation(polyline2d->elevation() + inPlaneOf(polyline2d->normal(), by).z);
    displaceOwned(entity, by);
  } else if (OdDb3dPolyline::cast(entity).get()) {
    displaceOwned(entity, by);
  } else if (OdDbSpline* spline = OdDbSpline::cast(entity).get()) {
    for (int i = 0; i < spline->numControlPoints(); ++i)
      spline->setControlPointAt(i, spline->controlPoints()[std::size_t(i)] + by);
    for (int i = 0; i < spline->numFitPoints(); ++i)
      spline->setFitPointAt(i, spline->fitPoints()[std::size_t(i)] + by);
  } else if (OdDbHatch* hatch = OdDbHatch::cast(entity).get()) {
    hatch->translateBy(by);
  } else if (OdDbRasterImage* image = OdDbRasterImage::cast(entity).get()) {
    image->setOrigin(image->origin() + by);
  } else if (OdDbViewport* viewport = OdDbViewport::cast(entity).get()) {
    // Its frame moves on the sheet; the view it shows stays.
    viewport->setCenterPoint(viewport->centerPoint() + by);
  } else if (OdDbUnknownEntity::cast(entity).get()) {
    if (!displaceKeptTags(entity, by))
      return false;
    if (OdDbDimension::cast(entity).get())
      displaceOwned(entity, by);
  } else {
    return false;
  }
  return true;
}

int OdDbEntityCopy::copy(OdDbDatabase* target, const std::vector<OdDbObjectId>& ids, const OdGeVector3d& by,
                         std::vector<OdDbObjectId>* made, int* viewportsOffSheet)
{
  return copyInto(target, false, ids, by, made, viewportsOffSheet);
}

int OdDbEntityCopy::copyInto(OdDbDatabase* target, bool carrier, const std::vector<OdDbObjectId>& ids,
                             const OdGeVector3d& by, std::vector<OdDbObjectId>* made, int* viewportsOffSheet)
{
  if (!target)
    throw OdError(eNoDatabase);
  Copier copier(target, carrier);
  copier.reserve(ids.size());
  const OdDbObjectId space = target->getActiveLayoutBTRId();
  if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject()); !block.isNull())
    block->reserveEntities(block->entityIds().size() + ids.size());
  int leftOut = 0;
  for (const OdDbObjectId& id : ids) {
    const OdDbObjectId copy = id.isErased() ? OdDbObjectId() : copier.copyInto(id, space, by, 0);
    if (copy.isNull())
      ++leftOut;
    else if (made)
      made->push_back(copy);
  }
  copier.finish();
  if (viewportsOffSheet)
    *viewportsOffSheet = copier.viewportsOffSheet();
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
  const int left = copyInto(drawing.get(), true, ids, OdGeVector3d(), nullptr, nullptr);
  if (leftOut)
    *leftOut = left;
  return drawing;
}
