#include "CFxGraphicsBuilder.h"

#include "CFxLayerTable.h"
#include "CFxTextShapes.h"
#include "OdCmEntityColor.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbEllipse.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdGeArcSpan.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
// The most dashes one curve is cut into; a denser pattern draws continuous.
const std::size_t kMaxDashes = 100000;
// Points of a flattened bulge segment per radian, and of a full circle that must be dashed.
const double kPointsPerRadian = 8.0;

bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

QPointF xy(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  const OdGePoint3d w = m * p;
  return QPointF(w.x, w.y);
}

OdGeMatrix3d ocs(const OdGeVector3d& normal)
{
  if (!finite(normal) || normal.isZeroLength())
    return OdGeMatrix3d();
  return OdGeMatrix3d::planeToWorld(normal);
}

// Points of the arc from a to b with the given bulge (tan of a quarter of the included angle),
// without a, with b; straight when the bulge is zero.
void appendBulge(std::vector<OdGePoint3d>& out, const OdGePoint3d& a, const OdGePoint3d& b, double bulge)
{
  if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-12)
  {
    out.push_back(b);
    return;
  }
  const double theta = 4.0 * std::atan(bulge);
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  if (chord < 1e-300)
  {
    out.push_back(b);
    return;
  }
  const double radius = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
  const double sagittaToCentre = radius * std::cos(std::fabs(theta) / 2.0);
  const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
  const double nx = -dy / chord, ny = dx / chord;   // left of a->b
  const double side = bulge > 0 ? 1.0 : -1.0;
  // For a bulge below 1 the centre lies on the left for positive bulges (and right for negative);
  // above 1 (more than half a circle) the sign of the distance flips with the cosine.
  const double cx = mx + side * nx * sagittaToCentre, cy = my + side * ny * sagittaToCentre;
  const double start = std::atan2(a.y - cy, a.x - cx);
  const int n = std::clamp(int(std::ceil(std::fabs(theta) * kPointsPerRadian)), 2, 256);
  for (int i = 1; i < n; ++i)
  {
    const double t = start + theta * i / n;
    out.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t), a.z);
  }
  out.push_back(b);
}

// A point of a NURBS curve by de Boor's algorithm in homogeneous coordinates.
OdGePoint3d deBoor(int p, const std::vector<double>& knots, const std::vector<OdGePoint3d>& ctrl,
                   const std::vector<double>& weights, double u)
{
  const int n = int(ctrl.size());
  int k = p;
  while (k < n - 1 && u >= knots[std::size_t(k + 1)])
    ++k;
  double d[12][4];
  for (int j = 0; j <= p; ++j)
  {
    const OdGePoint3d& c = ctrl[std::size_t(j + k - p)];
    const double w = weights.empty() ? 1.0 : weights[std::size_t(j + k - p)];
    d[j][0] = c.x * w;
    d[j][1] = c.y * w;
    d[j][2] = c.z * w;
    d[j][3] = w;
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j)
    {
      const double lo = knots[std::size_t(j + k - p)], hi = knots[std::size_t(j + 1 + k - r)];
      const double alpha = hi - lo > 0 ? (u - lo) / (hi - lo) : 0.0;
      for (int c = 0; c < 4; ++c)
        d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
    }
  const double w = std::fabs(d[p][3]) > 1e-300 ? d[p][3] : 1.0;
  return OdGePoint3d(d[p][0] / w, d[p][1] / w, d[p][2] / w);
}

// One shared copy of each font name, so that every text of a style holds the same string.
QString internedFont(const QString& name)
{
  static QSet<QString> names;
  if (names.size() > 4096)
    names.clear();
  return *names.insert(name);
}

