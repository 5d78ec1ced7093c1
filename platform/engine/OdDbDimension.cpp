#include "OdDbDimension.h"

#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbDimension, OdDbUnknownEntity, "DIMENSION")

OdDbDimension::OdDbDimension() { setRecordName(OdString(u"DIMENSION")); }

OdDbDimension::Type OdDbDimension::dimensionType() const
{
  return Type(OdDbKeptTags(dxfExtraTags()).intOf(70) & 7);
}

OdDbObjectId OdDbDimension::dimBlockId() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getBlockTableId(), OdDbKeptTags(dxfExtraTags()).textOf(2)) : OdDbObjectId();
}

OdDbObjectId OdDbDimension::dimensionStyle() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getDimStyleTableId(), OdDbKeptTags(dxfExtraTags()).textOf(3), OdString(u"Standard"))
            : OdDbObjectId();
}

OdGePoint3d OdDbDimension::definitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).pointOf(code); }

bool OdDbDimension::hasDefinitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).has(code); }

double OdDbDimension::rotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(50) * OdaPI / 180.0; }

double OdDbDimension::measurement() const { return OdDbKeptTags(dxfExtraTags()).realOf(42, -1.0); }

OdString OdDbDimension::dimensionText() const { return OdDbKeptTags(dxfExtraTags()).textOf(1); }

double OdDbDimension::textRotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(53) * OdaPI / 180.0; }

OdGeVector3d OdDbDimension::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }
