#pragma once
// CFxIO: reading and writing the drawing formats that live in libraries of their own (the
// legacy native format, DWF and SHP). The host-services subsystem implements it; the service
// object hands it out (GetIO). A read gives a null database and a write false when the format's
// library or its entry point cannot be found; an error the library raises reaches the caller.
#include "CFxFileData.h"
#include "CFxString.h"
#include "OdDbDatabase.h"

class CFxIO
{
public:
  virtual ~CFxIO() = default;

  // The legacy read stores the file's format version in version.
  virtual OdDbDatabasePtr ReadLegacyFile(const CFxString& fileName, CFxFileData::FlxVersion& version) = 0;
  virtual bool WriteLegacyFile(OdDbDatabasePtr database, const CFxString& fileName, CFxFileData::FlxVersion version) = 0;
  virtual OdDbDatabasePtr ReadDwfFile(const CFxString& fileName) = 0;
  virtual bool WriteDwfFile(OdDbDatabasePtr database, const CFxString& fileName) = 0;
  virtual OdDbDatabasePtr ReadShpFile(const CFxString& fileName) = 0;
  virtual bool WriteShpFile(OdDbDatabasePtr database, const CFxString& fileName) = 0;
};