std::vector<OdGePoint3d> splinePoints(const OdDbSpline* s)
{
  const std::vector<OdGePoint3d>& ctrl = s->controlPoints();
  const std::vector<double>& knots = s->knots();
  const int p = s->degree();
  const int n = int(ctrl.size());
  bool valid = p >= 1 && p <= 11 && n > p && knots.size() == std::size_t(n + p + 1);
  for (std::size_t i = 0; valid && i < knots.size(); ++i)
    valid = std::isfinite(knots[i]) && (i == 0 || knots[i] >= knots[i - 1]);
  for (const OdGePoint3d& c : ctrl)
    valid = valid && finite(c);
  std::vector<double> weights = s->weights();
  if (weights.size() != ctrl.size() || std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0) || !std::isfinite(w); }))
    weights.clear();
  std::vector<OdGePoint3d> out;
  if (valid && knots[std::size_t(n)] > knots[std::size_t(p)])
  {
    const double u0 = knots[std::size_t(p)], u1 = knots[std::size_t(n)];
    const int samples = std::clamp(n * 8, 16, 2048);
    for (int i = 0; i <= samples; ++i)
      out.push_back(deBoor(p, knots, ctrl, weights, u0 + (u1 - u0) * i / samples));
    return out;
  }
  // Without a usable definition: through the fit points, else along the control points.
  const std::vector<OdGePoint3d>& fit = s->fitPoints();
  const std::vector<OdGePoint3d>& src = fit.size() >= 2 ? fit : ctrl;
  for (const OdGePoint3d& q : src)
    if (finite(q))
      out.push_back(q);
  return out;
}
} // namespace

CFxGraphicsBuilder::CFxGraphicsBuilder(const CFxLayerTable& layers, OdDbDatabase* db) : m_layers(layers), m_db(db)
{
  if (db)
  {
    const double lt = db->getLTSCALE();
    m_ltScale = std::isfinite(lt) && lt > 0 ? lt : 1.0;
  }
}

CFxEntityGraphics CFxGraphicsBuilder::Build(const OdDbEntity* entity)
{
  m_out = CFxEntityGraphics();
  m_hasBox = false;
  m_work = 0;
  m_blockStack.clear();
  if (entity && !entity->isErased())
  {
    try
    {
      AddEntity(entity, Context());
    }
    catch (const OdError&)
    {
      // An entity whose data cannot be drawn shows what was made of it before the fault.
      m_out.incomplete = true;
    }
  }
  return std::move(m_out);
}

CFxGraphicsBuilder::Style CFxGraphicsBuilder::StyleOf(const OdDbEntity* e, const Context& ctx) const
{
  Style s;
  s.layer = m_layers.IndexOf(e->layerId());
  if (ctx.inBlock && s.layer == m_layers.ZeroIndex())
    s.layer = ctx.inherited.layer;
  const CFxLayerTable::Layer& layer = m_layers.At(s.layer);

  const OdInt16 aci = e->colorIndex();
  if (e->trueColor() >= 0)
    s.rgb = OdUInt32(e->trueColor()) & 0xFFFFFF;
  else if (aci == 256 || aci < 0 || aci > 256)
    s.flags |= CFxEntityGraphics::kColorByLayer;
  else if (aci == 0)
  {
    if (ctx.inherited.colorByLayer)
      s.flags |= CFxEntityGraphics::kColorByLayer;
    else
      s.rgb = ctx.inherited.rgb;
  }
  else
    s.rgb = OdCmEntityColor::lookUpRGB(OdUInt8(aci));
  // Inside a block the colour is fixed now: the block is built again when a layer changes.
  if (ctx.inBlock && (s.flags & CFxEntityGraphics::kColorByLayer))
  {
    s.flags &= ~CFxEntityGraphics::kColorByLayer;
    s.rgb = (aci == 0 && ctx.inherited.colorByLayer) ? m_layers.At(ctx.inherited.layer).rgb : layer.rgb;
  }

  const OdInt16 lw = static_cast<OdInt16>(e->lineWeight());
  if (lw == OdDb::kLnWtByLayer)
    s.flags |= CFxEntityGraphics::kLineWeightByLayer;
  else if (lw == OdDb::kLnWtByBlock)
  {
    if (ctx.inherited.lineWeightByLayer)
      s.flags |= CFxEntityGraphics::kLineWeightByLayer;
    else
      s.lineWeight = ctx.inherited.lineWeight;
  }
  else
    s.lineWeight = lw;
  if (ctx.inBlock && (s.flags & CFxEntityGraphics::kLineWeightByLayer))
  {
    s.flags &= ~CFxEntityGraphics::kLineWeightByLayer;
    s.lineWeight = (lw == OdDb::kLnWtByBlock && ctx.inherited.lineWeightByLayer)
                       ? m_layers.At(ctx.inherited.layer).lineWeight
                       : layer.lineWeight;
  }

  OdDbObjectId linetype = e->linetypeId();
  if (m_db && (linetype.isNull() || linetype == m_db->getLinetypeByLayerId()))
    linetype = layer.linetype;
  else if (m_db && linetype == m_db->getLinetypeByBlockId())
    linetype = ctx.inherited.linetype;
  double scale = e->linetypeScale();
  if (!std::isfinite(scale) || scale <= 0)
    scale = 1.0;
  s.dashes = m_layers.DashesOf(linetype);
  for (double& d : s.dashes)
    d *= scale * m_ltScale;
  return s;
}

