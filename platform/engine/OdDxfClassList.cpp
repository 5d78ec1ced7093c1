/*
 * Makes a database's class list on first request and keeps it there.
 */
#include "OdDxfClassList.h"

#include "OdDbDatabaseImpl.h"

OdDxfClassList& OdDxfClassList::of(OdDbDatabase* db)
{
  OdDbDatabaseImpl* impl = db->impl();
  if (!impl->dxfClasses)
    impl->dxfClasses = std::make_unique<OdDxfClassList>();
  return *impl->dxfClasses;
}
