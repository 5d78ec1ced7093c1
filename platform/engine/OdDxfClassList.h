#pragma once
// The CLASSES section of a DXF file as read (written back unchanged), or the entries this
// engine writes for a drawing it made.
#include "OdDbObject.h"

#include <vector>

class OdDbDatabase;

class OdDxfClassList
{
public:
  struct Entry
  {
    OdDbDxfExtraTags tags;   // 1 record name, 2 class name, 3 application, 90, 91, 280, 281
  };
  std::vector<Entry> entries;

  // The list kept with a database (made on first use).
  static OdDxfClassList& of(OdDbDatabase* db);
};
