#include "CFxScenePainter.h"
#include "CFxUnderlayPages.h"
#include "CFxAffineInverse.h"
#include "CFxGsModel.h"

#include "CFxTextPainting.h"
#include "CFxTextShapes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const std::size_t kBatch = 4096;
// Text lower than this many pixels is drawn as a bar.
const double kGreekPixels = 4.0;
// The most runs looked at for the pen of an entity drawn as a dot (a reference's pens are its
// block's: nested references are looked into).
const int kDotPenRuns = 64;
// The largest flattening of one arc.
const int kMaxArcSegments = 720;
// The most points of one filled area's boundary that a paint goes through.
const std::uint32_t kMaxFillPoints = 100000;
// Segments reaching farther than this many pixels from the device's origin are cut to the
// painted area before they are drawn: the paint engines keep coordinates in fixed point or in
// single precision, which moves far ends and turns the segment's slope.
const double kFarPixels = 1e5;

// Whether two boxes meet (boxes of no width or height included, unlike QRectF::intersects).
bool meets(const QRectF& a, const QRectF& b)
{
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool far(const QPointF& p)
{
  return std::fabs(p.x()) > kFarPixels || std::fabs(p.y()) > kFarPixels;
}

// The part of the line base + t * dir (t in [t0, t1]) inside the box; false when none.
bool clipLine(const QPointF& base, const QPointF& dir, double t0, double t1, const QRectF& box, QPointF& a, QPointF& b)
{
  const double p[4] = { -dir.x(), dir.x(), -dir.y(), dir.y() };
  const double q[4] = { base.x() - box.left(), box.right() - base.x(), base.y() - box.top(), box.bottom() - base.y() };
  for (int i = 0; i < 4; ++i)
  {
    if (std::fabs(p[i]) < 1e-300)
    {
      if (q[i] < 0)
        return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1)
      return false;
  }
  a = base + dir * t0;
  b = base + dir * t1;
  return true;
}
} // namespace

CFxScenePainter::CFxScenePainter(QPainter& painter, const CFxLayerTable& layers, const Options& options)
    : m_painter(painter), m_layers(layers), m_options(options)
{
  m_lines.reserve(kBatch);
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setBrush(Qt::NoBrush);
}

CFxScenePainter::~CFxScenePainter() { Flush(); }

void CFxScenePainter::Flush()
{
  if (m_lines.empty() && m_dots.empty())
    return;
  if (!m_lines.empty())
  {
    m_painter.drawLines(m_lines.data(), int(m_lines.size()));
    m_stats.lines += m_lines.size();
    if (m_recordLines)
      m_recordLines->insert(m_recordLines->end(), m_lines.begin(), m_lines.end());
    m_lines.clear();
  }
  if (!m_dots.empty())
  {
    m_painter.drawPoints(m_dots.data(), int(m_dots.size()));
    m_stats.dots += m_dots.size();
    if (m_recordDots)
      m_recordDots->insert(m_recordDots->end(), m_dots.begin(), m_dots.end());
    m_dots.clear();
  }
}

