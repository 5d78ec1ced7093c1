#include "OdDbHostAppServices.h"

#include "OdError.h"
#include "OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdDbBaseHostAppServices)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices2, OdDbHostAppServices)

OdDbHostAppServices::OdDbHostAppServices() = default;
OdDbHostAppServices::~OdDbHostAppServices() = default;
OdDbHostAppServices2::OdDbHostAppServices2() = default;
OdDbHostAppServices2::~OdDbHostAppServices2() = default;

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController()
{
  throw OdError(eNotImplementedYet);
}

bool OdDbHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor& description,
                                                  OdString& fileName)
{
  fileName = description.fileName().isEmpty()
               ? OdString()
               : findFile(description.fileName(), nullptr, kTrueTypeFontFile);
  return !fileName.isEmpty();
}

OdString OdDbHostAppServices::getAlternateFontName() const { return getFONTALT(); }

OdString OdDbHostAppServices::getFontMapFileName() const { return OdString(); }

OdString OdDbHostAppServices::getPreferableFont(const OdString& fontName, OdFontType fontType)
{
  // The engine's own answer: the requested file when the search finds it.
  if (fontName.isEmpty())
    return OdString();
  const FindFileHint hint = fontType == kFontTypeTrueType ? kTrueTypeFontFile : kFontFile;
  return findFile(fontName, nullptr, hint);
}

OdString OdDbHostAppServices::getSubstituteFont(const OdString&, OdFontType fontType)
{
  switch (fontType) {
  case kFontTypeShx:
  case kFontTypeTrueType: return getFONTALT();
  default: return OdString();
  }
}

OdRxClass* OdDbHostAppServices::databaseClass() const { return nullptr; }

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool, OdDb::MeasurementValue)
{
  throw OdError(eNotImplementedYet);
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString&, bool, bool, int, const OdString&)
{
  throw OdError(eNotImplementedYet);
}

OdDbDatabasePtr OdDbHostAppServices::readFile(OdStreamBuf*, bool, bool, const OdString&)
{
  throw OdError(eNotImplementedYet);
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(OdStreamBuf*, OdDbAuditInfo*, const OdString&)
{
  throw OdError(eNotImplementedYet);
}

void OdDbHostAppServices::warning(const OdError& error) { warning(error.description()); }

bool OdDbHostAppServices::getPassword(const OdString&, bool, OdString&) { return false; }

OdHatchPatternManager* OdDbHostAppServices::patternManager() { return nullptr; }
