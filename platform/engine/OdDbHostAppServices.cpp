/*
 * Supplies the default host services: fonts are looked up with findFile or answered from FONTALT,
 * drawings are created or loaded, and a plain empty answer stands for what only a host can
 * provide. Loading follows one path: the readFile overload that takes a file name opens a stream
 * and passes it to the stream overload, which asks createDatabase for an empty database and fills
 * it. recoverFile does the same with an audit. Because these calls are virtual, a host that
 * overrides databaseClass or createDatabase also changes what loading returns.
 */
#include "OdDbHostAppServices.h"

#include "OdEditorImpl.h"

#include "OdDbPlotSettingsValidator.h"
#include "OdStaticRxObject.h"
#include "OdDbLayoutManager.h"

#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdPwdCache.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "OdStreamBuf.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdDbBaseHostAppServices)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices2, OdDbHostAppServices)

OdDbHostAppServices::OdDbHostAppServices() = default;
OdDbHostAppServices::~OdDbHostAppServices() = default;
OdDbHostAppServices2::OdDbHostAppServices2() = default;
OdDbHostAppServices2::~OdDbHostAppServices2() = default;

OdDbUndoControllerPtr OdDbHostAppServices::MakeUndoController()
{
  throw OdError(eNotImplementedYet);
}

OdDbPlotSettingsValidator* OdDbHostAppServices::plotSettingsValidator()
{
  // Built on the first call and shared by all services objects, so the caller must not delete the
  // pointer it gets.
  static OdStaticRxObject<OdDbPlotSettingsValidatorEx> validator;
  return &validator;
}

bool OdDbHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor& description,
                                                  OdString& fileName)
{
  // The typeface and style flags are not consulted: a descriptor that carries only a typeface
  // clears fileName and returns false without a search.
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
  // Big fonts, shape files and unknown kinds are all searched with the same hint as SHX fonts.
  const FindFileHint hint = fontType == kFontTypeTrueType ? kTrueTypeFontFile : kFontFile;
  return findFile(fontName, nullptr, hint);
}

OdString OdDbHostAppServices::getSubstituteFont(const OdString&, OdFontType fontType)
{
  // The requested name plays no part. SHX and TrueType both get FONTALT, simplex.shx unless it was
  // changed, while big fonts, shape files and unknown kinds get an empty string.
  switch (fontType) {
  case kFontTypeShx:
  case kFontTypeTrueType: return getFONTALT();
  default: return OdString();
  }
}

OdRxClass* OdDbHostAppServices::databaseClass() const { return nullptr; }

OdRxObjectPtr OdDbHostAppServices::bitmapDevice() { return OdRxObjectPtr(); }

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool createDefault, OdDb::MeasurementValue measurement)
{
  OdRxClass* cls = databaseClass();
  OdDbDatabasePtr database;
  if (cls)
  {
    OdRxObjectPtr made = cls->create();
    // A host may return a class that has nothing to do with databases, so the new object is
    // checked before use.
    database = OdDbDatabase::cast(made.get());
    if (database.isNull())
      throw OdError(eNotThatKindOfClass);
  }
  else
    database = OdDbDatabase::createObject();
  // Done before initialize and before the reactors are told, so that the database already has its
  // services when either of them works with it.
  database->setAppServices(this);
  if (createDefault)
    database->initialize(measurement);
  // The editor's reactors hear of every database made (the automation library attaches its
  // database object then).
  if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
    editor->fire_databaseConstructed(database.get());
  return database;
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool allowCPConversion, bool partialLoad,
                                              int shareMode, const OdString& password)
{
  OdRxSystemServices* system = odSystemServices();
  if (!system)
    throw OdError(eNotInitializedYet);
  OdStreamBufPtr stream = system->createFile(fileName, Oda::kFileRead, Oda::FileShareMode(shareMode), Oda::kOpenExisting);
  // The stream overload's base version ignores the code-page flag and the password, so they matter
  // only to a host that overrides it.
  return readFile(stream.get(), allowCPConversion, partialLoad, password);
}

OdDbDatabasePtr OdDbHostAppServices::readFile(OdStreamBuf* stream, bool, bool partialLoad, const OdString&)
{
  if (!stream)
    throw OdError(eInvalidInput);
  // The editor's reactors are told inside createDatabase, so they see this database while it is
  // still empty. Passing false keeps the standard contents from being built ahead of those in the
  // file.
  OdDbDatabasePtr database = createDatabase(false);
  database->readFile(stream, partialLoad);
  return database;
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo, const OdString&)
{
  if (!stream)
    throw OdError(eInvalidInput);
  OdDbDatabasePtr database = createDatabase(false);
  database->recoverFile(stream, auditInfo);
  return database;
}

OdPwdCache* OdDbHostAppServices::getPasswordCache()
{
  // Made on first request and held by the member, so the raw pointer returned is valid only while
  // these services keep it.
  if (m_passwordCache.isNull())
    m_passwordCache = OdRxObjectImpl<OdPwdCache>::createObject();
  return m_passwordCache.get();
}

// Passes the description to the base's text overload, so overriding that one catches both kinds of
// warning.
void OdDbHostAppServices::warning(const OdError& error) { warning(error.description()); }

bool OdDbHostAppServices::getPassword(const OdString&, bool, OdString&) { return false; }

OdHatchPatternManager* OdDbHostAppServices::patternManager() { return nullptr; }

OdDbLayoutManager* OdDbHostAppServices::layoutManager() const
{
  return &OdDbLayoutManager::instance();
}