bool CFxScenePainter::SetPen(const CFxEntityGraphics::Run& run)
{
  if ((run.flags & CFxEntityGraphics::kUnderlayFrame) && !m_options.underlayFrames)
    return false;
  const CFxLayerTable::Layer& layer = m_layers.At(run.layer);
  if (layer.off || layer.frozen)
    return false;
  if (m_hidden && std::find(m_hidden->begin(), m_hidden->end(), run.layer) != m_hidden->end())
    return false;
  QRgb rgb = (run.flags & CFxEntityGraphics::kColorByLayer) ? layer.rgb : run.rgb;
  rgb |= 0xFF000000u;
  // The colour of the background shows in the contrasting one (white on paper is black).
  if ((rgb & 0xFFFFFF) == (m_options.background.rgb() & 0xFFFFFF))
    rgb = (~rgb & 0xFFFFFF) | 0xFF000000u;
  // Faded: half way to the background.
  if (m_fade)
  {
    const QRgb b = m_options.background.rgb();
    rgb = qRgb((qRed(rgb) + qRed(b)) / 2, (qGreen(rgb) + qGreen(b)) / 2, (qBlue(rgb) + qBlue(b)) / 2);
  }
  int width = 0;
  if (m_options.lineWeights)
  {
    int lw = (run.flags & CFxEntityGraphics::kLineWeightByLayer) ? layer.lineWeight : run.lineWeight;
    if (lw < 0)
      lw = m_options.defaultLineWeight;
    // Hundredths of a millimetre: at 96 pixels per inch in model space (scaled for the display),
    // on a sheet as wide as the paper is shown; thinner than 1.5 pixels draws as one.
    const double perMillimetre =
        m_options.paperPixels > 0 ? m_options.paperPixels : 96.0 / 25.4 * m_options.lineWeightScale;
    const double px = std::min(lw / 100.0 * perMillimetre, 256.0);
    width = px < 1.5 ? 0 : int(std::lround(px));
  }
  if (rgb != m_color || width != m_width || m_highlight != m_dashed)
  {
    Flush();
    QPen pen{ QColor::fromRgb(rgb) };
    pen.setWidth(width);
    pen.setCosmetic(true);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
    if (m_highlight)
      pen.setStyle(Qt::DashLine);
    m_painter.setPen(pen);
    m_color = rgb;
    m_width = width;
    m_dashed = m_highlight;
  }
  return true;
}

void CFxScenePainter::Line(const QPointF& a, const QPointF& b)
{
  if (far(a) || far(b))
  {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
      return;
    // From the end nearer the origin, so that the part that shows keeps that end's precision;
    // halved where the difference of the ends would overflow.
    const bool fromA = std::fabs(a.x()) + std::fabs(a.y()) <= std::fabs(b.x()) + std::fabs(b.y());
    const QPointF& base = fromA ? a : b;
    const QPointF& end = fromA ? b : a;
    QPointF dir = end - base;
    double t1 = 1.0;
    if (!std::isfinite(dir.x()) || !std::isfinite(dir.y()))
    {
      dir = end * 0.5 - base * 0.5;
      t1 = 2.0;
    }
    // Past the area's edges by more than the pen's width, so that no cut end shows.
    const double margin = std::max(m_width, 1) + 2.0;
    QPointF from, to;
    if (!clipLine(base, dir, 0.0, t1, m_area.adjusted(-margin, -margin, margin, margin), from, to))
      return;
    m_lines.emplace_back(from, to);
  }
  else
    m_lines.emplace_back(a, b);
  if (m_lines.size() >= kBatch)
    Flush();
}

void CFxScenePainter::Segment(const QPointF& w0, const QPointF& w1, const QPointF& a, const QPointF& b)
{
  if (!far(a) || !far(b))
  {
    Line(a, b);
    return;
  }
  // Both ends far outside: their device points have lost the few pixels that say where the
  // segment crosses the area. It is cut from the point of its line nearest the area's middle,
  // found in world coordinates from whichever of its ends and its middle lies nearest (the
  // halves are measured, so that no difference overflows).
  const QPointF half = w1 * 0.5 - w0 * 0.5;
  const double halfLength = std::hypot(half.x(), half.y());
  if (!std::isfinite(halfLength) || !(halfLength > 0.0))
    return;
  const QTransform& toDevice = *m_toDevice;
  const QPointF centre = CFxAffineInverse(toDevice).map(m_area.center());
  const QPointF mid = w0 * 0.5 + w1 * 0.5;
  const QPointF* bases[3] = { &w0, &mid, &w1 };
  const double at[3] = { -halfLength, 0.0, halfLength };   // where each lies along u from the middle
  int nearest = 1;
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i)
  {
    const QPointF d = centre - *bases[i];
    const double distance = std::fabs(d.x()) + std::fabs(d.y());
    if (distance < best)
    {
      best = distance;
      nearest = i;
    }
  }
  const QPointF u = half / halfLength;
  const double s = QPointF::dotProduct(centre - *bases[nearest], u);
  const QPointF foot = *bases[nearest] + u * s;
  // The ends along u from the foot.
  const double from = -halfLength - at[nearest] - s, to = halfLength - at[nearest] - s;
  const QPointF base = toDevice.map(foot);
  const QPointF dir(toDevice.m11() * u.x() + toDevice.m21() * u.y(), toDevice.m12() * u.x() + toDevice.m22() * u.y());
  const double margin = std::max(m_width, 1) + 2.0;
  QPointF p, q;
  if (std::isfinite(base.x()) && std::isfinite(base.y()) && std::isfinite(s)
      && clipLine(base, dir, from, to, m_area.adjusted(-margin, -margin, margin, margin), p, q))
  {
    m_lines.emplace_back(p, q);
    if (m_lines.size() >= kBatch)
      Flush();
  }
}

