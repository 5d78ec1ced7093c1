/*
 * Places a block in a drawing: keeps the block's id with position, scale, rotation and normal,
 * files them, and measures the placed result. When reading finds no block for a name, the name is
 * kept until resolvePendingBlock can turn it into an id. Attributes and the sequence end are
 * separate objects held by id, and erasing the reference carries over to them. Extents come from
 * the block's outline taken through blockTransform, while array counts and spacings are looked up
 * in the kept DXF tags on each call.
 */
#include "OdDbBlockReference.h"
#include "OdDbKeptTags.h"
#include "OdDbBlockWalk.h"

#include "OdDbAttribute.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbSequenceEnd.h"
#include "OdDbStandardContents.h"
#include "OdDbStub.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, "INSERT")

OdDbBlockReference::OdDbBlockReference() = default;

void OdDbBlockReference::setBlockTableRecord(const OdDbObjectId& block)
{
  assertWriteEnabled();
  m_block = block;
  // A name still waiting would let resolvePendingBlock replace the block chosen here.
  m_pendingName = OdString();
}

void OdDbBlockReference::setPosition(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_position = p;
}

void OdDbBlockReference::setScaleFactors(const OdGeVector3d& scale)
{
  // A zero factor would flatten the block and leave blockTransform without an inverse, so it is
  // refused before anything changes.
  if (scale.x == 0.0 || scale.y == 0.0 || scale.z == 0.0)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_scale = scale;
}

void OdDbBlockReference::setRotation(double radians)
{
  assertWriteEnabled();
  m_rotation = radians;
}

void OdDbBlockReference::setNormal(const OdGeVector3d& n)
{
  assertWriteEnabled();
  m_normal = n;
}

// The reference must already be in a database, because the attribute is bound to it by id. An
// attribute that has an id is not added again, only bound to this owner, and a sequence end is
// made if there is none yet.
OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute)
{
  if (!attribute)
    throw OdError(eNullEntityPointer);
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbObjectId id = attribute->objectId().isNull() ? db->addOdDbObject(attribute, objectId()) : attribute->objectId();
  attribute->bindOwner(objectId());
  sequenceEndId(true);
  m_attributes.push_back(id);
  return id;
}

OdDbObjectId OdDbBlockReference::sequenceEndId(bool make)
{
  // With make false this only reports the id, null when there is none, and needs neither a
  // database nor write access.
  if (!m_seqEnd.isNull() || !make)
    return m_seqEnd;
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbSequenceEndPtr end(new OdDbSequenceEnd(), kOdRxObjAttach);
  m_seqEnd = db->addOdDbObject(end, objectId());
  return m_seqEnd;
}

void OdDbBlockReference::resolvePendingBlock()
{
  if (m_pendingName.isEmpty() || !database())
    return;
  OdDbObjectId id = OdDbStandardContents::lookupSymbol(database(), OdDbDxfFiler::kBlockRef, m_pendingName, false);
  // A failed lookup leaves the name pending, so the call can be repeated once more blocks are
  // known.
  if (!id.isNull())
  {
    m_block = id;
    m_pendingName = OdString();
  }
}

// Looks only at a block object already in memory and takes the base point as zero when there is
// none. The base point moves to zero, then come scale, rotation about z and position: base
// (1,0,0), scale 2, 90 degrees and position (10,0,0) send (2,0,0) to (10,2,0).
OdGeMatrix3d OdDbBlockReference::blockTransform() const
{
  const OdDbStub* s = m_block.stub();
  const OdDbBlockTableRecord* btr = s && s->object ? dynamic_cast<const OdDbBlockTableRecord*>(s->object) : nullptr;
  const OdGePoint3d base = btr ? btr->origin() : OdGePoint3d();
  const double c = std::cos(m_rotation), sn = std::sin(m_rotation);
  OdGeMatrix3d m;
  m(0, 0) = c * m_scale.x;
  m(0, 1) = -sn * m_scale.y;
  m(1, 0) = sn * m_scale.x;
  m(1, 1) = c * m_scale.y;
  m(2, 2) = m_scale.z;
  m(0, 3) = m_position.x - (m(0, 0) * base.x + m(0, 1) * base.y);
  m(1, 3) = m_position.y - (m(1, 0) * base.x + m(1, 1) * base.y);
  m(2, 3) = m_position.z - m_scale.z * base.z;
  return m;
}

