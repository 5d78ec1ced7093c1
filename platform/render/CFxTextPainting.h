#pragma once
// CFxTextPainting: the render library's side of the engine's text hooks. A text of the view is
// drawn through the database-root hook (GetFxDbRootExtension): its drawText sets the text and
// hands it, as one run, to a geometry that paints it with the view's painter (the outline filled,
// or the characters set in their font where the output keeps text). Without an installed hook
// the library sets the text itself, in the style's font alone.
//
// When a style's font lacks characters of a text, the hook's getFallbackFont names the font that
// stands in for them; the text is then laid out and drawn in the style's font followed by that
// one (CFxTextShapes::WithFallback). What a font holds is looked up once per font (Latin-1 from a
// table made at its first text), not asked again for every text.
#include <QRgb>
#include <QString>

class QPainter;
class QTransform;

namespace CFxTextPainting {

// The font name a text of the style's font is laid out and drawn in: the style's font, or the
// style's font with the fallback the hook names when the font lacks characters of the text.
// Safe on any thread.
QString FontFor(const QString& styleFont, const QString& text);

// Paints the text (characters as they are shown, no %% codes), set in the font name given, in
// the colour given; textToDevice maps text units (capital height 1, baseline at y 0, y up) to
// the painter's device. asText: the characters set in their font rather than filled outlines.
void Paint(QPainter& painter, QRgb color, bool asText, const QString& text, const QString& font,
           const QTransform& textToDevice);

} // namespace CFxTextPainting
