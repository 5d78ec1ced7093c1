/*
 * Reads a leader's properties from its kept DXF tags on each call; nothing is cached, so the
 * answers follow the tags.
 */
#include "OdDbLeader.h"

#include "OdDbDatabase.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTable.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbLeader, OdDbUnknownEntity, "LEADER")

OdDbLeader::OdDbLeader() { setRecordName(OdString(u"LEADER")); }

std::vector<OdGePoint3d> OdDbLeader::vertices() const
{
  // Collects the code 10 points in file order. Reading a point moves the index past it, so it is
  // stepped back for the loop's own increment.
  const OdDbKeptTags t(dxfExtraTags());
  std::vector<OdGePoint3d> out;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t.code(i) == 10)
      out.push_back(t.point(i, &i)), --i;
  return out;
}

bool OdDbLeader::hasArrowHead() const { return OdDbKeptTags(dxfExtraTags()).intOf(71, 1) != 0; }

bool OdDbLeader::isSplined() const { return OdDbKeptTags(dxfExtraTags()).intOf(72) == 1; }

// Gives a null id while the leader belongs to no database.
OdDbObjectId OdDbLeader::dimensionStyle() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getDimStyleTableId(), OdDbKeptTags(dxfExtraTags()).textOf(3), OdString(u"Standard"))
            : OdDbObjectId();
}

OdGeVector3d OdDbLeader::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }
