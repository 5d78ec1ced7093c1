#pragma once
// CFxDbRootExtension: the database-root library's hook into the application, for TrueType
// fonts: the face of a font collection that a descriptor names, and the installed font that a
// descriptor resolves to; and text: drawn through the program's text engine, with the font that
// stands in for characters a font lacks. The render library draws the view's text through the
// installed hook (CFxTextPainting), asks it for the fallback of a text whose font lacks
// characters, and places a collection's face by it (OdDbTextStyleFonts). Without an installed
// hook the library finds no font through it, and sets text itself in the style's font alone.
#include "OdString.h"
#include "OdTypes.h"

class CFxTextEngine;
class OdGeVector3d;
class OdGePoint3d;
class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdGiTextStyle;
class OdTrueTypeFont;
class OdTtfDescriptor;

class CFxDbRootExtension
{
public:
  virtual ~CFxDbRootExtension();
  // The face index inside the collection file at fontPath; 0 when unknown.
  virtual int getTtcFaceIndex(const OdString& fontPath, const OdTtfDescriptor& descriptor);
  // The installed font for the descriptor: out gets its file and typeface names, path its
  // file's full path; false (outputs untouched) when there is none.
  virtual bool resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path);
  // The text's outlines into the geometry: a point (x, y) of text units (cap height 1) goes to
  // position + x u + y v. raw: the characters as they stand, no %% codes read. False when
  // nothing could be drawn.
  virtual bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                        const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw,
                        const OdGiTextStyle* style, const OdGeVector3d* extrusion);
  // The text in the drawable's own coordinates, along its x axis at the style's size
  // (flags: OdGiTextFlags).
  virtual bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* text, OdInt32 length,
                        const OdGiTextStyle* style, OdUInt32 flags);
  virtual CFxTextEngine* textEngine();
  // A font with the characters of the text that font lacks; null when it lacks none, or no
  // installed font has them.
  virtual OdTrueTypeFont* getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length);

protected:
  CFxDbRootExtension();
};

void SetFxDbRootExtension(CFxDbRootExtension* extension);
CFxDbRootExtension* GetFxDbRootExtension();