// Same steps as blockTransform, but the caller gives the base point, so the block need not be
// loaded.
OdGePoint3d OdDbBlockReference::blockToWorld(const OdGePoint3d& p, const OdGePoint3d& base) const
{
  const double x = (p.x - base.x) * m_scale.x, y = (p.y - base.y) * m_scale.y, z = (p.z - base.z) * m_scale.z;
  const double c = std::cos(m_rotation), s = std::sin(m_rotation);
  return OdGePoint3d(m_position.x + x * c - y * s, m_position.y + x * s + y * c, m_position.z + z);
}

void OdDbBlockReference::subEntityIds(std::vector<OdDbObjectId>& ids) const
{
  ids.insert(ids.end(), m_attributes.begin(), m_attributes.end());
  if (!m_seqEnd.isNull())
    ids.push_back(m_seqEnd);
}

void OdDbBlockReference::clearSubEntityIds()
{
  assertWriteEnabled();
  m_attributes.clear();
  m_seqEnd = OdDbObjectId();
}

// Only records the id; unlike appendAttribute it neither adds the object to the database nor binds
// its owner.
bool OdDbBlockReference::appendSubEntityId(const OdDbObjectId& id)
{
  m_attributes.push_back(id);
  return true;
}

bool OdDbBlockReference::setSeqEndId(const OdDbObjectId& id)
{
  m_seqEnd = id;
  return true;
}

void OdDbBlockReference::subErase(bool erasing)
{
  // The flag is set on the stubs directly, so the parts follow the reference into erasure and back
  // without being opened.
  for (const OdDbObjectId& id : m_attributes)
    if (OdDbStub* s = id.stub())
      s->erased = erasing;
  if (OdDbStub* s = m_seqEnd.stub())
    s->erased = erasing;
}

void OdDbBlockReference::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  // dwgInFields reads these values in exactly this order, so the two must change together. The
  // pending name is filed too, which keeps an unresolved reference resolvable after a round trip.
  f->wrHardPointerId(m_block);
  f->wrString(m_pendingName);
  f->wrPoint3d(m_position);
  f->wrVector3d(m_scale);
  f->wrDouble(m_rotation);
  f->wrVector3d(m_normal);
  f->wrHardOwnershipId(m_seqEnd);
  f->wrInt32(static_cast<OdInt32>(m_attributes.size()));
  for (const OdDbObjectId& id : m_attributes)
    f->wrHardOwnershipId(id);
}

OdResult OdDbBlockReference::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_block = f->rdHardPointerId();
  m_pendingName = f->rdString();
  m_position = f->rdPoint3d();
  m_scale = f->rdVector3d();
  m_rotation = f->rdDouble();
  m_normal = f->rdVector3d();
  m_seqEnd = f->rdHardOwnershipId();
  OdInt32 n = f->rdInt32();
  // A negative count is treated as a broken record, not as an empty list.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_attributes.clear();
  for (OdInt32 i = 0; i < n; ++i)
    m_attributes.push_back(f->rdHardOwnershipId());
  return eOk;
}

void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbBlockReference"));
  // Attributes follow when there are any, or a sequence end of its own (which a reference
  // may have without them): the file's SEQEND then has the flag that announces it.
  bool hasAttributes = !m_seqEnd.isNull() && !m_seqEnd.isErased();
  for (const OdDbObjectId& id : m_attributes)
    if (!id.isErased())
      hasAttributes = true;
  if (hasAttributes)
    f->wrInt16(66, 1);
  // The block's current name comes first, so a rename shows in the file; the pending name serves
  // when the block gives none.
  OdString name = OdDbSymbolTableRecord::nameOf(m_block);
  f->wrString(2, name.isEmpty() ? m_pendingName : name);
  f->wrPoint3d(10, m_position);
  // Scale 1, rotation 0 and normal (0,0,1) are the DXF defaults, so those groups are left out.
  if (m_scale.x != 1.0)
    f->wrDouble(41, m_scale.x);
  if (m_scale.y != 1.0)
    f->wrDouble(42, m_scale.y);
  if (m_scale.z != 1.0)
    f->wrDouble(43, m_scale.z);
  if (m_rotation != 0.0)
    f->wrDouble(50, m_rotation * 180.0 / OdaPI);
  if (!m_normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_normal);
}