bool CFxScenePainter::CutToArea(std::vector<QPointF>& outline)
{
  bool reaches = false;
  for (const QPointF& p : outline)
  {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
    {
      outline.clear();
      return false;
    }
    reaches = reaches || far(p);
  }
  if (!reaches)
    return !outline.empty();
  // The outline cut by each side of the box in turn (Sutherland and Hodgman): the part inside
  // is the area the outline covers there, the box's sides closing it where it ran outside.
  const QRectF box = m_area.adjusted(-2.0, -2.0, 2.0, 2.0);
  const auto cutBy = [this, &outline](auto inside, auto crossing) {
    m_cut.clear();
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i)
    {
      const QPointF& a = outline[(i + n - 1) % n];
      const QPointF& b = outline[i];
      const bool ai = inside(a), bi = inside(b);
      if (ai != bi)
        m_cut.push_back(crossing(a, b));
      if (bi)
        m_cut.push_back(b);
    }
    outline.swap(m_cut);
  };
  const auto alongX = [](const QPointF& a, const QPointF& b, double x) {
    const double f = (x - a.x()) / (b.x() - a.x());
    return QPointF(x, a.y() + (b.y() - a.y()) * f);
  };
  const auto alongY = [](const QPointF& a, const QPointF& b, double y) {
    const double f = (y - a.y()) / (b.y() - a.y());
    return QPointF(a.x() + (b.x() - a.x()) * f, y);
  };
  const double l = box.left(), r = box.right(), tp = box.top(), bt = box.bottom();
  cutBy([l](const QPointF& p) { return p.x() >= l; }, [&](const QPointF& a, const QPointF& b) { return alongX(a, b, l); });
  cutBy([r](const QPointF& p) { return p.x() <= r; }, [&](const QPointF& a, const QPointF& b) { return alongX(a, b, r); });
  cutBy([tp](const QPointF& p) { return p.y() >= tp; }, [&](const QPointF& a, const QPointF& b) { return alongY(a, b, tp); });
  cutBy([bt](const QPointF& p) { return p.y() <= bt; }, [&](const QPointF& a, const QPointF& b) { return alongY(a, b, bt); });
  return outline.size() >= 3;
}

void CFxScenePainter::FillLoops(const QPointF* pts, std::uint32_t count, const QTransform& t, const QBrush& brush)
{
  Flush();
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  // Each loop's device points, cut to the area when they reach far outside it, then added.
  std::vector<QPointF>& loop = m_scratch;
  loop.clear();
  const auto addLoop = [this, &path, &loop] {
    if (CutToArea(loop))
    {
      path.moveTo(loop.front());
      for (std::size_t i = 1; i < loop.size(); ++i)
        path.lineTo(loop[i]);
      path.closeSubpath();
    }
    loop.clear();
  };
  bool open = false;
  QPointF last;
  // A boundary of more points than a view has pixels to show is filled through every stride-th
  // of them, so that the fill's work stays bounded.
  const std::uint32_t stride = count > kMaxFillPoints ? (count + kMaxFillPoints - 1) / kMaxFillPoints : 1;
  std::uint32_t along = 0;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const QPointF& w = pts[i];
    if (!std::isfinite(w.x()) || !std::isfinite(w.y()))
    {
      if (open)
        addLoop();
      open = false;
      along = 0;
      continue;
    }
    if (open && stride > 1 && ++along % stride != 0)
      continue;
    const QPointF p = t.map(w);
    if (!open)
    {
      loop.push_back(p);
      open = true;
      last = p;
    }
    else if (std::fabs(p.x() - last.x()) + std::fabs(p.y() - last.y()) >= 0.5)
    {
      // Points closer than half a pixel add nothing to what shows.
      loop.push_back(p);
      last = p;
    }
  }
  if (open)
    addLoop();
  m_painter.fillPath(path, brush);
}

