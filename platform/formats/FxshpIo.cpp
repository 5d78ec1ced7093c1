// The SHP format library: this build neither reads nor writes SHP.
#include "FxUnsupportedFormat.h"

VX_FORMAT_EXPORT OdDbDatabasePtr fxReadDrawing(const char16_t*)
{
  FxUnsupportedFormat::refuseRead("SHP");
}

VX_FORMAT_EXPORT bool fxWriteDrawing(OdDbDatabase*, const char16_t*)
{
  FxUnsupportedFormat::refuseWrite("SHP");
}
