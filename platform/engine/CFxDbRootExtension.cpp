/*
 * Gives the font and text hook its inherited answers and stores the one installed hook. The
 * defaults find no font, draw nothing and offer no text engine, so a caller must handle false and
 * null.
 */
#include "CFxDbRootExtension.h"

#include "OdDbHostAppServices.h"

namespace {
CFxDbRootExtension* g_extension = nullptr;
}

CFxDbRootExtension::CFxDbRootExtension() = default;
CFxDbRootExtension::~CFxDbRootExtension() = default;

// Zero is also the index of a collection's first face, so the result alone cannot tell unknown
// from first.
int CFxDbRootExtension::getTtcFaceIndex(const OdString&, const OdTtfDescriptor&) { return 0; }
bool CFxDbRootExtension::resolveTtfDescriptor(const OdTtfDescriptor&, OdTtfDescriptor&, OdString&) { return false; }
bool CFxDbRootExtension::drawText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                                  const OdChar*, OdInt32, bool, const OdGiTextStyle*, const OdGeVector3d*)
{
  return false;
}
bool CFxDbRootExtension::drawText(OdGiCommonDraw*, const OdGePoint3d&, const OdChar*, OdInt32, const OdGiTextStyle*,
                                  OdUInt32)
{
  return false;
}
CFxTextEngine* CFxDbRootExtension::textEngine() { return nullptr; }
OdTrueTypeFont* CFxDbRootExtension::getFallbackFont(OdTrueTypeFont*, const OdChar*, OdInt32) { return nullptr; }

void SetFxDbRootExtension(CFxDbRootExtension* extension) { g_extension = extension; }
CFxDbRootExtension* GetFxDbRootExtension() { return g_extension; }