void CFxScenePainter::PointMark(const QPointF& at)
{
  const int mode = m_options.pointMode;
  double size = m_options.pointSize;
  if (size > 0)
    size *= m_scale;
  else if (size < 0)
    size = -size / 100.0 * m_options.viewHeight;
  else
    size = 0.05 * m_options.viewHeight;
  if (!std::isfinite(size) || size > 4.0 * std::max(m_options.viewHeight, 1.0))
    size = 4.0 * std::max(m_options.viewHeight, 1.0);
  const double h = size / 2;
  switch (mode & 7)
  {
  case 0:
    m_dots.push_back(at);
    break;
  case 1:
    break;
  case 2:
    Line(at - QPointF(h, 0), at + QPointF(h, 0));
    Line(at - QPointF(0, h), at + QPointF(0, h));
    break;
  case 3:
    Line(at - QPointF(h, h), at + QPointF(h, h));
    Line(at - QPointF(h, -h), at + QPointF(h, -h));
    break;
  case 4:
    Line(at, at - QPointF(0, h));
    break;
  default:
    m_dots.push_back(at);
    break;
  }
  if (mode & 32)
  {
    const int n = std::clamp(int(size), 8, 64);
    QPointF prev = at + QPointF(h, 0);
    for (int i = 1; i <= n; ++i)
    {
      const double a = 2 * 3.14159265358979323846 * i / n;
      const QPointF p = at + QPointF(h * std::cos(a), h * std::sin(a));
      Line(prev, p);
      prev = p;
    }
  }
  if (mode & 64)
  {
    const QPointF c[4] = { at + QPointF(-h, -h), at + QPointF(h, -h), at + QPointF(h, h), at + QPointF(-h, h) };
    for (int i = 0; i < 4; ++i)
      Line(c[i], c[(i + 1) % 4]);
  }
}

void CFxScenePainter::PaintSpace(const CFxScene::Space& space, const QTransform& t, const QRectF& deviceArea)
{
  const QRectF worldArea = CFxAffineInverse(t).mapRect(deviceArea);
  for (const CFxScene::Record& r : space.records)
    if (!r.IsEmpty() && (r.IsUnbounded() || meets(r.box, worldArea)))
      PaintRecord(space, r, t, deviceArea);
}

void CFxScenePainter::PaintViewports(const CFxScene::Space& sheet, const CFxScene::Space& model,
                                     const QTransform& toDevice, const QRect& area)
{
  for (const CFxScene::Record& r : sheet.records)
  {
    const std::uint32_t viewport = sheet.ViewportOf(r);
    if (viewport >= sheet.viewports.size() || r.IsEmpty() || !m_layers.IsVisible(sheet.runs[r.firstRun].layer))
      continue;
    const CFxEntityGraphics::Viewport& vp = sheet.viewports[viewport];
    if (!vp.on)
      continue;
    QTransform modelToPaper;
    if (!vp.ModelToPaper(modelToPaper))
      continue;
    const QTransform modelToDevice = modelToPaper * toDevice;
    const QRect clip = toDevice.mapRect(vp.paperRect).toAlignedRect().intersected(area);
    // A view too small or too large to show anything sensible is left empty.
    const double pixels = std::hypot(modelToDevice.m11(), modelToDevice.m12());
    if (clip.isEmpty() || !std::isfinite(pixels) || !(pixels > 1e-12) || pixels > 1e12)
      continue;
    Flush();
    if (vp.clip.size() >= 3)
    {
      QPainterPath outline;
      outline.addPolygon(toDevice.map(QPolygonF(QList<QPointF>(vp.clip.begin(), vp.clip.end()))));
      outline.closeSubpath();
      m_painter.setClipRect(area);
      m_painter.setClipPath(outline, Qt::IntersectClip);
    }
    else
      m_painter.setClipRect(clip);
    SetHiddenLayers(vp.frozen.empty() ? nullptr : &vp.frozen);
    PaintSpace(model, modelToDevice, clip);
    Flush();
    SetHiddenLayers(nullptr);
    m_painter.setClipRect(area);
  }
}