CFxGraphicsBuilder::Inherited CFxGraphicsBuilder::InheritedFrom(const Style& style, const OdDbEntity* e,
                                                                const Context& ctx) const
{
  Inherited in;
  in.layer = style.layer;
  in.colorByLayer = (style.flags & CFxEntityGraphics::kColorByLayer) != 0;
  in.rgb = style.rgb;
  in.lineWeightByLayer = (style.flags & CFxEntityGraphics::kLineWeightByLayer) != 0;
  in.lineWeight = style.lineWeight;
  OdDbObjectId linetype = e->linetypeId();
  if (m_db && (linetype.isNull() || linetype == m_db->getLinetypeByLayerId()))
    linetype = m_layers.At(style.layer).linetype;
  else if (m_db && linetype == m_db->getLinetypeByBlockId())
    linetype = ctx.inherited.linetype;
  in.linetype = linetype;
  return in;
}

void CFxGraphicsBuilder::Extend(const QPointF& p)
{
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
    return;
  if (!m_hasBox)
  {
    m_out.box = QRectF(p, QSizeF(0, 0));
    m_hasBox = true;
  }
  else
  {
    QRectF& b = m_out.box;
    if (p.x() < b.left())
      b.setLeft(p.x());
    if (p.x() > b.right())
      b.setRight(p.x());
    if (p.y() < b.top())
      b.setTop(p.y());
    if (p.y() > b.bottom())
      b.setBottom(p.y());
  }
}

void CFxGraphicsBuilder::AddRun(const Style& style, CFxEntityGraphics::Kind kind, const std::vector<QPointF>& pts)
{
  if (pts.empty())
    return;
  CFxEntityGraphics::Run run;
  run.start = static_cast<std::uint32_t>(m_out.points.size());
  run.count = static_cast<std::uint32_t>(pts.size());
  run.layer = style.layer;
  run.kind = kind;
  run.flags = style.flags;
  run.rgb = style.rgb;
  run.lineWeight = style.lineWeight;
  m_out.points.insert(m_out.points.end(), pts.begin(), pts.end());
  m_out.runs.push_back(run);
  if (kind != CFxEntityGraphics::kArc && kind != CFxEntityGraphics::kRay && kind != CFxEntityGraphics::kXline)
    for (const QPointF& p : pts)
      Extend(p);
}

