// The SHP format library.
#include "FxFormatFile.h"

static const QByteArray kTag("VXSHP");

VX_FORMAT_EXPORT OdDbDatabasePtr fxReadDrawing(const char16_t* fileName)
{
  return FxFormatFile::read(fileName, kTag, nullptr);
}

VX_FORMAT_EXPORT bool fxWriteDrawing(OdDbDatabase* database, const char16_t* fileName)
{
  return FxFormatFile::write(database, fileName, kTag, 1);
}
