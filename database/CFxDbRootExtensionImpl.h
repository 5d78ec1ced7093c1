#pragma once
// CFxDbRootExtensionImpl: the program's database-root hook: TrueType font lookups in the
// program's table of installed styles (CFxTTFDatabase); text drawn, and fallback fonts found,
// by the program's text engine (CFxTextEngine).
#include "CFxDbRootExtension.h"

class CFxDbRootExtensionImpl : public CFxDbRootExtension
{
public:
  // The face index when fontPath names a collection (".ttc", any case) that holds the
  // descriptor's face; else 0.
  int getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor) override;
  // The installed style for the descriptor; a descriptor with only a ".ttf" or ".ttc" file
  // name (or one without an extension) is tried again with the typeface named after the file.
  bool resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) override;
  bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion) override;
  bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* text, OdInt32 length,
                const OdGiTextStyle* style, OdUInt32 flags) override;
  CFxTextEngine* textEngine() override;
  OdTrueTypeFont* getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length) override;
};
