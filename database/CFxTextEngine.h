#pragma once
// CFxTextEngine: the program's text engine, which the drawing engine's database-root hook
// hands text to: a string set as the view sets it (CFxTextShapes: the style's font, else the
// program's drawing font), sent to the engine's geometry as one run of text (its outline, or its
// characters in the font for a geometry that keeps text), which the view paints with Qt and
// other geometries take as closed polylines; and the installed font that stands in for the
// characters a font lacks.
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdTypes.h"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdGiTextStyle;
class OdTrueTypeFont;

class CFxTextEngine
{
public:
  // A text given with length -1 runs to its terminating zero, read up to this many characters.
  static const OdInt32 kMaxTerminatedLength = 1 << 20;
  // The fallback answers remembered (one per font and set of missing characters); past this
  // many they are forgotten and found again.
  static const int kMaxRememberedFallbacks = 1024;
  // An answer for more missing characters than this is found again each time, not remembered.
  static const int kMaxRememberedCharacters = 64;

  static CFxTextEngine* Instance();

  // The text into the geometry as one run (OdGiTextRun): a point (x, y) of text units (cap height 1,
  // baseline at y 0) goes to position + x u + y v, leaning by the style's obliquing angle.
  // raw: the characters as they stand; else the %% codes are read. False, with nothing drawn,
  // without a geometry or a style, for a negative length other than -1, or for a text whose
  // position or directions are not finite.
  bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion);
  // The same in the drawable's own coordinates along its x axis: u is the style's size times
  // its width factor along x, v its size along y. flags: OdGiTextFlags.
  bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* text, OdInt32 length,
                const OdGiTextStyle* style, OdUInt32 flags);
  // An installed font that has every character of the text that the font lacks (white space
  // and control characters aside); null when the font lacks none of them, or no installed font
  // has them all. The font returned is the engine's and lives as long as the process.
  OdTrueTypeFont* getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length);

private:
  std::mutex m_lock;
  QHash<QString, std::shared_ptr<OdTrueTypeFont>> m_fonts;   // by family, for the process
  QHash<QString, QString> m_fallbacks;   // family + missing characters -> family ("" for none)
};
