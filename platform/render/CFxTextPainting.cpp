#include "CFxTextPainting.h"

#include "CFxDbRootExtension.h"
#include "CFxTextShapes.h"
#include "OdGiConveyorGeometry.h"
#include "OdGiTextStyle.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <bitset>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The view's painter as the engine's geometry: text runs painted as the view always painted
// text; lines and areas (a text engine that hands outlines as loops) in the text's colour.
class PainterGeometry : public OdGiConveyorGeometry
{
public:
  PainterGeometry(QPainter& painter, QRgb color, bool asText) : m_painter(painter), m_color(color), m_asText(asText) {}

  void polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*, OdGsMarker) override
  {
    if (count < 2 || !points)
      return;
    // The view's pen stays as the view set it.
    const QPen pen = m_painter.pen();
    m_painter.setPen(QColor::fromRgb(m_color));
    m_painter.drawPolyline(polygon(count, points));
    m_painter.setPen(pen);
  }
  void polygonProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
  {
    if (count < 3 || !points)
      return;
    QPainterPath path;
    path.addPolygon(polygon(count, points));
    m_painter.fillPath(path, QColor::fromRgb(m_color));
  }
  bool keepsTextAsText() const override { return m_asText; }
  void textRunProc(const OdGiTextRun& run) override
  {
    const QTransform toDevice(run.u.x, run.u.y, run.v.x, run.v.y, run.origin.x, run.origin.y);
    const QTransform saved = m_painter.transform();
    if (m_asText) {
      m_painter.setTransform(run.fontToText * toDevice, true);
      m_painter.setFont(run.font);
      m_painter.setPen(QColor::fromRgb(m_color));
      m_painter.drawText(QPointF(0, 0), run.text);
    } else {
      m_painter.setTransform(toDevice, true);
      m_painter.fillPath(run.outline, QColor::fromRgb(m_color));
    }
    m_painter.setTransform(saved);
  }

private:
  static QPolygonF polygon(OdInt32 count, const OdGePoint3d* points)
  {
    QPolygonF out;
    out.reserve(count);
    for (OdInt32 i = 0; i < count; ++i)
      out.append(QPointF(points[i].x, points[i].y));
    return out;
  }

  QPainter& m_painter;
  QRgb m_color;
  bool m_asText;
};

// The engine's font of a style's font name, and which Latin-1 characters it holds.
struct KnownFont
{
  std::unique_ptr<OdTrueTypeFont> font;
  std::bitset<256> latin;
};

class KnownFonts
{
public:
  static const int kMaxFonts = 4096;

  // The font of the name, made at its first question. Fonts are kept for the process (a text
  // on another thread may hold one): past kMaxFonts names, a new name is answered with the font
  // of the first name asked.
  const KnownFont& Of(const QString& styleFont)
  {
    thread_local const KnownFonts* lastOwner = nullptr;
    thread_local QString lastName;
    thread_local const KnownFont* last = nullptr;
    if (lastOwner == this && last && styleFont.size() == lastName.size()
        && (styleFont.constData() == lastName.constData() || styleFont == lastName))
      return *last;
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_fonts.constFind(styleFont);
    const KnownFont* known = nullptr;
    if (it != m_fonts.constEnd()) {
      known = it.value();
    } else if (m_fonts.size() >= kMaxFonts) {
      known = m_kept.front().get();
    } else {
      auto made = std::make_unique<KnownFont>();
      made->font = std::make_unique<OdTrueTypeFont>(
        OdTtfDescriptor(OdString(CFxTextShapes::Instance().FamilyOf(styleFont)), OdString()));
      for (char32_t c = 0x20; c < 0x100; ++c)
        made->latin[c] = made->font->hasCharacter(c);
      known = made.get();
      m_kept.push_back(std::move(made));
      m_fonts.insert(styleFont, known);
    }
    lastOwner = this;
    lastName = styleFont;
    last = known;
    return *known;
  }

private:
  std::mutex m_lock;
  QHash<QString, const KnownFont*> m_fonts;
  std::vector<std::unique_ptr<KnownFont>> m_kept;
};

KnownFonts& knownFonts()
{
  static KnownFonts fonts;
  return fonts;
}

// Whether the font lacks a character of the text (white space and control characters aside).
bool lacksCharacters(const KnownFont& known, const QString& text)
{
  const QChar* c = text.constData();
  const QChar* const end = c + text.size();
  for (; c != end; ++c) {
    const char16_t u = c->unicode();
    if (u < 0x100) {
      if (u > 0x20 && (u < 0x7F || u > 0xA0) && !known.latin[u])
        return true;
      continue;
    }
    char32_t code = u;
    if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
      code = QChar::surrogateToUcs4(*c, *(c + 1));
      ++c;
    }
    if (!QChar::isSpace(code) && QChar::category(code) != QChar::Other_Control && !known.font->hasCharacter(code))
      return true;
  }
  return false;
}

} // namespace

namespace CFxTextPainting {

QString FontFor(const QString& styleFont, const QString& text)
{
  CFxDbRootExtension* hook = GetFxDbRootExtension();
  if (!hook || text.isEmpty())
    return styleFont;
  const QString shown = CFxTextShapes::Shown(text);
  const KnownFont& known = knownFonts().Of(styleFont);
  if (!lacksCharacters(known, shown))
    return styleFont;
  const OdTrueTypeFont* fallback =
    hook->getFallbackFont(known.font.get(), reinterpret_cast<const OdChar*>(shown.utf16()), OdInt32(shown.size()));
  return fallback ? CFxTextShapes::WithFallback(styleFont, fallback->family()) : styleFont;
}

void Paint(QPainter& painter, QRgb color, bool asText, const QString& text, const QString& font,
           const QTransform& textToDevice)
{
  PainterGeometry geometry(painter, color, asText);
  const OdGePoint3d origin(textToDevice.dx(), textToDevice.dy(), 0.0);
  const OdGeVector3d u(textToDevice.m11(), textToDevice.m12(), 0.0), v(textToDevice.m21(), textToDevice.m22(), 0.0);
  if (CFxDbRootExtension* hook = GetFxDbRootExtension()) {
    OdGiTextStyle style;
    style.setFileName(OdString(font));
    hook->drawText(&geometry, origin, u, v, reinterpret_cast<const OdChar*>(text.utf16()), OdInt32(text.size()), true,
                   &style, nullptr);
    return;
  }
  // No hook: the library sets the text itself.
  OdGiTextRun run;
  run.text = CFxTextShapes::Shown(text);
  if (asText)
    run.font = CFxTextShapes::Instance().FontOf(font, &run.fontToText);
  else
    run.outline = CFxTextShapes::Instance().Outline(run.text, font);
  run.origin = origin;
  run.u = u;
  run.v = v;
  geometry.textRunProc(run);
}

} // namespace CFxTextPainting
