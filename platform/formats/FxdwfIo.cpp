// The DWF format library: this build neither reads nor writes DWF.
#include "FxUnsupportedFormat.h"

VX_FORMAT_EXPORT OdDbDatabasePtr fxReadDrawing(const char16_t*)
{
  FxUnsupportedFormat::refuseRead("DWF");
}

VX_FORMAT_EXPORT bool fxWriteDrawing(OdDbDatabase*, const char16_t*)
{
  FxUnsupportedFormat::refuseWrite("DWF");
}
