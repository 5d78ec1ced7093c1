/*
 * Holds the properties shared by drawn objects and carries them through setters, drawing defaults,
 * and DWG and DXF fields. Layer, linetype, plot style and material are kept as object ids, and
 * names are looked up when asked for. Setters check write access before changing a member, while
 * the read methods and subAppended assign members directly. Derived classes call the base field
 * methods first when writing, and hand on the DXF groups they don't know when reading.
 */
#include "OdDbEntity.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbLayerTable.h"
#include "OdDbLinetypeTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)

OdDbEntity::OdDbEntity() = default;

OdString OdDbEntity::layer() const { return OdDbSymbolTableRecord::nameOf(m_layer); }

void OdDbEntity::setLayer(const OdDbObjectId& layerId)
{
  assertWriteEnabled();
  m_layer = layerId;
}

// Resolves the name in the entity's own drawing, then leaves the write check and the change to the
// id overload. A missing table ends as a null id and so raises the same eKeyNotFound as an unknown
// name.
void OdDbEntity::setLayer(const OdString& layerName)
{
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
  OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(layerName);
  if (id.isNull())
    throw OdError(eKeyNotFound);
  setLayer(id);
}

OdString OdDbEntity::linetype() const
{
  OdString n = OdDbSymbolTableRecord::nameOf(m_linetype);
  // An entity with no linetype id, or one whose record gives no name, reports ByLayer instead of
  // an empty string.
  return n.isEmpty() ? OdString(u"ByLayer") : n;
}

void OdDbEntity::setMaterial(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_material = id;
}

void OdDbEntity::setLinetype(const OdDbObjectId& linetypeId)
{
  assertWriteEnabled();
  m_linetype = linetypeId;
}

void OdDbEntity::setLinetype(const OdString& linetypeName)
{
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject());
  OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(linetypeName);
  if (id.isNull())
    throw OdError(eKeyNotFound);
  setLinetype(id);
}

void OdDbEntity::setColorIndex(OdInt16 color)
{
  if (color < 0 || color > 257)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_color = color;
  // Choosing an index drops the true colour; otherwise trueColor would go on reporting the old
  // one.
  m_trueColor = -1;
}

void OdDbEntity::setTrueColor(OdInt32 rgb)
{
  assertWriteEnabled();
  // Any negative value means no true colour and is stored as -1. Otherwise the top byte is cut
  // off: 0x12FF8000 becomes 0xFF8000. The index colour is kept.
  m_trueColor = rgb < 0 ? -1 : (rgb & 0xFFFFFF);
}

void OdDbEntity::setLineWeight(OdDb::LineWeight weight)
{
  assertWriteEnabled();
  m_lineWeight = weight;
}