void CFxScenePainter::PaintRecords(const CFxScene::Space& space, const std::vector<std::uint32_t>& records,
                                   const QTransform& t, const QRectF& deviceArea)
{
  const QRectF worldArea = CFxAffineInverse(t).mapRect(deviceArea);
  for (std::uint32_t i : records)
  {
    if (i >= space.records.size())
      continue;
    const CFxScene::Record& r = space.records[i];
    if (!r.IsEmpty() && (r.IsUnbounded() || meets(r.box, worldArea)))
      PaintRecord(space, r, t, deviceArea);
  }
}

void CFxScenePainter::Place(const QTransform& t, const QRectF& deviceArea)
{
  m_area = deviceArea;
  m_toDevice = &t;
  if (t != m_scaleOf)
  {
    m_scaleOf = t;
    m_scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
  }
}

void CFxScenePainter::PaintGraphics(const CFxEntityGraphics& g, const QTransform& t, const QRectF& deviceArea)
{
  if (g.IsEmpty() || !(g.unbounded || meets(g.box, CFxAffineInverse(t).mapRect(deviceArea))))
    return;
  ++m_stats.entities;
  Place(t, deviceArea);
  m_fade = false;
  m_highlight = false;
  PaintRuns(g.runs.data(), g.runs.data() + g.runs.size(), g.points.data(), g.texts.data(), g.texts.size(), nullptr, t,
            deviceArea, 0);
  if (m_dots.size() >= kBatch)
    Flush();
}

void CFxScenePainter::PaintRecord(const CFxScene::Space& space, const CFxScene::Record& r, const QTransform& t,
                                  const QRectF& deviceArea)
{
  const CFxEntityGraphics::Run* runs = space.runs.data() + r.firstRun;
  const CFxEntityGraphics::Run* runsEnd = runs + r.runCount;
  ++m_stats.entities;
  m_fade = m_options.fadeOutsideWorkingSet && !r.InWorkingSet();
  const int shown = m_options.displayFlags ? m_options.displayFlags->value(r.id) : 0;
  if (shown & CFxGsModel::kHidden)
    return;
  m_highlight = (shown & CFxGsModel::kHighlighted) != 0;
  Place(t, deviceArea);
  const double scale = m_scale;
  // Smaller than a pixel: one dot in the colour of its first visible run (points keep their
  // style).
  if (!r.IsUnbounded() && r.box.width() * scale < 1.0 && r.box.height() * scale < 1.0
      && runs->kind != CFxEntityGraphics::kPointMark)
  {
    int budget = kDotPenRuns;
    if (SetFirstPen(runs, runsEnd, space.points.data(), space.lists, 0, budget))
    {
      const QPointF c = r.box.center();
      m_dots.emplace_back(t.m11() * c.x() + t.m21() * c.y() + t.dx(), t.m12() * c.x() + t.m22() * c.y() + t.dy());
      if (m_dots.size() >= kBatch)
        Flush();
    }
    return;
  }
  // Graphics not built yet (the scene builds those a view shows larger before it is painted).
  if (r.IsPending())
    return;
  PaintRuns(runs, runsEnd, space.points.data(), space.texts.data(), space.texts.size(), space.lists, t, deviceArea, 0);
  if (m_dots.size() >= kBatch)
    Flush();
}

bool CFxScenePainter::SetFirstPen(const CFxEntityGraphics::Run* runs, const CFxEntityGraphics::Run* runsEnd,
                                  const QPointF* points, const CFxBlockGraphics* lists, int depth, int& budget)
{
  for (const CFxEntityGraphics::Run* run = runs; run != runsEnd && budget > 0; ++run, --budget)
  {
    if (run->kind != CFxEntityGraphics::kReference)
    {
      if (SetPen(*run))
        return true;
      continue;
    }
    QTransform toParent;
    std::uint32_t serial = 0;
    if (!lists || depth >= CFxGraphicsBuilder::kMaxDepth || !CFxEntityGraphics::ReferenceOf(*run, points + run->start, toParent, serial))
      continue;
    if (const CFxBlockGraphics::List* list = lists->Get(serial))
      if (SetFirstPen(list->graphics.runs.data(), list->graphics.runs.data() + list->graphics.runs.size(),
                      list->graphics.points.data(), lists, depth + 1, budget))
        return true;
  }
  return false;
}

