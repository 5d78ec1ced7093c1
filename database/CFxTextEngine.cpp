/*
 * Turns strings into text runs for a geometry and finds substitute fonts. The drawText that takes
 * a drawable only derives the two directions from the style and calls the other, which checks its
 * input before it touches the geometry. getFallbackFont searches the installed fonts and keeps its
 * answers, and the fonts it has made, in two maps guarded by m_lock.
 */
#include "CFxTextEngine.h"

#include "CFxTextCodes.h"
#include "CFxTextShapes.h"
#include "OdGiConveyorGeometry.h"
#include "OdGiTextStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The characters given: length characters, or up to the terminating zero for -1; false for any
// other negative length or characters missing.
bool textOf(const OdChar* text, OdInt32 length, QString& out)
{
  if (length == -1) {
    if (!text)
      return false;
    OdInt32 n = 0;
    // The bound is tested before the character is read, so a text with no zero is cut at the limit
    // and not read past it.
    while (n < CFxTextEngine::kMaxTerminatedLength && text[n] != 0)
      ++n;
    length = n;
  }
  if (length < 0 || (length > 0 && !text))
    return false;
  out = length ? QString::fromUtf16(text, length) : QString();
  return true;
}

// The font name CFxTextShapes sets a style's text in: the TrueType typeface when the style has
// one, else the font file it names.
QString styleFont(const OdGiTextStyle& style)
{
  const QString typeface = style.ttfDescriptor().typeface().qstr();
  if (!typeface.isEmpty())
    return typeface;
  const QString file = style.ttfDescriptor().fileName().qstr();
  return file.isEmpty() ? style.fileName().qstr() : file;
}

} // namespace

CFxTextEngine* CFxTextEngine::Instance()
{
  static CFxTextEngine engine;
  return &engine;
}

bool CFxTextEngine::drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                             const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw,
                             const OdGiTextStyle* style, const OdGeVector3d* extrusion)
{
  QString string;
  if (!geometry || !style || !textOf(text, length, string) || !finite(position) || !finite(u) || !finite(v))
    return false;
  if (!raw)
    string = CFxTextCodes::Shown(string);
  // Set in the style's font (with the fallback the engine found for it, CFxTextShapes), the
  // lean of the obliquing angle folded into the upward direction: x + lean y along u.
  OdGiTextRun run;
  run.text = CFxTextShapes::Shown(string);
  const QString font = styleFont(*style);
  if (geometry->keepsTextAsText())
    run.font = CFxTextShapes::Instance().FontOf(font, &run.fontToText);
  else
    run.outline = CFxTextShapes::Instance().Outline(run.text, font);
  // With u = (2,0,0), v = (0,3,0) and an angle whose tangent is 0.5, the upward direction becomes
  // (1,3,0). An angle that is not finite counts as no lean.
  const double lean = std::isfinite(style->obliquingAngle()) ? std::tan(style->obliquingAngle()) : 0.0;
  run.origin = position;
  run.u = u;
  run.v = lean != 0.0 ? v + u * lean : v;
  run.extrusion = extrusion;
  geometry->textRunProc(run);
  return true;
}

bool CFxTextEngine::drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* text, OdInt32 length,
                             const OdGiTextStyle* style, OdUInt32 flags)
{
  if (!draw || !style)
    return false;
  const double size = style->textSize();
  // The width factor scales only the direction along the text: size 2.5 and factor 0.8 give u =
  // (2,0,0) and v = (0,2.5,0).
  const double width = size * style->xScale();
  return drawText(&draw->rawGeometry(), position, OdGeVector3d(width, 0.0, 0.0), OdGeVector3d(0.0, size, 0.0), text,
                  length, (flags & kOdGiRawText) != 0, style, nullptr);
}

OdTrueTypeFont* CFxTextEngine::getFallbackFont(OdTrueTypeFont* font, const OdChar* text, OdInt32 length)
{
  QString string;
  if (!font || !textOf(text, length, string))
    return nullptr;
  string = CFxTextShapes::Shown(string);
  // The characters the font lacks, each once and in order.
  QList<char32_t> missing;
  QSet<char32_t> seen;
  // Going through UCS-4 makes a surrogate pair one character, so the font is asked about the real
  // code point and not about its halves.
  for (const char32_t c : string.toUcs4())
    if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Control && !seen.contains(c)) {
      seen.insert(c);
      if (!font->hasCharacter(c))
        missing.append(c);
    }
  if (missing.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return nullptr;

  // The zero character keeps the family apart from the characters after it, so "ab" lacking "c"
  // and "a" lacking "bc" get different keys. The characters stand in order of appearance, so the
  // same set in another order is a separate entry.
  const QString key = font->family().toLower() + QChar(0) + QString::fromUcs4(missing.constData(), missing.size());
  // Held to the end of the method, because the search result and the font made from it go into
  // maps that all callers share.
  std::lock_guard<std::mutex> lock(m_lock);
  auto known = m_fallbacks.constFind(key);
  QString family;
  if (known != m_fallbacks.constEnd()) {
    family = *known;
  } else {
    for (const QString& candidate : QFontDatabase::families()) {
      if (candidate.compare(font->family(), Qt::CaseInsensitive) == 0)
        continue;
      const OdTrueTypeFont probe { OdTtfDescriptor(OdString(candidate), OdString()) };
      if (std::all_of(missing.cbegin(), missing.cend(), [&](char32_t c) { return probe.hasCharacter(c); })) {
        family = candidate;
        break;
      }
    }
    // An empty family is stored as well, so a search that found nothing is not repeated for the
    // same key.
    if (missing.size() <= kMaxRememberedCharacters) {
      if (m_fallbacks.size() >= kMaxRememberedFallbacks)
        m_fallbacks.clear();
      m_fallbacks.insert(key, family);
    }
  }
  if (family.isEmpty())
    return nullptr;
  // A new entry starts as a null pointer and is filled once. The font lives behind a shared_ptr,
  // so its address stays the same when the hash grows.
  std::shared_ptr<OdTrueTypeFont>& kept = m_fonts[family];
  if (!kept)
    kept = std::make_shared<OdTrueTypeFont>(OdTtfDescriptor(OdString(family), OdString()));
  return kept.get();
}
