#pragma once
// CFxResources: the program's names, addresses and file names. Callers make a fresh object
// whenever they need one; every value is fixed.
#include "CFxString.h"

class CFxResources
{
public:
  CFxString getProgramName() const;         // also Qt's application name
  CFxString getProgramNamePretty() const;   // the display name (PRODUCT, PROGRAM)
  CFxString getManufacturer() const;        // also Qt's organisation name
  CFxString getUrl() const;                 // a host name: Qt's organisation domain
  CFxString getCrashReportEmail() const;
  CFxString getCrashReportTitle() const;
  CFxString getCrashScriptUrl() const;
  CFxString getDriverProblemsSupportUrl() const;
  // The legacy native drawing format: whether it is offered, and its extension with the dot.
  bool displayLegacyFormat() const;
  CFxString getLegacyFormatExtension() const;
  // File name of the main customisation file.
  CFxString getMainUIFileName() const;
  CFxString getVSTAHostId() const;
};
