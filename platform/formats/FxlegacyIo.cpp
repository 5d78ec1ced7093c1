// The legacy native format library: this build neither reads nor writes the legacy format.
#include "FxUnsupportedFormat.h"

VX_FORMAT_EXPORT OdDbDatabasePtr fxReadDrawing(const char16_t*, int&)
{
  FxUnsupportedFormat::refuseRead("legacy (FLX)");
}

VX_FORMAT_EXPORT bool fxWriteDrawing(OdDbDatabasePtr&, const char16_t*, int)
{
  FxUnsupportedFormat::refuseWrite("legacy (FLX)");
}