namespace {
int arrayCount(const OdDbDxfExtraTags* tags, int code)
{
  const int n = OdDbKeptTags(tags).intOf(code, 1);
  // Counts below 1 become 1, so a plain reference is an array of one column and one row.
  return n >= 1 ? n : 1;
}
} // namespace

int OdDbBlockReference::columnCount() const { return arrayCount(dxfExtraTags(), 70); }
int OdDbBlockReference::rowCount() const { return arrayCount(dxfExtraTags(), 71); }
double OdDbBlockReference::columnSpacing() const { return OdDbKeptTags(dxfExtraTags()).realOf(44); }
double OdDbBlockReference::rowSpacing() const { return OdDbKeptTags(dxfExtraTags()).realOf(45); }

bool OdDbBlockReference::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  // The value is not kept, since dxfOutFields works the flag out again from the ids.
  case 66:
    return true;
  case 2:
    m_block = f->rdSymbolRef(OdDbDxfFiler::kBlockRef);
    // When the name leads to no block, the same group is read as text and kept for
    // resolvePendingBlock.
    if (m_block.isNull())
      m_pendingName = f->rdString();
    return true;
  case 10:
    m_position = f->rdPoint3d();
    return true;
  case 41:
    m_scale.x = f->rdDouble();
    return true;
  case 42:
    m_scale.y = f->rdDouble();
    return true;
  case 43:
    m_scale.z = f->rdDouble();
    return true;
  case 50:
    m_rotation = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDbBlockReference::getGeomExtents(OdGeExtents3d& ext) const
{
  // The outline of its block (each nested block measured once, its outline carried through the
  // transforms on the way), bounded against cycles and runaway nesting.
  ext = OdGeExtents3d();
  OdDbBlockWalk walk;
  addExtentsOf(walk, this, OdGeMatrix3d::kIdentity, ext);
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

void OdDbBlockReference::addExtentsOf(OdDbBlockWalk& walk, const OdDbEntity* entity, const OdGeMatrix3d& toWorld,
                                      OdGeExtents3d& ext)
{
  const OdDbBlockWalk::Measure measure = [](const OdDbEntity* e, std::vector<OdGePoint3d>& points) {
    OdGeExtents3d be;
    if (e->getGeomExtents(be) != eOk || !be.isValidExtents())
      return;
    const OdGePoint3d a = be.minPoint(), b = be.maxPoint();
    // The bits of i choose minimum or maximum per axis: i = 5 gives b.x, a.y, b.z. All eight
    // corners are needed, because after a rotation any of them may be the outermost.
    for (int i = 0; i < 8; ++i)
      points.emplace_back(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
  };
  // The entity itself, or the reference's attributes, then its block's outline, measured once
  // per walker however many references show it.
  std::vector<OdGePoint3d> points;
  const OdDbBlockReference* ref = dynamic_cast<const OdDbBlockReference*>(entity);
  if (!ref)
    measure(entity, points);
  else
  {
    // Attributes go through toWorld alone, not blockTransform, as they are not part of the block's
    // contents. Those erased or not in memory are passed over.
    for (const OdDbObjectId& id : ref->m_attributes)
    {
      OdDbStub* as = id.stub();
      if (const OdDbEntity* a = as && as->object && !as->erased ? dynamic_cast<const OdDbEntity*>(as->object) : nullptr)
        measure(a, points);
    }
    OdDbStub* bs = ref->m_block.stub();
    const OdDbBlockTableRecord* btr = bs && bs->object && !bs->erased ? dynamic_cast<const OdDbBlockTableRecord*>(bs->object) : nullptr;
    if (btr)
    {
      // Block coordinates go through the reference's own transform first, then through toWorld.
      const OdGeMatrix3d m = toWorld * ref->blockTransform();
      for (const OdGePoint3d& p : walk.outline(btr, measure))
        ext.addPoint(m * p);
    }
  }
  for (const OdGePoint3d& p : points)
    ext.addPoint(toWorld * p);
}
