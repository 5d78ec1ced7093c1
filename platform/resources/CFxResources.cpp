/*
 * Supplies the program's fixed identity strings, each built afresh from a literal, so the object
 * holds no state and the calls need no order.
 */
#include "CFxResources.h"

// The addresses lie under a reserved top-level domain: nothing of this build reaches a real
// server through them.
CFxString CFxResources::getProgramName() const { return CFxString(u"Vexil"); }
CFxString CFxResources::getProgramNamePretty() const { return CFxString(u"Vexil CAD"); }
CFxString CFxResources::getManufacturer() const { return CFxString(u"Vexil Project"); }
CFxString CFxResources::getUrl() const { return CFxString(u"vexil.example.invalid"); }
CFxString CFxResources::getCrashReportEmail() const { return CFxString(u"crash-reports@vexil.example.invalid"); }
CFxString CFxResources::getCrashReportTitle() const { return CFxString(u"Vexil crash report"); }
CFxString CFxResources::getCrashScriptUrl() const { return CFxString(u"https://vexil.example.invalid/crash/submit"); }
CFxString CFxResources::getDriverProblemsSupportUrl() const
{
  return CFxString(u"https://vexil.example.invalid/support/graphics-drivers");
}
bool CFxResources::displayLegacyFormat() const { return true; }
// Keep the leading dot: callers cut off the first character unconditionally, so without it they
// would lose a letter.
CFxString CFxResources::getLegacyFormatExtension() const { return CFxString(u".vxd"); }
// A bare file name; the test refuses a '/' in it.
CFxString CFxResources::getMainUIFileName() const { return CFxString(u"vexil.xml"); }
CFxString CFxResources::getVSTAHostId() const { return CFxString(u"Vexil"); }