void OdDbEntity::setLinetypeScale(double scale)
{
  // The negated comparison refuses NaN as well as zero and negative scales.
  if (!(scale > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_ltScale = scale;
}

void OdDbEntity::setVisibility(OdDb::Visibility visibility)
{
  assertWriteEnabled();
  m_invisible = visibility == OdDb::kInvisible;
}

void OdDbEntity::setPlotStyleName(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_plotStyle = id;
}

// Uses the entity's own drawing when db is null, and does nothing when there is neither. A current
// value that can't be used has a fallback: layer 0, linetype ByLayer, colour 256, linetype scale
// 1. Visibility, plot style and material stay as they were.
void OdDbEntity::setDatabaseDefaults(OdDbDatabase* db)
{
  if (!db)
    db = database();
  if (!db)
    return;
  assertWriteEnabled();
  m_layer = db->getCLAYER();
  if (m_layer.isNull())
    m_layer = db->getLayerZeroId();
  m_linetype = db->getCELTYPE();
  if (m_linetype.isNull())
    m_linetype = db->getLinetypeByLayerId();
  m_color = db->getCECOLOR();
  if (m_color < 0 || m_color > 257)
    m_color = 256;
  m_lineWeight = odDbLineWeight(db->getCELWEIGHT(), OdDb::kLnWtByLayer);
  m_ltScale = db->getCELTSCALE() > 0.0 ? db->getCELTSCALE() : 1.0;
}

// The ids are taken unchanged, so they go on naming records of the source entity's drawing. A copy
// into another drawing has to map them afterwards, as OdDbEntityCopy does.
void OdDbEntity::setPropertiesFrom(const OdDbEntity* entity)
{
  if (!entity)
    throw OdError(eNullEntityPointer);
  assertWriteEnabled();
  m_layer = entity->m_layer;
  m_linetype = entity->m_linetype;
  m_color = entity->m_color;
  m_trueColor = entity->m_trueColor;
  m_lineWeight = entity->m_lineWeight;
  m_ltScale = entity->m_ltScale;
  m_invisible = entity->m_invisible;
  m_plotStyle = entity->m_plotStyle;
  m_material = entity->m_material;
}

// Runs its defaults only when the layer is null, so an entity that already has one keeps its
// linetype too, even a null one. The linetype filled in here is ByLayer, not CELTYPE.
void OdDbEntity::subAppended()
{
  // A new entity without a layer takes the drawing's current values.
  if (m_layer.isNull())
  {
    OdDbDatabase* db = database();
    if (!db)
      return;
    m_layer = db->getCLAYER().isNull() ? db->getLayerZeroId() : db->getCLAYER();
    if (m_linetype.isNull())
      m_linetype = db->getLinetypeByLayerId();
  }
}

OdResult OdDbEntity::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

// Adds nothing to the list, so a caller walking the owned objects of a plain entity finds none.
void OdDbEntity::subEntityIds(std::vector<OdDbObjectId>&) const {}

// False tells the reader that this entity takes no vertices or attributes; kinds that own some
// override it.
bool OdDbEntity::appendSubEntityId(const OdDbObjectId&) { return false; }

bool OdDbEntity::setSeqEndId(const OdDbObjectId&) { return false; }

// The order is the format: dwgInFields must read the same fields with the same types.
// OdDbEntityCopy also passes many copies through this pair, so a member left out of both is lost
// in those copies as well as in files.
void OdDbEntity::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrHardPointerId(m_layer);
  f->wrHardPointerId(m_linetype);
  f->wrInt16(m_color);
  f->wrInt32(m_trueColor);
  f->wrInt16(static_cast<OdInt16>(m_lineWeight));
  f->wrDouble(m_ltScale);
  f->wrBool(m_invisible);
  f->wrHardPointerId(m_plotStyle);
  f->wrHardPointerId(m_material);
}

OdResult OdDbEntity::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_layer = f->rdHardPointerId();
  m_linetype = f->rdHardPointerId();
  m_color = f->rdInt16();
  m_trueColor = f->rdInt32();
  m_lineWeight = odDbLineWeight(f->rdInt16(), OdDb::kLnWtByLayer);
  m_ltScale = f->rdDouble();
  m_invisible = f->rdBool();
  m_plotStyle = f->rdHardPointerId();
  m_material = f->rdHardPointerId();
  return eOk;
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbEntity"));
  OdDbDatabase* db = database();
  // Group 67 is written only for the block getPaperSpaceId names; without a database or an owner
  // it is left out.
  if (db && !ownerId().isNull() && ownerId() == db->getPaperSpaceId())
    f->wrInt16(67, 1);
  OdString layerName = OdDbSymbolTableRecord::nameOf(m_layer);
  f->wrString(8, layerName.isEmpty() ? OdString(u"0") : layerName);
  // A filer that asks for default values gets the properties by layer and the defaults too.
  const bool defaults = f->includesDefaultValues();
  // ByLayer is normally implied by leaving group 6 out. Without a database the ByLayer id can't be
  // compared, so any non-null linetype is written.
  if (!m_linetype.isNull() && (!db || m_linetype != db->getLinetypeByLayerId()))
    f->wrSymbolRef(6, m_linetype);
  else if (defaults)
    f->wrString(6, OdString(u"BYLAYER"));
  if (m_color != 256 || defaults)
    f->wrInt16(62, m_color);
  // Has no default form: -1 means there is no true colour, so nothing is written even for a filer
  // that wants defaults.
  if (m_trueColor >= 0)
    f->wrInt32(420, m_trueColor);
  if (m_lineWeight != OdDb::kLnWtByLayer || defaults)
    f->wrInt16(370, static_cast<OdInt16>(m_lineWeight));
  if (m_ltScale != 1.0 || defaults)
    f->wrDouble(48, m_ltScale);
  if (m_invisible || defaults)
    f->wrInt16(60, m_invisible ? 1 : 0);
  f->wrObjectIdOpt(390, m_plotStyle);
  f->wrObjectIdOpt(347, m_material);
}

bool OdDbEntity::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 8:
    m_layer = f->rdSymbolRef(OdDbDxfFiler::kLayerRef);
    return true;
  case 6:
    m_linetype = f->rdSymbolRef(OdDbDxfFiler::kLinetypeRef);
    return true;
  case 62:
  {
    // Entities carry 0 (by block) to 257 (by entity); anything else is taken as by layer.
    const OdInt16 c = f->rdInt16();
    // Unlike setColorIndex this leaves the true colour alone, so groups 62 and 420 can arrive in
    // either order without one wiping out the other.
    m_color = (c < 0 || c > 257) ? OdInt16(256) : c;
    return true;
  }
  case 420:
    // The mask keeps the result from 0 to 0xFFFFFF, so an entity that had this group never ends up
    // with the -1 that means no true colour.
    m_trueColor = f->rdInt32() & 0xFFFFFF;
    return true;
  case 370:
    m_lineWeight = odDbLineWeight(f->rdInt16(), OdDb::kLnWtByLayer);
    return true;
  case 48:
    m_ltScale = f->rdDouble();
    return true;
  case 60:
    m_invisible = f->rdInt16() != 0;
    return true;
  case 67:
  case 410:
    return true;  // the owner says which space; the reader used it already
  case 390:
    m_plotStyle = f->rdObjectId();
    return true;
  case 347:
    m_material = f->rdObjectId();
    return true;
  case 100:
    return f->atSubclass("AcDbEntity");
  default:
    return OdDbObject::dxfInField(f, code);
  }
}

