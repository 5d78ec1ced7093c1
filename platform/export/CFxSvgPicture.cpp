/*
 * Turns QPainter calls into SVG text appended to a caller's byte array. The device lends its
 * engine to QPainter, which calls begin, then updateState when its state has changed, then the
 * draw methods, and at last end. Positions are mapped to device pixels before they are written. A
 * stroke path stays open in the text until a fill, another stroke style or another clip ends it,
 * so code that writes an element of its own has to call CloseElement first. Rectangles and closed
 * polygons go through drawPath, and a clip is a group wrapped round what is painted under it.
 */
#include "CFxSvgPicture.h"

#include <QBrush>
#include <QGradient>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Coordinates are written to a hundredth of a pixel, and kept within this many pixels of the
// origin (what lies farther shows nowhere on a picture of at most a few thousand pixels).
constexpr double kFarthest = 1e9;

// Fills the buffer backwards, so the number of digits need not be known first. -12.5 becomes -1250
// hundredths: remainder 50 gives .5, quotient 12 the rest. 3.07 keeps its inner zero, and a whole
// number gets no point. The bound allows at most ten digits before the point, well within 32
// characters.
void appendNumber(QByteArray& out, double value)
{
  // Has to come before the clamp, which lets NaN through to llround. Infinities become 0 as well,
  // not the bound.
  if (!std::isfinite(value))
    value = 0.0;
  value = std::clamp(value, -kFarthest, kFarthest);
  long long hundredths = std::llround(value * 100.0);
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* p = end;
  // Taken after rounding, so -0.004, which is zero hundredths, is written as 0 and not as -0.
  const bool negative = hundredths < 0;
  unsigned long long v = static_cast<unsigned long long>(negative ? -hundredths : hundredths);
  unsigned fraction = unsigned(v % 100);
  v /= 100;
  if (fraction) {
    if (fraction % 10 == 0) {
      *--p = char('0' + fraction / 10);
    } else {
      *--p = char('0' + fraction % 10);
      *--p = char('0' + fraction / 10);
    }
    *--p = '.';
  }
  do {
    *--p = char('0' + v % 10);
    v /= 10;
  } while (v);
  if (negative && (hundredths != 0))
    *--p = '-';
  out.append(p, end - p);
}

void appendPoint(QByteArray& out, const QPointF& p)
{
  appendNumber(out, p.x());
  out.append(' ');
  appendNumber(out, p.y());
}

void appendColor(QByteArray& out, const QColor& color)
{
  static const char digits[] = "0123456789abcdef";
  // rgb() leaves the alpha out; appendPaint writes it apart. A red of 200 gives the digits c and
  // 8, as 200 is 12 times 16 and 8.
  const QRgb rgb = color.rgb();
  const int parts[3] = { qRed(rgb), qGreen(rgb), qBlue(rgb) };
  out.append('#');
  for (int part : parts) {
    out.append(digits[part >> 4]);
    out.append(digits[part & 15]);
  }
}

// A paint attribute (fill or stroke) of a colour, with its opacity where it has one.
void appendPaint(QByteArray& out, const char* name, const QColor& color)
{
  out.append(' ').append(name).append("=\"");
  appendColor(out, color);
  out.append('"');
  // A fill or stroke without the attribute is opaque in SVG. Alpha 128 is written as 0.5.
  if (color.alpha() != 255) {
    out.append(' ').append(name).append("-opacity=\"");
    appendNumber(out, color.alphaF());
    out.append('"');
  }
}

// The path's elements as path data.
void appendPathData(QByteArray& out, const QPainterPath& path)
{
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        out.append('M');
        appendPoint(out, e);
        break;
      case QPainterPath::LineToElement:
        out.append('L');
        appendPoint(out, e);
        break;
      case QPainterPath::CurveToElement:
        out.append('C');
        appendPoint(out, e);
        // The curve's two other points follow as data elements.
        for (int k = 1; k <= 2 && i + 1 < path.elementCount(); ++k) {
          // Advancing i here keeps the outer loop from writing these points a second time.
          out.append(' ');
          appendPoint(out, path.elementAt(++i));
        }
        break;
      case QPainterPath::CurveToDataElement:
        out.append(' ');
        appendPoint(out, e);
        break;
    }
  }
}

} // namespace

