/*
 * Keeps a block definition as an ordered list of entity ids with its base point, flags, layout and
 * framing BLOCK and ENDBLK ids. appendOdDbEntity adds to the list, and an entity erased later
 * keeps its place there, so hasAttributeDefinitions and the iterator test the ids and pass over
 * erased ones. The iterator walks its own copy of the list. dwgOutFields and dwgInFields carry the
 * block's fields in one fixed order, while the DXF pair handles only the layout and insert units
 * itself, besides writing the name.
 */
#include "OdDbBlockTableRecord.h"
#include "CFxDbExtension.h"
#include "OdDbBlockReference.h"

#include "OdDbBlockBegin.h"
#include "OdDbBlockEnd.h"
#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbEntity.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord, "BLOCK_RECORD")
ODRX_CONS_DEFINE_MEMBERS(OdDbBlockTableRecordIterator, OdRxObject)

OdDbBlockTableRecord::OdDbBlockTableRecord() = default;

const OdString& OdDbBlockTableRecord::modelSpaceStr()
{
  // Built on the first call, so it can be used while other static objects are still being
  // constructed; the returned reference stays good afterwards.
  static const OdString s(u"*Model_Space");
  return s;
}

const OdString& OdDbBlockTableRecord::paperSpaceStr()
{
  static const OdString s(u"*Paper_Space");
  return s;
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity)
{
  if (!entity)
    throw OdError(eNullEntityPointer);
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  // A block never draws itself: a reference to it, or to a block that references it at any
  // depth, is refused in its definition (the application's hook searches the names).
  if (const auto* ref = dynamic_cast<const OdDbBlockReference*>(entity); ref && m_layout.isNull())
    if (CFxDbExtension* hook = GetFxDbExtension(); hook && !ref->blockTableRecord().isNull()
        && hook->blockReferencesName(ref->blockTableRecord(), getName()))
      throw OdError(eSelfReference);
  OdDbObjectId id = entity->objectId();
  // A new entity's own undo record takes it out of the drawing again (erased, its id stays in
  // this list and is skipped), so the list needs no copy in the undo step: one for every
  // appended entity would make each step as large as the block.
  assertWriteEnabled(!id.isNull());
  // A null id means the entity is in no database yet: it is added with this block as its owner.
  // One that has an id keeps it and only changes owner.
  if (id.isNull())
    id = db->addOdDbObject(entity, objectId());
  else
  {
    // Checked before the owner and the list change, so a refused entity leaves both as they were.
    if (entity->database() != db)
      throw OdError(eWrongDatabase);
    entity->setOwnerId(objectId());
  }
  m_entities.push_back(id);
  return id;
}

OdDbBlockTableRecordIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const
{
  OdDbBlockTableRecordIteratorPtr it = OdRxObjectImpl<OdDbBlockTableRecordIterator>::createObject();
  // The copy keeps the walk steady: entities appended to the block later are not seen by this
  // iterator and cannot upset its position.
  it->m_ids = m_entities;
  it->start(atBeginning, skipErased);
  return it;
}

void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_origin = p;
}

void OdDbBlockTableRecord::setPathName(const OdString& path)
{
  assertWriteEnabled();
  m_pathName = path;
}

void OdDbBlockTableRecord::setComments(const OdString& text)
{
  assertWriteEnabled();
  m_comments = text;
}

void OdDbBlockTableRecord::setBlockFlags(OdInt16 flags)
{
  assertWriteEnabled();
  m_blockFlags = flags;
}

void OdDbBlockTableRecord::setLayoutId(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_layout = id;
}

void OdDbBlockTableRecord::setBlockInsertUnits(OdInt16 units)
{
  assertWriteEnabled();
  m_insertUnits = units;
}

OdDbDatabase* OdDbBlockTableRecord::xrefDatabase(bool) const { return nullptr; }

bool OdDbBlockTableRecord::hasAttributeDefinitions() const
{
  // Flags of 3 give 3 & 2 = 2 and answer at once; flags of 4 give 0, and the entities are searched
  // instead.
  if (m_blockFlags & 2)
    return true;
  // Found by name at run time; while the class is not registered the search is skipped.
  OdRxClass* attdef = odrxGetClass(OdString(u"OdDbAttributeDefinition"));
  if (!attdef)
    return false;
  for (const OdDbObjectId& id : m_entities)
  {
    if (id.isErased() || !id.isValid())
      continue;
    OdDbObjectPtr obj = id.openObject();
    if (!obj.isNull() && obj->isKindOf(attdef))
      return true;
  }
  return false;
}