void CFxScenePainter::PaintReference(const CFxEntityGraphics::Run& run, const QPointF* pts,
                                     const CFxBlockGraphics* lists, const QTransform& t, const QRectF& deviceArea, int depth)
{
  QTransform toParent;
  std::uint32_t serial = 0;
  if (!lists || depth >= CFxGraphicsBuilder::kMaxDepth || !CFxEntityGraphics::ReferenceOf(run, pts, toParent, serial))
    return;
  const CFxBlockGraphics::List* list = lists->Get(serial);
  if (!list || list->graphics.IsEmpty())
    return;
  const CFxEntityGraphics& g = list->graphics;
  const QTransform toDevice = toParent * t;
  // The references one painting may still draw are shared out: a reference of an entity may
  // take all that is left, and one within a list shares what its list's reference had left
  // evenly with the other references of that list. A reference that cannot give each of its
  // own at least one is drawn as its box, so that blocks nested too many times over are drawn
  // in full down to the same level everywhere, and as small boxes below it, not in full in
  // their first corner and as large boxes elsewhere.
  const double allowance = depth == 0 ? double(kMaxReferences) - double(m_stats.references) : m_allowance;
  std::size_t children = 0;
  for (const CFxEntityGraphics::Run& r : g.runs)
    children += r.kind == CFxEntityGraphics::kReference ? 1 : 0;
  const double share = children ? (allowance - 1.0) / double(children) : 0.0;
  // Culled, or a dot in its first visible pen when smaller than a pixel, as an entity is.
  const QRectF box = toDevice.mapRect(g.box);
  if (!g.unbounded)
  {
    if (!meets(box, deviceArea.adjusted(-1, -1, 1, 1)))
      return;
    ++m_stats.references;
    const bool cut = m_stats.references > kMaxReferences || allowance < 1.0 || allowance - 1.0 < double(children);
    if (box.width() < 1.0 && box.height() < 1.0 && g.runs.front().kind != CFxEntityGraphics::kPointMark)
    {
      int budget = kDotPenRuns;
      // Many small references side by side fall on the same pixel: one dot there.
      const QPointF centre = box.center();
      const bool samePixel = !m_dots.empty() && std::floor(m_dots.back().x()) == std::floor(centre.x())
                             && std::floor(m_dots.back().y()) == std::floor(centre.y());
      if (SetFirstPen(g.runs.data(), g.runs.data() + g.runs.size(), g.points.data(), lists, depth + 1, budget)
          && !(samePixel && !m_dots.empty()))
      {
        m_dots.push_back(centre);
        if (m_dots.size() >= kBatch)
          Flush();
      }
      return;
    }
    // Past the bound of the work of one painting, what is left of nested references is drawn
    // as their boxes, in their first pen.
    if (cut)
    {
      m_stats.referencesCut = true;
      int budget = kDotPenRuns;
      if (SetFirstPen(g.runs.data(), g.runs.data() + g.runs.size(), g.points.data(), lists, depth + 1, budget))
      {
        const QPointF corners[4] = { toDevice.map(g.box.topLeft()), toDevice.map(g.box.topRight()),
                                     toDevice.map(g.box.bottomRight()), toDevice.map(g.box.bottomLeft()) };
        for (int i = 0; i < 4; ++i)
          Line(corners[i], corners[(i + 1) % 4]);
      }
      return;
    }
  }
  const QTransform* outer = m_toDevice;
  m_toDevice = &toDevice;
  PaintRuns(g.runs.data(), g.runs.data() + g.runs.size(), g.points.data(), g.texts.data(), g.texts.size(), lists, toDevice,
            deviceArea, depth + 1, share);
  m_toDevice = outer;
}

