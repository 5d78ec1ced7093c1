#pragma once
// OdDbHostAppServices: the host services of drawing databases. Besides the base operations it
// asks the host for fonts, passwords, undo controllers and the database class, reads, creates
// and recovers drawings, and keeps the engine's standard registry variables: one field per
// variable (the base's copy) with a virtual getter and setter each, which a host overrides so
// that the engine and the host share one value.
#include "OdDb.h"
#include "OdDbBaseHostAppServices.h"
#include "OdPwdCache.h"

class OdDbDatabase;
class OdDbUndoController;
class OdDbPlotSettingsValidator;
class OdDbAuditInfo;
class OdStreamBuf;
class OdHatchPatternManager;

class OdError;
typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;
typedef OdSmartPtr<OdDbUndoController> OdDbUndoControllerPtr;
typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;

// The kind of font a font query is about.
enum OdFontType
{
  kFontTypeUnknown = 0,   // no particular kind
  kFontTypeShx = 1,       // shape (SHX) font
  kFontTypeTrueType = 2,  // TrueType font
  kFontTypeShape = 3,     // shape file
  kFontTypeBig = 4        // big font
};

// What identifies a TrueType font: the typeface and the style flags, and the file when known.
class OdTtfDescriptor
{
public:
  OdTtfDescriptor() = default;
  OdTtfDescriptor(const OdString& typeface, const OdString& fileName, bool bold = false,
                  bool italic = false)
    : m_typeface(typeface), m_fileName(fileName), m_flags((bold ? 1u : 0u) | (italic ? 2u : 0u))
  {
  }
  const OdString& typeface() const { return m_typeface; }
  const OdString& fileName() const { return m_fileName; }
  OdUInt32 flags() const { return m_flags; }
  bool isBold() const { return (m_flags & 1u) != 0; }
  bool isItalic() const { return (m_flags & 2u) != 0; }
  void setTypeFace(const OdString& name) { m_typeface = name; }
  void setFileName(const OdString& name) { m_fileName = name; }
  void setFlags(OdUInt32 flags) { m_flags = flags; }

private:
  OdString m_typeface;
  OdString m_fileName;
  OdUInt32 m_flags = 0;
};

// The engine's standard registry variables, in the order of their accessors:
// X(type, NAME, default). Getter getNAME(), setter setNAME(value), base copy m_NAME.
#define ODDB_STANDARD_REGVARS(X) \
  X(bool, ATTREQ, true) \
  X(bool, ATTDIA, false) \
  X(bool, BLIPMODE, false) \
  X(bool, DELOBJ, true) \
  X(bool, FILEDIA, true) \
  X(OdInt16, COORDS, 1) \
  X(OdInt16, DRAGMODE, 2) \
  X(OdInt16, OSMODE, 37) \
  X(bool, PICKFIRST, true) \
  X(OdInt16, PICKBOX, 3) \
  X(OdInt16, PICKSTYLE, 1) \
  X(double, LWDISPSCALE, 0.55) \
  X(OdDb::LineWeight, LWDEFAULT, OdDb::kLnWt025) \
  X(OdString, FONTALT, u"simplex.shx") \
  X(OdInt16, PLINETYPE, 2) \
  X(bool, SAVEROUNDTRIP, true) \
  X(OdDb::ProxyImage, PROXYSHOW, OdDb::kProxyShow) \
  X(bool, TEXTFILL, true) \
  X(OdUInt32, PREVIEW_WIDTH, 180u) \
  X(OdUInt32, PREVIEW_HEIGHT, 85u) \
  X(OdInt16, GRIPHOVER, 3) \
  X(OdInt16, GRIPOBJLIMIT, 100) \
  X(OdInt16, GRIPTIPS, 1) \
  X(OdInt16, HPASSOC, 1) \
  X(OdString, LOCALROOTPREFIX, u"") \
  X(OdInt16, LOGFILEMODE, 0) \
  X(OdUInt32, MAXHATCHDENSITY, 1000000u) \
  X(OdInt16, FIELDDISPLAY, 1) \
  X(double, R12SaveDeviation, 0.0) \
  X(OdInt16, R12SaveAccuracy, 8) \
  X(OdInt16, AcisSaveAsMode, 0) \
  X(OdInt16, UCSVIEW, 1) \
  X(bool, SAVEDWGCHECKSUM, true) \
  X(OdInt16, GRIPBLOCK, 0) \
  X(OdInt16, GRIPCOLOR, 160) \
  X(OdInt16, GRIPDYNCOLOR, 140) \
  X(OdInt16, GRIPHOT, 1) \
  X(OdInt16, GRIPS, 1) \
  X(OdInt16, GRIPSIZE, 5) \
  X(OdInt16, SAVEFIDELITY, 1) \
  X(bool, DWFOSNAP, true) \
  X(bool, DGNOSNAP, true) \
  X(OdInt16, THUMBSIZE, 1) \
  X(OdInt16, PUBLISHHATCH, 1) \
  X(OdInt16, OPENPARTIAL, 1) \
  X(double, DGNIMPORTMAX, 0.0) \
  X(bool, PDFOSNAP, true) \
  X(OdInt16, XFADECTL, 50) \
  X(bool, PLINECACHE, false) \
  X(bool, DxfTextAdjustAlignment, false)