void CFxGraphicsBuilder::AddCurve(const Style& style, std::vector<QPointF>&& pts, bool closed)
{
  pts.erase(std::remove_if(pts.begin(), pts.end(), [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }),
            pts.end());
  if (pts.empty())
    return;
  if (pts.size() == 1)
  {
    AddRun(style, CFxEntityGraphics::kPoints, pts);
    return;
  }
  if (style.dashes.empty())
  {
    AddRun(style, closed ? CFxEntityGraphics::kClosed : CFxEntityGraphics::kPolyline, pts);
    return;
  }
  if (closed)
    pts.push_back(pts.front());
  double length = 0.0, pattern = 0.0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    length += std::hypot(pts[i].x() - pts[i - 1].x(), pts[i].y() - pts[i - 1].y());
  for (double d : style.dashes)
    pattern += std::fabs(d);
  if (!(pattern > 0) || length / pattern * double(style.dashes.size()) > double(kMaxDashes))
  {
    if (closed)
      pts.pop_back();
    AddRun(style, closed ? CFxEntityGraphics::kClosed : CFxEntityGraphics::kPolyline, pts);
    return;
  }
  // Walk the curve through the pattern: dashes become segments, gaps are skipped, dots are
  // segments of no length.
  std::vector<QPointF> segs;
  std::size_t dash = 0;
  double left = std::fabs(style.dashes[0]);
  bool drawing = style.dashes[0] >= 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
  {
    QPointF a = pts[i - 1];
    const QPointF b = pts[i];
    double seg = std::hypot(b.x() - a.x(), b.y() - a.y());
    while (seg > 0)
    {
      const double step = std::min(left, seg);
      const QPointF c = a + (b - a) * (step / seg);
      if (drawing)
      {
        segs.push_back(a);
        segs.push_back(c);
      }
      a = c;
      seg -= step;
      left -= step;
      if (left <= 1e-12)
      {
        dash = (dash + 1) % style.dashes.size();
        const double d = style.dashes[dash];
        if (d == 0.0)
        {
          segs.push_back(a);
          segs.push_back(a);
          dash = (dash + 1) % style.dashes.size();
        }
        left = std::fabs(style.dashes[dash]);
        drawing = style.dashes[dash] > 0;
      }
    }
  }
  AddRun(style, CFxEntityGraphics::kSegments, segs);
  for (const QPointF& p : pts)
    Extend(p);
}

void CFxGraphicsBuilder::AddArc(const Style& style, const OdGePoint3d& centre, const OdGeVector3d& u,
                                const OdGeVector3d& v, double start, double end, const OdGeMatrix3d& toWorld)
{
  if (!finite(centre) || !finite(u) || !finite(v) || !std::isfinite(start) || !std::isfinite(end))
    return;
  const OdGeArcSpan span(start, end, true);
  start = span.start();
  end = span.end();
  const QPointF c = xy(toWorld, centre);
  const QPointF c0 = xy(toWorld, OdGePoint3d::kOrigin);
  const QPointF pu = xy(toWorld, OdGePoint3d::kOrigin + u) - c0;
  const QPointF pv = xy(toWorld, OdGePoint3d::kOrigin + v) - c0;
  if (!style.dashes.empty())
  {
    const int n = std::clamp(int(std::ceil((end - start) * kPointsPerRadian * 2)), 8, 512);
    std::vector<QPointF> pts;
    for (int i = 0; i <= n; ++i)
    {
      const double t = start + (end - start) * i / n;
      pts.push_back(c + pu * std::cos(t) + pv * std::sin(t));
    }
    AddCurve(style, std::move(pts), false);
    return;
  }
  AddRun(style, CFxEntityGraphics::kArc, { c, pu, pv, QPointF(start, end) });
  // The box of the whole ellipse holds the arc.
  const double hx = std::hypot(pu.x(), pv.x()), hy = std::hypot(pu.y(), pv.y());
  Extend(QPointF(c.x() - hx, c.y() - hy));
  Extend(QPointF(c.x() + hx, c.y() + hy));
}

