#pragma once
// One entry of a database's id table: what an OdDbObjectId points to.
#include "OdDbHandle.h"

class OdDbDatabase;
class OdDbObject;

class OdDbStub
{
public:
  OdDbStub(OdDbDatabase* db, const OdDbHandle& h) : database(db), handle(h) {}

  OdDbDatabase* database;
  OdDbHandle handle;
  OdDbObject* object = nullptr;   // holds one reference while set
  bool erased = false;
};
