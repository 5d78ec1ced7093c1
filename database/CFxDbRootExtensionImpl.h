#pragma once
// CFxDbRootExtensionImpl: the program's database-root hook: TrueType font lookups in the
// program's table of installed styles (CFxTTFDatabase).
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
};