// Keeps its own copy of the painter's pen, brush, transformation and clip, because the draw calls
// bring nothing but geometry.
class CFxSvgPicture::Engine : public QPaintEngine
{
public:
  // The pointer is dereferenced here, so it must not be null, and the array has to outlive the
  // engine. Claiming all features makes QPainter leave the mapping of coordinates to this class.
  Engine(QByteArray* out, const QSize& size, const QString& title)
      : QPaintEngine(QPaintEngine::AllFeatures), m_out(*out), m_size(size), m_title(title)
  {
  }

  bool begin(QPaintDevice*) override
  {
    m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    m_out.append(QByteArray::number(m_size.width()));
    m_out.append("\" height=\"");
    m_out.append(QByteArray::number(m_size.height()));
    // The viewBox repeats the size, so one SVG unit is one device pixel and mapped coordinates can
    // be written as they are.
    m_out.append("\" viewBox=\"0 0 ");
    m_out.append(QByteArray::number(m_size.width()));
    m_out.append(' ');
    m_out.append(QByteArray::number(m_size.height()));
    m_out.append("\">\n<title>");
    // Escaped, as an ampersand or angle bracket in the title would break the XML.
    m_out.append(m_title.toHtmlEscaped().toUtf8());
    m_out.append("</title>\n");
    return true;
  }