void CFxGraphicsBuilder::AddPolyline(const Style& style, const std::vector<OdGePoint3d>& pts,
                                     const std::vector<double>& bulges, const std::vector<double>& startWidths,
                                     const std::vector<double>& endWidths, bool closed, const OdGeMatrix3d& toWorld)
{
  const std::size_t n = pts.size();
  if (n == 0)
    return;
  const std::size_t segments = closed ? n : n - 1;
  bool wide = false;
  for (std::size_t i = 0; i < n; ++i)
    wide = wide || startWidths[i] > 0 || endWidths[i] > 0;
  if (!wide)
  {
    std::vector<OdGePoint3d> flat { pts[0] };
    for (std::size_t i = 0; i < segments; ++i)
      appendBulge(flat, pts[i], pts[(i + 1) % n], bulges[i]);
    if (closed && flat.size() > 1)
      flat.pop_back();
    std::vector<QPointF> world;
    world.reserve(flat.size());
    for (const OdGePoint3d& p : flat)
      world.push_back(xy(toWorld, p));
    AddCurve(style, std::move(world), closed);
    return;
  }
  // Wide segments: each one a filled band, its width going from the start to the end width.
  Style solid = style;
  solid.dashes.clear();
  for (std::size_t i = 0; i < segments; ++i)
  {
    std::vector<OdGePoint3d> flat { pts[i] };
    appendBulge(flat, pts[i], pts[(i + 1) % n], bulges[i]);
    const double w0 = std::max(0.0, startWidths[i]), w1 = std::max(0.0, endWidths[i]);
    std::vector<QPointF> left, right;
    for (std::size_t k = 0; k < flat.size(); ++k)
    {
      const OdGePoint3d& p = flat[k];
      const OdGePoint3d& q = flat[std::min(k + 1, flat.size() - 1)];
      const OdGePoint3d& o = flat[k == 0 ? 0 : k - 1];
      double dx = (k + 1 < flat.size() ? q.x - p.x : p.x - o.x), dy = (k + 1 < flat.size() ? q.y - p.y : p.y - o.y);
      const double len = std::hypot(dx, dy);
      if (len < 1e-300)
        dx = 1, dy = 0;
      else
        dx /= len, dy /= len;
      const double w = (w0 + (w1 - w0) * double(k) / double(std::max<std::size_t>(flat.size() - 1, 1))) / 2.0;
      left.push_back(xy(toWorld, OdGePoint3d(p.x - dy * w, p.y + dx * w, p.z)));
      right.push_back(xy(toWorld, OdGePoint3d(p.x + dy * w, p.y - dx * w, p.z)));
    }
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    AddRun(solid, CFxEntityGraphics::kFilled, left);
  }
}

