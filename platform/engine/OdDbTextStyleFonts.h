#pragma once
// OdDbTextStyleFonts: where the fonts of a drawing's text styles come from. The font map
// (FONTMAP, the host's getFontMapFileName) may rename a style's font first; then the host
// services place it: a TrueType font by its descriptor (ttfFileNameByDescriptor), a shape font,
// shape file or big font by getPreferableFont, which substitutes FONTALT, SHAPEALT or BIGFONTALT
// for one that cannot be found, or asks the user. Fonts are placed on the application's thread
// only (the host may show a dialog), when a drawing has been read and before a view is laid
// out; the answer is kept on the style until its font names change.
#include "OdString.h"

#include <QHash>
#include <QString>

class OdDbDatabase;
class OdDbHostAppServices;
class OdDbTextStyleTableRecord;
class OdTtfDescriptor;

namespace OdDbTextStyleFonts {

// Host services that implement this beside their font queries hear where the queries of one
// drawing's styles begin and end (a placement may begin inside another when the host shows a
// dialog).
class PlacementListener
{
public:
  virtual ~PlacementListener();
  virtual void fontPlacementStarted(OdDbDatabase* db) = 0;
  virtual void fontPlacementEnded(OdDbDatabase* db) = 0;
};

// Places the fonts of every style of the drawing that are not placed yet; nothing without
// host services or off the application's thread.
void place(OdDbDatabase* db);
// Places one style's fonts with the host's answers.
void place(OdDbTextStyleTableRecord* style, OdDbHostAppServices* host);
// The font a style's text is drawn in: the placed font (a TrueType font's file, a shape font's
// name or its substitute), else the style's own font name.
OdString drawnFont(const OdDbTextStyleTableRecord* style);
// The style's big font as placed, else its own big font name.
OdString drawnBigFont(const OdDbTextStyleTableRecord* style);
// The face of the placed font when it is a collection (".ttc") file: the face the
// database-root hook gives for the style's descriptor (getTtcFaceIndex); else 0.
int drawnFace(const OdDbTextStyleTableRecord* style);
// The style's TrueType descriptor: its font file, and the typeface and the bold and italic
// flags its "ACAD" extended data gives (a 1000 string, a 1071 number: bit 24 italic, bit 25
// bold), as drawings keep them beside the font file.
OdTtfDescriptor descriptorOf(const OdDbTextStyleTableRecord* style);

// A font map file's renamings, by the upper-cased name they replace: one "name;replacement" a
// line. At most kMaxFontMapBytes are read; lines without a ";" are passed over.
constexpr qint64 kMaxFontMapBytes = 1 << 20;
QHash<QString, QString> readFontMap(const QString& path);
// The name the map gives the font: by its whole name, or by its name without the extension.
QString mapped(const QHash<QString, QString>& map, const QString& font);

} // namespace OdDbTextStyleFonts
