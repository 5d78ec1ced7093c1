/*
 * Copies the drawing's current origin and axis directions into a settings object, from which a
 * temporary units formatter maps the point.
 */
#include "CFxUserCoordinates.h"

#include "CFxUnitsFormatter.h"
#include "OdDbDatabase.h"

namespace {
CFxUnitsSettings UcsOf(const OdDbDatabase* db)
{
  CFxUnitsSettings s;
  s.ucsOrigin = db->getUCSORG();
  s.ucsXAxis = db->getUCSXDIR();
  s.ucsYAxis = db->getUCSYDIR();
  return s;
}
} // namespace

OdGePoint3d CFxUserCoordinates::UcsToWorld(const OdDbDatabase* db, const OdGePoint3d& ucs)
{
  // Starting from the input makes a null drawing return it unchanged.
  OdGePoint3d world = ucs;
  if (db)
    CFxUnitsFormatter(UcsOf(db)).PointFromUCS(ucs, world);
  return world;
}

OdGePoint3d CFxUserCoordinates::WorldToUcs(const OdDbDatabase* db, const OdGePoint3d& world)
{
  OdGePoint3d ucs = world;
  if (db)
    CFxUnitsFormatter(UcsOf(db)).PointToUCS(world, ucs);
  return ucs;
}