class OdDbLayoutManager;

class OdDbHostAppServices : public OdDbBaseHostAppServices
{
public:
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

  OdDbHostAppServices();
  ~OdDbHostAppServices() override;

  // Undo store of a database; the base has none to give (eNotImplementedYet).
  virtual OdDbUndoControllerPtr MakeUndoController();

  // The engine's checked setters of page setups; one for the whole process, never null.
  virtual OdDbPlotSettingsValidator* plotSettingsValidator();

  // The layout manager, whose reactors hear every switch of a drawing's current layout.
  OdDbLayoutManager* layoutManager() const;

  // Fonts. The TrueType file of a descriptor (true when the query was answered), the
  // alternate font (FONTALT), the font-map file, the file to use for a requested font, and
  // the substitute for a font that cannot be found. The base implementations use the
  // engine's own search (findFile).
  virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName);
  virtual OdString getAlternateFontName() const;
  virtual OdString getFontMapFileName() const;
  virtual OdString getPreferableFont(const OdString& fontName, OdFontType fontType);
  virtual OdString getSubstituteFont(const OdString& fontName, OdFontType fontType);

  // The class every database is made of (null: the engine's own database class).
  virtual OdRxClass* databaseClass() const;

  // A new device that paints a drawing into an image of its own, as the host makes them; the
  // engine has none of its own (null).
  virtual OdRxObjectPtr bitmapDevice();

  // Drawings. The base implementations are the engine's own: createDatabase makes a database
  // of databaseClass() for these services, with the standard contents when createDefault is
  // set (header defaults for the measurement, symbol tables and their standard records,
  // dictionaries, model and paper space with their layouts); a class that is not a database
  // raises OdError(eNotThatKindOfClass). readFile reads a DXF drawing into a new database (a
  // file name is opened through the system services; DWG raises OdError(eDwgNotSupported)).
  // recoverFile reads a damaged DXF drawing, leaving out what cannot be read, and audits it,
  // reporting to the audit info (null: the faults are repaired without a report). The password
  // is for encrypted drawings, which DXF files never are.
  virtual OdDbDatabasePtr createDatabase(bool createDefault = true,
                                         OdDb::MeasurementValue measurement = OdDb::kEnglish);
  virtual OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                                   bool partialLoad = false, int shareMode = 0x40,
                                   const OdString& password = OdString());
  virtual OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowCPConversion = false,
                                   bool partialLoad = false, const OdString& password = OdString());
  virtual OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo = nullptr,
                                      const OdString& password = OdString());

  // An error the engine reports as a warning.
  using OdDbBaseHostAppServices::warning;
  virtual void warning(const OdError& error);

  // The password of an encrypted drawing; false when none is given (the base gives none).
  virtual bool getPassword(const OdString& drawingName, bool isXref, OdString& password);

  // The passwords given during this run; the base keeps one cache for the services' life.
  virtual OdPwdCache* getPasswordCache();

  // The engine's hatch-pattern manager, when the host keeps one (the base keeps none).
  virtual OdHatchPatternManager* patternManager();

  // The standard registry variables.
#define ODDB_REGVAR_ACCESSORS(Type, Name, Default) \
  virtual Type get##Name() const { return m_##Name; } \
  virtual void set##Name(Type value) { m_##Name = value; }
  ODDB_STANDARD_REGVARS(ODDB_REGVAR_ACCESSORS)
#undef ODDB_REGVAR_ACCESSORS

protected:
  // The base's copy of each standard registry variable, starting at the engine's default.
  OdSmartPtr<OdPwdCache> m_passwordCache;
#define ODDB_REGVAR_FIELD(Type, Name, Default) Type m_##Name = Default;
  ODDB_STANDARD_REGVARS(ODDB_REGVAR_FIELD)
#undef ODDB_REGVAR_FIELD
};

// The host services of a later engine release; nothing of its own is used here.
class OdDbHostAppServices2 : public OdDbHostAppServices
{
public:
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices2);
  OdDbHostAppServices2();
  ~OdDbHostAppServices2() override;
};

typedef OdSmartPtr<OdDbHostAppServices> OdDbHostAppServicesPtr;