void CFxScenePainter::PaintRuns(const CFxEntityGraphics::Run* runs, const CFxEntityGraphics::Run* runsEnd,
                                const QPointF* points, const CFxEntityGraphics::Text* texts, std::size_t textCount,
                                const CFxBlockGraphics* lists, const QTransform& t, const QRectF& deviceArea, int depth,
                                double share)
{
  const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
  auto map = [&](const QPointF& p) { return QPointF(m11 * p.x() + m21 * p.y() + dx, m12 * p.x() + m22 * p.y() + dy); };
  for (const CFxEntityGraphics::Run* runp = runs; runp != runsEnd; ++runp)
  {
    if (runp->kind == CFxEntityGraphics::kReference)
    {
      // Drawn in the pens of its block's list, with its share of the references left (each
      // reference sets the shares of its own while it is drawn).
      m_allowance = share;
      PaintReference(*runp, points + runp->start, lists, t, deviceArea, depth);
      continue;
    }
    if (runp->kind == CFxEntityGraphics::kPicture)
    {
      // A rendered page, in its own colours whatever the pen.
      QTransform toParent;
      std::uint32_t serial = 0;
      if (CFxEntityGraphics::PictureOf(*runp, points + runp->start, toParent, serial))
      {
        // Its contrast and fade are kept beside the serial; a page still being rendered, or
        // given up, draws nothing here (its frame is drawn by the runs that follow).
        const CFxUnderlayPages::Adjustment adjustment =
          CFxUnderlayPages::Adjustment::Unpacked(int(points[runp->start + 3].y()));
        const QTransform toDevice = toParent * t;
        double scale = 1.0;
        const QImage picture = CFxUnderlayPages::Picture(serial, adjustment, m_options.background,
                                                         std::sqrt(std::abs(toDevice.determinant())), scale);
        if (!picture.isNull())
        {
          Flush();
          const QTransform saved = m_painter.transform();
          m_painter.setTransform(QTransform::fromScale(scale, scale) * toDevice, true);
          m_painter.drawImage(QPointF(0, 0), picture);
          m_painter.setTransform(saved);
        }
      }
      continue;
    }
    if (!SetPen(*runp))
      continue;
    const QPointF* pts = runp->kind == CFxEntityGraphics::kText ? nullptr : points + runp->start;
    // A polyline kept with its bulges is drawn as the points they stand for.
    CFxEntityGraphics::Run flat;
    if (runp->kind == CFxEntityGraphics::kBulged)
    {
      if (!CFxEntityGraphics::FlattenBulged(*runp, pts, m_flat, flat))
        continue;
      pts = m_flat.data();
    }
    const CFxEntityGraphics::Run& run = runp->kind == CFxEntityGraphics::kBulged ? flat : *runp;
    switch (run.kind)
    {
    case CFxEntityGraphics::kPolyline:
    case CFxEntityGraphics::kClosed:
    {
      QPointF prev = map(pts[0]);
      for (std::uint32_t i = 1; i < run.count; ++i)
      {
        const QPointF p = map(pts[i]);
        Segment(pts[i - 1], pts[i], prev, p);
        prev = p;
      }
      if (run.kind == CFxEntityGraphics::kClosed && run.count > 2)
        Segment(pts[run.count - 1], pts[0], prev, map(pts[0]));
      break;
    }
    case CFxEntityGraphics::kSegments:
      for (std::uint32_t i = 0; i + 1 < run.count; i += 2)
        Segment(pts[i], pts[i + 1], map(pts[i]), map(pts[i + 1]));
      break;
    case CFxEntityGraphics::kPoints:
      for (std::uint32_t i = 0; i < run.count; ++i)
        m_dots.push_back(map(pts[i]));
      break;
    case CFxEntityGraphics::kFilled:
    {
      Flush();
      m_scratch.clear();
      for (std::uint32_t i = 0; i < run.count; ++i)
        m_scratch.push_back(map(pts[i]));
      if (!CutToArea(m_scratch))
        break;
      m_painter.setBrush(QColor::fromRgb(m_color));
      m_painter.drawPolygon(m_scratch.data(), int(m_scratch.size()));
      m_painter.setBrush(Qt::NoBrush);
      break;
    }
    case CFxEntityGraphics::kArc:
    case CFxEntityGraphics::kCircleArc:
    case CFxEntityGraphics::kCircle:
    {
      CFxEntityGraphics::Arc arc;
      if (!CFxEntityGraphics::ArcOf(run, pts, arc))
        break;
      const QPointF c = map(arc.centre);
      // Axes in device space (linear part only).
      const QPointF u(m11 * arc.first.x() + m21 * arc.first.y(), m12 * arc.first.x() + m22 * arc.first.y());
      const QPointF v(m11 * arc.second.x() + m21 * arc.second.y(), m12 * arc.second.x() + m22 * arc.second.y());
      const double start = arc.start, sweep = arc.end - arc.start;
      const double radius = std::max(std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y()));
      // Chord error of a quarter pixel.
      const double step = radius > 0.25 ? 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / radius)) : 3.14159;
      const int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 2, kMaxArcSegments);
      const double d = sweep / n;
      const double cd = std::cos(d), sd = std::sin(d);
      double ca = std::cos(start), sa = std::sin(start);
      QPointF prev = c + u * ca + v * sa;
      for (int i = 1; i <= n; ++i)
      {
        const double nc = ca * cd - sa * sd, ns = sa * cd + ca * sd;
        ca = nc;
        sa = ns;
        const QPointF p = c + u * ca + v * sa;
        Line(prev, p);
        prev = p;
      }
      break;
    }
    case CFxEntityGraphics::kRay:
    case CFxEntityGraphics::kXline:
    {
      if (run.count < 2)
        break;
      const QPointF base = map(pts[0]);
      const QPointF dir(m11 * pts[1].x() + m21 * pts[1].y(), m12 * pts[1].x() + m22 * pts[1].y());
      const double len = std::hypot(dir.x(), dir.y());
      if (len < 1e-300)
        break;
      const QPointF unit = dir / len;
      const double far = 4.0 * (std::fabs(base.x()) + std::fabs(base.y()) + deviceArea.width() + deviceArea.height());
      QPointF a, b;
      if (clipLine(base, unit, run.kind == CFxEntityGraphics::kRay ? 0.0 : -far, far, deviceArea.adjusted(-1, -1, 1, 1), a, b))
        Line(a, b);
      break;
    }
    case CFxEntityGraphics::kFill:
      FillLoops(pts, run.count, t, QBrush(QColor::fromRgb(m_color)));
      break;
    case CFxEntityGraphics::kMask:
      FillLoops(pts, run.count, t, QBrush(m_options.background));
      break;
    case CFxEntityGraphics::kGradient:
    {
      if (run.count < 4)
        break;
      const QPointF from = map(pts[0]), to = map(pts[1]);
      const QColor first = QColor::fromRgb(m_color), second = QColor::fromRgb(QRgb(std::uint32_t(pts[2].x())) | 0xFF000000u);
      const int shape = int(pts[2].y());
      QBrush brush;
      if (shape == CFxEntityGraphics::kSpherical)
      {
        QRadialGradient g(from, std::hypot(to.x() - from.x(), to.y() - from.y()));
        g.setColorAt(0, first);
        g.setColorAt(1, second);
        brush = QBrush(g);
      }
      else
      {
        QLinearGradient g(from, to);
        g.setColorAt(0, first);
        if (shape == CFxEntityGraphics::kCylinder)
          g.setColorAt(0.5, second);
        g.setColorAt(1, shape == CFxEntityGraphics::kCylinder ? first : second);
        brush = QBrush(g);
      }
      FillLoops(pts + 3, run.count - 3, t, brush);
      break;
    }
    case CFxEntityGraphics::kPointMark:
      for (std::uint32_t i = 0; i < run.count; ++i)
        PointMark(map(pts[i]));
      break;
    case CFxEntityGraphics::kText:
    {
      if (run.start >= textCount)
        break;
      const CFxEntityGraphics::Text& text = texts[run.start];
      const QTransform toDevice = text.ToWorld() * t;
      const double pixels = std::hypot(toDevice.m21(), toDevice.m22());
      if (pixels < kGreekPixels)
      {
        // A bar along the middle of the text.
        Line(toDevice.map(QPointF(0, 0.5)), toDevice.map(QPointF(text.width, 0.5)));
        break;
      }
      Flush();
      // Set and drawn through the engine's text hooks.
      CFxTextPainting::Paint(m_painter, m_color, m_options.textAsText, text.text,
                             CFxTextShapes::Instance().FamilyName(text.family), toDevice);
      if (m_options.textAsText) {
        // The pen was the text's.
        m_color = 0;
        m_width = -1;
      }
      ++m_stats.texts;
      break;
    }
    case CFxEntityGraphics::kReference:
    case CFxEntityGraphics::kPicture:
      break;
    }
  }
}