void CFxGraphicsBuilder::AddText(const Style& style, const OdDbEntity* entity, const Context& ctx)
{
  const OdDbText* text = static_cast<const OdDbText*>(entity);
  QString string = text->textString().qstr();
  if (const OdDbAttributeDefinition* def = OdDbAttributeDefinition::cast(entity).get())
    if (!ctx.inBlock && string.isEmpty())
      string = def->tag().qstr();   // a definition outside a block shows its tag
  if (string.isEmpty())
    return;
  double height = text->height();
  QString family;
  OdDbTextStyleTableRecordPtr ts = OdDbTextStyleTableRecord::cast(text->textStyle().openObject());
  if (!ts.isNull())
  {
    if (!(height > 0) && ts->textSize() > 0)
      height = ts->textSize();
    family = internedFont(ts->fileName().qstr());
  }
  if (!(height > 0) || !std::isfinite(height))
    height = 2.5;
  double widthFactor = text->widthFactor();
  if (!(widthFactor > 0) || !std::isfinite(widthFactor))
    widthFactor = 1.0;
  const CFxTextShapes::Metrics m = CFxTextShapes::Instance().Measure(string, family);
  const double w = m.width;
  double rotation = std::isfinite(text->rotation()) ? text->rotation() : 0.0;
  const int hmode = text->horizontalMode(), vmode = text->verticalMode();
  OdGePoint3d anchor = (hmode == 0 && vmode == 0) ? text->position() : text->alignmentPoint();
  double dx = 0.0, dy = 0.0;
  if (hmode == OdDb::kTextAlign || hmode == OdDb::kTextFit)
  {
    const OdGePoint3d a = text->position(), b = text->alignmentPoint();
    const double dist = std::hypot(b.x - a.x, b.y - a.y);
    anchor = a;
    if (dist > 1e-12 && w > 0)
    {
      rotation = std::atan2(b.y - a.y, b.x - a.x);
      if (hmode == OdDb::kTextAlign)
        height = dist / (w * widthFactor);
      else
        widthFactor = dist / (w * height);
    }
  }
  else
  {
    if (hmode == OdDb::kTextCenter || hmode == OdDb::kTextMid)
      dx = -w / 2;
    else if (hmode == OdDb::kTextRight)
      dx = -w;
    if (hmode == OdDb::kTextMid)
      dy = -0.5;
    else if (vmode == OdDb::kTextBottom)
      dy = m.descent;
    else if (vmode == OdDb::kTextVertMid)
      dy = -0.5;
    else if (vmode == OdDb::kTextTop)
      dy = -1.0;
  }
  const double oblique = std::isfinite(text->oblique()) ? text->oblique() : 0.0;
  QTransform local;
  local.translate(anchor.x, anchor.y);
  local.rotateRadians(rotation);
  local.scale(height * widthFactor * (text->isMirroredInX() ? -1 : 1), height * (text->isMirroredInY() ? -1 : 1));
  local.shear(std::tan(std::clamp(oblique, -1.4, 1.4)), 0);
  local.translate(dx, dy);
  // From the text's plane into the world.
  const OdGeMatrix3d toWorld = ctx.toWorld * ocs(text->normal());
  auto map = [&](double x, double y) {
    const QPointF p = local.map(QPointF(x, y));
    return xy(toWorld, OdGePoint3d(p.x(), p.y(), anchor.z));
  };
  const QPointF o = map(0, 0), ex = map(1, 0) - o, ey = map(0, 1) - o;
  CFxEntityGraphics::Text t;
  t.text = string;
  t.family = family;
  const QTransform textToWorld(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y());
  t.SetToWorld(textToWorld);
  t.height = std::hypot(ey.x(), ey.y());
  t.width = w;
  if (!std::isfinite(t.height) || !textToWorld.isInvertible())
    return;
  CFxEntityGraphics::Run run;
  run.start = static_cast<std::uint32_t>(m_out.texts.size());
  run.count = 1;
  run.layer = style.layer;
  run.kind = CFxEntityGraphics::kText;
  run.flags = style.flags;
  run.rgb = style.rgb;
  run.lineWeight = style.lineWeight;
  m_out.texts.push_back(t);
  m_out.runs.push_back(run);
  for (const QPointF& c : { QPointF(0, -m.descent), QPointF(w, -m.descent), QPointF(w, 1), QPointF(0, 1) })
    Extend(textToWorld.map(c));
}

void CFxGraphicsBuilder::AddBlockReference(const OdDbEntity* entity, const Context& ctx, const Style& style)
{
  const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(entity);
  // Attributes belong to the reference's own space.
  for (const OdDbObjectId& id : ref->attributeIds())
  {
    OdDbAttributePtr attr = OdDbAttribute::cast(id.openObject());
    if (!attr.isNull() && !attr->isErased() && !attr->isInvisible())
      AddEntity(attr.get(), ctx);
  }
  if (m_layers.At(style.layer).frozen)
    return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
  if (block.isNull())
    return;
  if (ctx.depth >= kMaxDepth
      || std::find(m_blockStack.begin(), m_blockStack.end(), block->objectId().stub()) != m_blockStack.end())
  {
    m_out.incomplete = true;
    return;
  }
  const OdGeVector3d scale = ref->scaleFactors();
  const OdGePoint3d base = block->origin();
  if (!finite(scale) || !finite(base) || !finite(ref->position()) || !std::isfinite(ref->rotation()))
    return;
  OdGeMatrix3d s;
  s(0, 0) = scale.x;
  s(1, 1) = scale.y;
  s(2, 2) = scale.z;
  const OdGeMatrix3d toParent = OdGeMatrix3d::translation(ref->position().asVector()) * ocs(ref->normal())
                                * OdGeMatrix3d::rotation(ref->rotation(), OdGeVector3d(0, 0, 1)) * s
                                * OdGeMatrix3d::translation(-base.asVector());
  Context inner;
  inner.toWorld = ctx.toWorld * toParent;
  inner.inBlock = true;
  inner.inherited = InheritedFrom(style, entity, ctx);
  inner.depth = ctx.depth + 1;
  m_blockStack.push_back(block->objectId().stub());
  for (const OdDbObjectId& id : block->entityIds())
  {
    if (++m_work > kMaxWork)
    {
      m_out.incomplete = true;
      break;
    }
    OdDbEntityPtr child = OdDbEntity::cast(id.openObject());
    if (child.isNull() || child->isErased())
      continue;
    if (const OdDbAttributeDefinition* def = OdDbAttributeDefinition::cast(child).get())
      if (!def->isConstant())
        continue;   // a definition shows in the references as their attributes
    AddEntity(child.get(), inner);
  }
  m_blockStack.pop_back();
}