// Needs a database to add the entities to and does nothing without one. Each end is tested on its
// own, so a repeated call makes only what is lacking.
void OdDbBlockTableRecord::ensureBeginEnd()
{
  OdDbDatabase* db = database();
  if (!db)
    return;
  if (m_begin.isNull() || !m_begin.isValid())
  {
    OdSmartPtr<OdDbBlockBegin> b(new OdDbBlockBegin(), kOdRxObjAttach);
    m_begin = db->addOdDbObject(b, objectId());
  }
  if (m_end.isNull() || !m_end.isValid())
  {
    OdSmartPtr<OdDbBlockEnd> e(new OdDbBlockEnd(), kOdRxObjAttach);
    m_end = db->addOdDbObject(e, objectId());
  }
}

// The values go out without tags, so dwgInFields must read them in exactly this order; a field
// added here has to be added there at the same place.
void OdDbBlockTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
  f->wrPoint3d(m_origin);
  f->wrString(m_pathName);
  f->wrString(m_comments);
  f->wrInt16(m_blockFlags);
  f->wrInt16(m_insertUnits);
  // A soft pointer, because the block only refers to its layout, while it owns its frame entities
  // and contents.
  f->wrSoftPointerId(m_layout);
  f->wrHardOwnershipId(m_begin);
  f->wrHardOwnershipId(m_end);
  f->wrInt32(static_cast<OdInt32>(m_entities.size()));
  for (const OdDbObjectId& id : m_entities)
    f->wrHardOwnershipId(id);
}

OdResult OdDbBlockTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  m_origin = f->rdPoint3d();
  m_pathName = f->rdString();
  m_comments = f->rdString();
  m_blockFlags = f->rdInt16();
  m_insertUnits = f->rdInt16();
  m_layout = f->rdSoftPointerId();
  m_begin = f->rdHardOwnershipId();
  m_end = f->rdHardOwnershipId();
  OdInt32 n = f->rdInt32();
  // Tested before the cast below: -1 as a size_t would ask reserve for the largest possible count.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_entities.clear();
  m_entities.reserve(static_cast<size_t>(n));
  for (OdInt32 i = 0; i < n; ++i)
    m_entities.push_back(f->rdHardOwnershipId());
  return eOk;
}

void OdDbBlockTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbSymbolTableRecord"));
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbBlockTableRecord"));
  // The name is written here directly, as the base class's dxfOutFields is not called. Code 70
  // holds the insert units, not the block flags, and dxfInField reads it the same way.
  f->wrString(2, m_name);
  f->wrObjectId(340, m_layout);
  f->wrInt16(70, m_insertUnits);
}

bool OdDbBlockTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 340:
    m_layout = f->rdObjectId();
    return true;
  case 70:
    m_insertUnits = f->rdInt16();
    return true;
  default:
    // Codes not taken above, 2 for the name among them, are passed on to the base class.
    return OdDbSymbolTableRecord::dxfInField(f, code);
  }
}

// ---- Iterator -------------------------------------------------------------------------------

void OdDbBlockTableRecordIterator::start(bool atBeginning, bool skipErased)
{
  // With five ids a backward walk starts at 4. An empty list gives -1, which done() reports at
  // once, so the position has to be signed.
  m_pos = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
  skip(atBeginning, skipErased);
}

bool OdDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= static_cast<long>(m_ids.size()); }

void OdDbBlockTableRecordIterator::skip(bool forward, bool skipErased)
{
  if (!skipErased)
    return;
  // done() comes first so that the index is in range when the id is read.
  while (!done() && m_ids[static_cast<size_t>(m_pos)].isErased())
    m_pos += forward ? 1 : -1;
}

void OdDbBlockTableRecordIterator::step(bool forward, bool skipErased)
{
  // A finished iterator stays finished: stepping the other way does not bring it back into the
  // list.
  if (done())
    return;
  m_pos += forward ? 1 : -1;
  skip(forward, skipErased);
}

OdDbObjectId OdDbBlockTableRecordIterator::objectId() const
{
  return done() ? OdDbObjectId() : m_ids[static_cast<size_t>(m_pos)];
}

OdDbEntityPtr OdDbBlockTableRecordIterator::entity(OdDb::OpenMode mode, bool openErased) const
{
  return OdDbEntity::cast(objectId().openObject(mode, openErased));
}