  bool end() override
  {
    // From the inside out: the open path lies within the clip's group, and the group within the
    // svg element.
    CloseElement();
    CloseClip();
    m_out.append("</svg>\n");
    return true;
  }

  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override
  {
    // What is not marked dirty keeps its last value. A new pen or brush writes nothing by itself,
    // so one that is set and not used adds no text.
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) {
      m_pen = state.pen();
      m_strokeStyle.clear();
    }
    if (dirty & DirtyBrush)
      m_brush = state.brush();
    if (dirty & DirtyTransform) {
      m_transform = state.transform();
      m_mapped = !m_transform.isIdentity();
      m_strokeStyle.clear();   // a pen that is not cosmetic grows with the transformation
    }
    if (dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
      // Starting from the stored switch and path lets clipping that is turned off and on again,
      // without a new path, bring the old clip back.
      bool on = (dirty & DirtyClipEnabled) ? state.isClipEnabled() : m_clipOn;
      QPainterPath clip = m_clip;
      if (dirty & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath given;
        if (dirty & DirtyClipPath)
          given = state.clipPath();
        else
          given.addRegion(state.clipRegion());
        // The clip comes in the painter's coordinates. Mapped now, it stays put when the
        // transformation changes later, and can be intersected with clips given under another one.
        given = state.transform().map(given);
        switch (state.clipOperation()) {
          case Qt::NoClip:
            on = false;
            clip = QPainterPath();
            break;
          case Qt::ReplaceClip:
            on = true;
            clip = given;
            break;
          case Qt::IntersectClip:
            // With clipping off, a leftover m_clip must not narrow the new clip. With it on,
            // m_clip holds the result so far: 0 to 100 met by 50 to 150 leaves 50 to 100.
            clip = m_clipOn ? clip.intersected(given) : given;
            on = true;
            break;
        }
      }
      SetClip(on, clip);
    }
  }

  void drawLines(const QLineF* lines, int count) override
  {
    if (m_pen.style() == Qt::NoPen)
      return;
    OpenStroke();
    for (int i = 0; i < count; ++i) {
      const QPointF a = Map(lines[i].p1()), b = Map(lines[i].p2());
      // Coordinates that follow a line's end are read as further lines, so a segment starting at
      // the last end needs just its own end. (0,0)-(10,0) and (10,0)-(10,5) give M0 0L10 0 10 5,
      // also across calls while the path stays open.
      if (!m_continues || a != m_last) {
        m_out.append('M');
        appendPoint(m_out, a);
        m_out.append('L');
      } else {
        m_out.append(' ');
      }
      appendPoint(m_out, b);
      m_last = b;
      m_continues = true;
    }
  }

  void drawPoints(const QPointF* points, int count) override
  {
    if (m_pen.style() == Qt::NoPen)
      return;
    OpenStroke();
    // A dot is a stroke of no length: the pen's cap gives it its size and shape.
    for (int i = 0; i < count; ++i) {
      m_out.append('M');
      appendPoint(m_out, Map(points[i]));
      m_out.append("h0");
    }
    // Bare coordinates after h0 would be read as more horizontal lines, so the next segment has to
    // begin with M.
    m_continues = false;
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
  {
    if (count < 1)
      return;
    if (mode == PolylineMode) {
      if (m_pen.style() == Qt::NoPen)
        return;
      OpenStroke();
      m_out.append('M');
      appendPoint(m_out, Map(points[0]));
      for (int i = 1; i < count; ++i) {
        m_out.append(i == 1 ? 'L' : ' ');
        appendPoint(m_out, Map(points[i]));
      }
      // Lets drawLines go on from the last point; a single point has left no segment to continue.
      m_last = Map(points[count - 1]);
      m_continues = count > 1;
      return;
    }
    QPainterPath path;
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
      path.lineTo(points[i]);
    path.closeSubpath();
    // The points are still in the painter's coordinates: drawPath maps them, and mapping them here
    // would apply the transformation twice.
    drawPath(path);
  }

  void drawRects(const QRectF* rects, int count) override
  {
    for (int i = 0; i < count; ++i) {
      const QRectF& r = rects[i];
      // Handed on as corners, since a rotated rectangle can't be given by position, width and
      // height.
      const QPointF corners[4] = { r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() };
      drawPolygon(corners, 4, OddEvenMode);
    }
  }

  void drawPath(const QPainterPath& path) override
  {
    if (path.isEmpty())
      return;
    const QPainterPath mapped = m_mapped ? m_transform.map(path) : path;
    const bool filled = m_brush.style() != Qt::NoBrush;
    // Without a fill the path can share an element with other strokes of the pen; a filled one
    // needs its own fill and fill rule.
    if (!filled) {
      if (m_pen.style() == Qt::NoPen)
        return;
      OpenStroke();
      appendPathData(m_out, mapped);
      // The data may have ended in a curve, after which bare coordinates would count as another
      // curve.
      m_continues = false;
      return;
    }
    // Comes before FillOf, which may write a gradient element; that must not land inside an open
    // path's data.
    CloseElement();
    const QByteArray fill = FillOf(m_brush);
    m_out.append("<path");
    m_out.append(fill);
    m_out.append(mapped.fillRule() == Qt::OddEvenFill ? " fill-rule=\"evenodd\"" : " fill-rule=\"nonzero\"");
    if (m_pen.style() == Qt::NoPen)
      m_out.append(" stroke=\"none\"");
    else
      m_out.append(StrokeOf(false));
    m_out.append(" d=\"");
    appendPathData(m_out, mapped);
    m_out.append("\"/>\n");
  }

  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
  QPointF Map(const QPointF& p) const { return m_mapped ? m_transform.map(p) : p; }

  // The stroke attributes of the pen; with the fill left out when the stroke is all there is.
  QByteArray StrokeOf(bool alone) const
  {
    QByteArray s;
    if (alone)
      s.append(" fill=\"none\"");
    appendPaint(s, "stroke", m_pen.color());
    double width = m_pen.widthF();
    // The root of the determinant is the mean scale of the two axes: at 2 by 8 the determinant is
    // 16, so a width of 0.5 becomes 2.
    if (!m_pen.isCosmetic() && width > 0)
      width *= std::sqrt(std::fabs(m_transform.determinant()));
    if (!(width > 0))
      width = 1.0;
    s.append(" stroke-width=\"");
    appendNumber(s, width);
    s.append('"');
    switch (m_pen.capStyle()) {
      case Qt::FlatCap:
        s.append(" stroke-linecap=\"butt\"");
        break;
      case Qt::RoundCap:
        s.append(" stroke-linecap=\"round\"");
        break;
      default:
        s.append(" stroke-linecap=\"square\"");
        break;
    }
    switch (m_pen.joinStyle()) {
      case Qt::RoundJoin:
        s.append(" stroke-linejoin=\"round\"");
        break;
      case Qt::BevelJoin:
        s.append(" stroke-linejoin=\"bevel\"");
        break;
      default:
        s.append(" stroke-linejoin=\"miter\"");
        break;
    }
    if (m_pen.style() != Qt::SolidLine && m_pen.style() != Qt::NoPen) {
      // Qt gives dashes in pen widths, SVG in user units: at width 2 a pattern of 4 2 is written
      // as 8 4.
      const QList<qreal> pattern = m_pen.dashPattern();
      if (!pattern.isEmpty()) {
        s.append(" stroke-dasharray=\"");
        for (int i = 0; i < pattern.size(); ++i) {
          if (i)
            s.append(' ');
          appendNumber(s, pattern[i] * width);
        }
        s.append('"');
      }
    }
    return s;
  }

  // The fill attribute of a brush; a gradient is written first, for the fill to name.
  QByteArray FillOf(const QBrush& brush)
  {
    QByteArray f;
    const QGradient* gradient = brush.gradient();
    // Other gradients, and brushes without one, become the brush's plain colour.
    if (!gradient || (gradient->type() != QGradient::LinearGradient && gradient->type() != QGradient::RadialGradient)) {
      appendPaint(f, "fill", brush.color());
      return f;
    }
    const QByteArray id = "g" + QByteArray::number(++m_gradients);
    // The brush's own transformation applies first, then the painter's, which takes the gradient
    // to the same pixels as the path data.
    const QTransform t = brush.transform() * m_transform;
    if (gradient->type() == QGradient::LinearGradient) {
      const auto* linear = static_cast<const QLinearGradient*>(gradient);
      m_out.append("<linearGradient id=\"").append(id).append("\" gradientUnits=\"userSpaceOnUse\" x1=\"");
      const QPointF a = t.map(linear->start()), b = t.map(linear->finalStop());
      appendNumber(m_out, a.x());
      m_out.append("\" y1=\"");
      appendNumber(m_out, a.y());
      m_out.append("\" x2=\"");
      appendNumber(m_out, b.x());
      m_out.append("\" y2=\"");
      appendNumber(m_out, b.y());
      m_out.append("\">");
    } else {
      const auto* radial = static_cast<const QRadialGradient*>(gradient);
      const QPointF c = t.map(radial->center()), focal = t.map(radial->focalPoint());
      m_out.append("<radialGradient id=\"").append(id).append("\" gradientUnits=\"userSpaceOnUse\" cx=\"");
      appendNumber(m_out, c.x());
      m_out.append("\" cy=\"");
      appendNumber(m_out, c.y());
      m_out.append("\" r=\"");
      // The circle has one radius, so uneven scaling keeps the area: 1 by 4 has determinant 4, and
      // a radius of 10 becomes 20.
      appendNumber(m_out, radial->radius() * std::sqrt(std::fabs(t.determinant())));
      m_out.append("\" fx=\"");
      appendNumber(m_out, focal.x());
      m_out.append("\" fy=\"");
      appendNumber(m_out, focal.y());
      m_out.append("\">");
    }
    for (const QGradientStop& stop : gradient->stops()) {
      m_out.append("<stop offset=\"");
      appendNumber(m_out, stop.first);
      m_out.append('"');
      appendPaint(m_out, "stop-color", stop.second);
      m_out.append("/>");
    }
    m_out.append(gradient->type() == QGradient::LinearGradient ? "</linearGradient>\n" : "</radialGradient>\n");
    f.append(" fill=\"url(#").append(id).append(")\"");
    return f;
  }

  // Strokes go on in the open path when it has the pen's style; else a path is opened for them.
  void OpenStroke()
  {
    if (m_strokeStyle.isEmpty())
      m_strokeStyle = StrokeOf(true);
    // Comparing the text and not the pen keeps the path open when a pen is changed and changed
    // back, or the drawing is merely shifted.
    if (m_open && m_openStyle == m_strokeStyle)
      return;
    CloseElement();
    m_out.append("<path");
    m_out.append(m_strokeStyle);
    m_out.append(" d=\"");
    m_openStyle = m_strokeStyle;
    m_open = true;
    m_continues = false;
  }

  void CloseElement()
  {
    if (!m_open)
      return;
    m_out.append("\"/>\n");
    m_open = false;
    m_continues = false;
  }

  void CloseClip()
  {
    if (m_clipGroup) {
      m_out.append("</g>\n");
      m_clipGroup = false;
    }
  }

  void SetClip(bool on, const QPainterPath& clip)
  {
    // With clipping off the path makes no difference; an unchanged clip leaves its group and the
    // open stroke as they are.
    if (on == m_clipOn && (!on || clip == m_clip))
      return;
    CloseElement();
    // Groups replace each other and don't nest, because the new clip already contains the earlier
    // intersections.
    CloseClip();
    m_clipOn = on;
    m_clip = clip;
    if (!on)
      return;
    const QByteArray id = "c" + QByteArray::number(++m_clips);
    m_out.append("<clipPath id=\"").append(id).append("\"><path");
    m_out.append(clip.fillRule() == Qt::OddEvenFill ? " clip-rule=\"evenodd\"" : " clip-rule=\"nonzero\"");
    m_out.append(" d=\"");
    appendPathData(m_out, clip);
    m_out.append("\"/></clipPath>\n<g clip-path=\"url(#").append(id).append(")\">\n");
    m_clipGroup = true;
  }

  QByteArray& m_out;
  QSize m_size;
  QString m_title;
  QPen m_pen;
  QBrush m_brush;
  QTransform m_transform;
  bool m_mapped = false;
  // In device pixels, and kept while clipping is off.
  QPainterPath m_clip;
  bool m_clipOn = false;
  bool m_clipGroup = false;
  int m_clips = 0;
  int m_gradients = 0;
  QByteArray m_strokeStyle;   // the pen's stroke attributes; empty when the pen has changed
  QByteArray m_openStyle;     // those of the open path
  bool m_open = false;        // a path's data is being written
  bool m_continues = false;   // the last thing in it was a segment ending at m_last
  // In device pixels, so it can be compared after the transformation has changed.
  QPointF m_last;
};

CFxSvgPicture::CFxSvgPicture(QByteArray* out, const QSize& size, const QString& title)
    : m_engine(std::make_unique<Engine>(out, size, title)), m_size(size)
{
}

// Defined here, where Engine is complete, as unique_ptr needs the full type to delete it.
CFxSvgPicture::~CFxSvgPicture() = default;

QPaintEngine* CFxSvgPicture::paintEngine() const
{
  return m_engine.get();
}

int CFxSvgPicture::metric(PaintDeviceMetric metric) const
{
  switch (metric) {
    case PdmWidth:
      return m_size.width();
    case PdmHeight:
      return m_size.height();
    case PdmWidthMM:
      // In step with the 96 pixels per inch below: 1600 pixels are 423 mm.
      return qRound(m_size.width() * 25.4 / 96.0);
    case PdmHeightMM:
      return qRound(m_size.height() * 25.4 / 96.0);
    case PdmNumColors:
      return std::numeric_limits<int>::max();
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      // CSS pixels: other programs show the picture at its size in pixels.
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}