void CFxGraphicsBuilder::AddEntity(const OdDbEntity* e, const Context& ctx)
{
  if (e->visibility() == OdDb::kInvisible)
    return;
  const Style style = StyleOf(e, ctx);
  if (ctx.inBlock && m_layers.At(style.layer).frozen)
    return;
  const OdGeMatrix3d& W = ctx.toWorld;
  if (const OdDbLine* line = OdDbLine::cast(e).get())
    AddCurve(style, { xy(W, line->startPoint()), xy(W, line->endPoint()) }, false);
  else if (const OdDbArc* arc = OdDbArc::cast(e).get())
  {
    // Centres of arcs and circles are in the entity's own plane.
    const double r = arc->radius();
    AddArc(style, arc->center(), OdGeVector3d(r, 0, 0), OdGeVector3d(0, r, 0), arc->startAngle(), arc->endAngle(),
           W * ocs(arc->normal()));
  }
  else if (const OdDbCircle* circle = OdDbCircle::cast(e).get())
  {
    const double r = circle->radius();
    AddArc(style, circle->center(), OdGeVector3d(r, 0, 0), OdGeVector3d(0, r, 0), 0.0, 2 * kPi, W * ocs(circle->normal()));
  }
  else if (const OdDbEllipse* el = OdDbEllipse::cast(e).get())
    AddArc(style, el->center(), el->majorAxis(), el->minorAxis(), el->startParam(), el->endParam(), W);
  else if (const OdDbPolyline* pl = OdDbPolyline::cast(e).get())
  {
    std::vector<OdGePoint3d> pts;
    std::vector<double> bulges, sw, ew;
    const double cw = pl->getConstantWidth();
    for (unsigned i = 0; i < pl->numVerts(); ++i)
    {
      pts.push_back(pl->getPointAt3d(i));
      bulges.push_back(pl->getBulgeAt(i));
      double a = 0, b = 0;
      pl->getWidthsAt(i, a, b);
      sw.push_back(cw > 0 ? cw : a);
      ew.push_back(cw > 0 ? cw : b);
    }
    AddPolyline(style, pts, bulges, sw, ew, pl->isClosed(), W * ocs(pl->normal()));
  }
  else if (const OdDb2dPolyline* p2 = OdDb2dPolyline::cast(e).get())
  {
    std::vector<OdGePoint3d> pts;
    std::vector<double> bulges, sw, ew;
    for (const OdDbObjectId& id : p2->vertexIds())
    {
      OdDb2dVertexPtr v = OdDb2dVertex::cast(id.openObject());
      if (v.isNull() || v->isErased() || (v->vertexFlags() & 16))
        continue;   // spline frame control points are not on the curve
      const OdGePoint3d p = v->position();
      pts.emplace_back(p.x, p.y, p2->elevation());
      bulges.push_back(v->bulge());
      sw.push_back(v->startWidth() > 0 ? v->startWidth() : p2->defaultStartWidth());
      ew.push_back(v->endWidth() > 0 ? v->endWidth() : p2->defaultEndWidth());
    }
    AddPolyline(style, pts, bulges, sw, ew, p2->isClosed(), W * ocs(p2->normal()));
  }
  else if (const OdDb3dPolyline* p3 = OdDb3dPolyline::cast(e).get())
  {
    std::vector<QPointF> pts;
    for (const OdDbObjectId& id : p3->vertexIds())
    {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(id.openObject());
      if (!v.isNull() && !v->isErased() && !(v->vertexFlags() & 16))
        pts.push_back(xy(W, v->position()));
    }
    AddCurve(style, std::move(pts), p3->isClosed());
  }
  else if (const OdDbSpline* sp = OdDbSpline::cast(e).get())
  {
    std::vector<QPointF> pts;
    for (const OdGePoint3d& p : splinePoints(sp))
      pts.push_back(xy(W, p));
    AddCurve(style, std::move(pts), false);
  }
  else if (const OdDbPoint* pt = OdDbPoint::cast(e).get())
    AddRun(style, CFxEntityGraphics::kPoints, { xy(W, pt->position()) });
  else if (OdDbText::cast(e).get())
  {
    if (const OdDbAttribute* attr = OdDbAttribute::cast(e).get())
      if (attr->isInvisible())
        return;
    if (const OdDbAttributeDefinition* def = OdDbAttributeDefinition::cast(e).get())
      if (def->isInvisible() && ctx.inBlock)
        return;
    AddText(style, e, ctx);
  }
  else if (OdDbBlockReference::cast(e).get())
  {
    m_out.hasBlock = true;
    AddBlockReference(e, ctx, style);
  }
  else if (const OdDbRay* ray = OdDbRay::cast(e).get())
  {
    const QPointF b = xy(W, ray->basePoint()), d = xy(W, ray->basePoint() + ray->unitDir()) - b;
    if (std::hypot(d.x(), d.y()) > 1e-300)
    {
      AddRun(style, CFxEntityGraphics::kRay, { b, d });
      Extend(b);
      m_out.unbounded = true;
    }
  }
  else if (const OdDbXline* xl = OdDbXline::cast(e).get())
  {
    const QPointF b = xy(W, xl->basePoint()), d = xy(W, xl->basePoint() + xl->unitDir()) - b;
    if (std::hypot(d.x(), d.y()) > 1e-300)
    {
      AddRun(style, CFxEntityGraphics::kXline, { b, d });
      Extend(b);
      m_out.unbounded = true;
    }
  }
  else if (const OdDbViewport* vp = OdDbViewport::cast(e).get())
  {
    if (vp->number() == 1 || !(vp->width() > 0) || !(vp->height() > 0) || !finite(vp->centerPoint()))
      return;   // the sheet's own viewport has no frame
    const OdGePoint3d c = vp->centerPoint();
    const double hw = vp->width() / 2, hh = vp->height() / 2;
    if (!ctx.inBlock && std::isfinite(vp->viewHeight()) && vp->viewHeight() > 0 && std::isfinite(vp->twistAngle())
        && std::isfinite(vp->viewCenter().x) && std::isfinite(vp->viewCenter().y))
    {
      m_out.isViewport = true;
      m_out.viewport.paperRect = QRectF(c.x - hw, c.y - hh, 2 * hw, 2 * hh);
      m_out.viewport.viewCenter = QPointF(vp->viewCenter().x, vp->viewCenter().y);
      m_out.viewport.viewHeight = vp->viewHeight();
      m_out.viewport.twist = vp->twistAngle();
      m_out.viewport.on = vp->status() != 0;
    }
    AddCurve(style, { xy(W, OdGePoint3d(c.x - hw, c.y - hh, c.z)), xy(W, OdGePoint3d(c.x + hw, c.y - hh, c.z)),
                      xy(W, OdGePoint3d(c.x + hw, c.y + hh, c.z)), xy(W, OdGePoint3d(c.x - hw, c.y + hh, c.z)) },
             true);
  }
  else if (const OdDbRasterImage* img = OdDbRasterImage::cast(e).get())
  {
    // Images show as their frame.
    const OdGePoint3d o = img->origin();
    const OdGeVector3d u = img->uVector() * img->imageSize().x, v = img->vVector() * img->imageSize().y;
    AddCurve(style, { xy(W, o), xy(W, o + u), xy(W, o + u + v), xy(W, o + v) }, true);
  }
  // Anything else (entities the engine keeps unread) draws nothing.
}
