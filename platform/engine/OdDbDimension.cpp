#include "OdDbDimension.h"

#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbDimension, OdDbUnknownEntity, "DIMENSION")

namespace {
OdDbObjectId lookUp(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name)
{
  if (!db || name.isEmpty())
    return OdDbObjectId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table.isNull() ? OdDbObjectId() : table->getAt(name);
}
} // namespace

OdDbDimension::OdDbDimension() { setRecordName(OdString(u"DIMENSION")); }

OdDbDimension::Type OdDbDimension::dimensionType() const
{
  return Type(OdDbKeptTags(dxfExtraTags()).intOf(70) & 7);
}

OdDbObjectId OdDbDimension::dimBlockId() const
{
  OdDbDatabase* db = database();
  return db ? lookUp(db, db->getBlockTableId(), OdDbKeptTags(dxfExtraTags()).textOf(2)) : OdDbObjectId();
}

OdDbObjectId OdDbDimension::dimensionStyle() const
{
  OdDbDatabase* db = database();
  if (!db)
    return OdDbObjectId();
  const OdString name = OdDbKeptTags(dxfExtraTags()).textOf(3);
  const OdDbObjectId id = lookUp(db, db->getDimStyleTableId(), name.isEmpty() ? OdString(u"Standard") : name);
  return id.isNull() ? lookUp(db, db->getDimStyleTableId(), OdString(u"Standard")) : id;
}

OdGePoint3d OdDbDimension::definitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).pointOf(code); }

bool OdDbDimension::hasDefinitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).has(code); }

double OdDbDimension::rotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(50) * OdaPI / 180.0; }

double OdDbDimension::measurement() const { return OdDbKeptTags(dxfExtraTags()).realOf(42, -1.0); }

OdString OdDbDimension::dimensionText() const { return OdDbKeptTags(dxfExtraTags()).textOf(1); }

double OdDbDimension::textRotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(53) * OdaPI / 180.0; }

OdGeVector3d OdDbDimension::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }
