// The legacy native format library.
#include "FxFormatFile.h"

static const QByteArray kTag("VXFLX");

VX_FORMAT_EXPORT OdDbDatabasePtr fxReadDrawing(const char16_t* fileName, int& version)
{
  int stored = version;
  OdDbDatabasePtr database = FxFormatFile::read(fileName, kTag, &stored);
  if (!database.isNull())
    version = stored;
  return database;
}

VX_FORMAT_EXPORT bool fxWriteDrawing(OdDbDatabasePtr& database, const char16_t* fileName, int version)
{
  return FxFormatFile::write(database.get(), fileName, kTag, version);
}
