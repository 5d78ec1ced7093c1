#pragma once
// OdDbBaseHostAppServices: what the engine asks of the application that hosts it, whatever the
// kind of database: where a file is, how to show progress, the product's names and version,
// how to report a warning and the texts of result codes. Every operation has a working base
// implementation; the application overrides what it knows better.
#include "OdResult.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <cstdarg>

class OdDbHostAppProgressMeter;

// The engine's database as the host services see it: any database kind.
typedef OdRxObject OdDbBaseDatabase;

class OdDbBaseHostAppServices : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBaseHostAppServices);

  // What kind of file findFile looks for.
  enum FindFileHint
  {
    kDefault = 0,            // any file
    kFontFile = 1,           // a font file (shape font or TrueType), or a compiled shape file
    kCompiledShapeFile = 2,  // a compiled shape file
    kTrueTypeFontFile = 3,   // a TrueType font file
    kEmbeddedImageFile = 4,  // an image file
    kXRefDrawing = 5,        // an externally referenced drawing
    kPatternFile = 6,        // a hatch-pattern file
    kTXApplication = 7,      // an engine application module
    kFontMapFile = 8         // a font-map file
  };

  OdDbBaseHostAppServices();
  ~OdDbBaseHostAppServices() override;

  // The full path of a file, or empty when it is not found. The engine's own search takes the
  // name as given (absolute, or relative to the working folder), then the file name alone in
  // the working folder; for a name without suffix it also tries the usual suffix of the hint
  // (".shx", ".ttf", ".pat", ".fmp", ".dwg").
  virtual OdString findFile(const OdString& fileName, OdDbBaseDatabase* database = nullptr,
                            FindFileHint hint = kDefault);

  // The progress meter for a long operation; the base gives one that shows nothing.
  virtual OdDbHostAppProgressMeter* newProgressMeter();
  virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);

  // Names of the hosting product.
  virtual const OdString program();
  virtual const OdString product();
  virtual const OdString companyName();

  // The engine's release.
  virtual const OdString releaseMajorMinorString();
  virtual int releaseMajorVersion();
  virtual int releaseMinorVersion();
  virtual const OdString versionString();

  // Warnings: a result code (its text goes to the text form), a text (to the system services'
  // warning, when the engine is initialised).
  virtual void warning(OdResult warningCode);
  virtual void warning(const OdString& message);

  // The text of a result code, and a text with printf-style fill from the system services'
  // message table. Without system services, the engine's English text.
  virtual OdString getErrorDescription(unsigned int errorCode);
  virtual OdString formatMessage(unsigned int errorCode, va_list* argList = nullptr);
};

typedef OdSmartPtr<OdDbBaseHostAppServices> OdDbBaseHostAppServicesPtr;
