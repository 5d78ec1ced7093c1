/*
 * Turns one drawing entity into runs of points and texts, each run with its resolved pen, and the
 * box around them. Build, Graphics and Measure go through Walk, which resets the output, lets
 * AddEntity choose by class and closes the box in Finish. Geometry passes AddRun, which sends it
 * to ClipRun while a clip boundary is in force and else to EmitRun, where points are counted and
 * stored. Block contents come back through AddEntity with an inherited pen, or are built once as a
 * shared list. Buffers and counters are members, so a builder handles one entity at a time.
 */
#include "CFxGraphicsBuilder.h"

#include "FxPlaneHull.h"

#include "CFxHatchClipper.h"
#include "CFxHatchPatterns.h"
#include "CFxLayerTable.h"
#include "CFxMTextLayout.h"
#include "CFxMlineGeometry.h"
#include "CFxTextPainting.h"
#include "CFxTextShapes.h"
#include "OdCmEntityColor.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbBlockClip.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDimension.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbKeptTags.h"
#include "OdDbFace.h"
#include "OdDbHatch.h"
#include "OdDbLeader.h"
#include "OdDbMLeader.h"
#include "OdDbMline.h"
#include "OdDbMText.h"
#include "OdDbSolid.h"
#include "OdDbWipeout.h"
#include "OdDbEllipse.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbUnknownEntity.h"
#include "OdDbHandle.h"
#include "CFxUnderlayPages.h"
#include "CFxTextCodes.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbTextStyleFonts.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdGeArcSpan.h"
#include "OdGeNurbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <QPolygonF>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// The entity kinds the builder tells apart, each a bit of the answer of KindsOf.
#define VX_BUILDER_KINDS(X) X(OdDbLine) X(OdDbArc) X(OdDbCircle) X(OdDbEllipse) X(OdDbPolyline) X(OdDb2dPolyline) X(OdDb3dPolyline) X(OdDbPolyFaceMesh) X(OdDbPolygonMesh) X(OdDbSpline) X(OdDbPoint) X(OdDbText) X(OdDbAttribute) X(OdDbAttributeDefinition) X(OdDbBlockReference) X(OdDbRay) X(OdDbXline) X(OdDbViewport) X(OdDbFace) X(OdDbSolid) X(OdDbMText) X(OdDbHatch) X(OdDbDimension) X(OdDbLeader) X(OdDbMLeader) X(OdDbRasterImage) X(OdDbWipeout) X(OdDbMline)

namespace {
const double kPi = 3.14159265358979323846;
// The most dashes one curve is cut into; a denser pattern draws continuous.
const std::size_t kMaxDashes = 100000;
// Points of a flattened bulge segment per radian, and of a full circle that must be dashed.
const double kPointsPerRadian = CFxEntityGraphics::kBulgePointsPerRadian;

bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The entity as one of kind T, else null: told by its run-time class alone (a cast through
// queryX would also look for protocol extensions at every level of the class, for every kind
// tried before the entity's own).
template <class T> const T* kindOf(const OdDbEntity* e)
{
  return e && e->isKindOf(T::desc()) ? static_cast<const T*>(e) : nullptr;
}
// One enumerator for each kind in the list, so kKindBits is their number: 28, which leaves four of
// the 32 bits free. A kind added to the list gets its bit, its KindBitOf and its test in KindsOf
// together.
enum KindBit
{
#define VX_KIND_BIT(T) kBit##T,
  VX_BUILDER_KINDS(VX_KIND_BIT)
#undef VX_KIND_BIT
  kKindBits
};
static_assert(kKindBits <= 32, "the kinds are bits of 32");
// Gives a kind's bit number at compile time. The general template has no definition, so As for a
// type that is not in the list does not compile.
template <class T> struct KindBitOf;
#define VX_KIND_BIT_OF(T) \
  template <> struct KindBitOf<T> \
  { \
    static constexpr int value = kBit##T; \
  };
VX_BUILDER_KINDS(VX_KIND_BIT_OF)
#undef VX_KIND_BIT_OF

bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

QPointF xy(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  // The product of the matrix and the point as OdGeMatrix3d's operator* makes it (the same
  // operations in the same order, so the same numbers), without the z the view never uses.
  const double x = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3];
  const double y = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3];
  const double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  // A w of 1 is the usual affine case and needs no division; a w of 0 would turn the coordinates
  // into infinities or NaNs, so they are left as they are.
  if (w != 1.0 && w != 0.0)
    return QPointF(x / w, y / w);
  return QPointF(x, y);
}

// Whether the matrix is the identity, entry for entry.
bool isIdentity(const OdGeMatrix3d& m)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m.entry[i][j] != (i == j ? 1.0 : 0.0))
        return false;
  return true;
}

// The matrix from an entity's own plane to the world, made from its normal. A normal of no length,
// or one that is not finite, gives the identity, so the coordinates are then read as world ones.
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
  // The arc is bent in x and y alone; each point made on it takes the z of a.
  CFxEntityGraphics::BulgePoints(a.x, a.y, b.x, b.y, bulge, [&out, &a](double x, double y) { out.emplace_back(x, y, a.z); });
  out.push_back(b);
}

// One shared copy of each font name, so that every text of a style holds the same string
// (builders on several threads share it).
QString internedFont(const QString& name)
{
  static std::mutex lock;
  static QSet<QString> names;
  std::lock_guard<std::mutex> hold(lock);
  // Past 4096 names the set starts afresh. Texts already made keep their strings, because a
  // QString shares ownership of its data; only the sharing with later texts is lost.
  if (names.size() > 4096)
    names.clear();
  return *names.insert(name);
}

// The font name a style's text is set in: its placed font, in the face of a collection the
// engine chose.
QString styleFontOf(const OdDbTextStyleTableRecord* style)
{
  return internedFont(
    CFxTextShapes::WithFace(OdDbTextStyleFonts::drawnFont(style).qstr(), OdDbTextStyleFonts::drawnFace(style)));
}

// The font name a text of the style's font is set in: with the fallback font the engine's hook
// names when the font lacks characters of the text (one shared copy of that name too).
QString textFontOf(const QString& styleFont, const QString& text)
{
  const QString font = CFxTextPainting::FontFor(styleFont, text);
  // Equal data pointers mean that FontFor handed back the style's own string, which is already the
  // shared copy. Any other string, even one with the same letters, goes through the shared set.
  return font.constData() == styleFont.constData() ? styleFont : internedFont(font);
}

// The points a spline's data is drawn through: its NURBS, else its fit points, else its control
// points (the choice the spline's curve queries make too).
std::vector<OdGePoint3d> splineCurve(int p, const std::vector<OdGePoint3d>& ctrl, const std::vector<double>& knots,
                                     const std::vector<double>& weights, const std::vector<OdGePoint3d>& fit,
                                     const OdGeNurbs::FitData& fitData = OdGeNurbs::FitData())
{
  return OdGeNurbs::drawnPoints(p, ctrl, knots, weights, fit, fitData);
}

std::vector<OdGePoint3d> splinePoints(const OdDbSpline* s)
{
  return splineCurve(s->degree(), s->controlPoints(), s->knots(), s->weights(), s->fitPoints(), s->fitData());
}

// A smooth curve through the points (Catmull-Rom), for splined leaders.
std::vector<QPointF> smoothed(const std::vector<QPointF>& p)
{
  // Two points have nothing to round, and more than 100000 would grow eightfold; both come back
  // unchanged.
  if (p.size() < 3 || p.size() > 100000)
    return p;
  std::vector<QPointF> out;
  // Each span gives eight points from its start on, and the last point is added after the loop: 5
  // points give 4 * 8 + 1 = 33.
  const int steps = 8;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
  {
    // At either end the missing neighbour is replaced by the end point itself. At t = 0 the
    // formula gives p1, so the curve passes through the points it was given.
    const QPointF p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
    for (int k = 0; k < steps; ++k)
    {
      const double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
    }
  }
  out.push_back(p.back());
  return out;
}

// How much the transformation stretches lengths in x and y (for sizes given in its units).
double unitScale(const OdGeMatrix3d& m)
{
  // Measured along the x axis only, with the z part dropped. A length of zero, as when x is seen
  // from its end, or one that is not finite counts as 1, so sizes do not vanish.
  const OdGeVector3d v = m * OdGeVector3d(1, 0, 0);
  const double l = std::hypot(v.x, v.y);
  return std::isfinite(l) && l > 0 ? l : 1.0;
}

// The outline of a viewport's clipping entity on the sheet: a polyline's vertices (arcs
// flattened) or a circle; empty for anything else.
std::vector<QPointF> clipOutline(const OdDbObjectId& id)
{
  std::vector<QPointF> out;
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  if (e.isNull() || e->isErased())
    return out;
  if (const OdDbPolyline* pl = kindOf<OdDbPolyline>(e))
  {
    const unsigned n = pl->numVerts();
    if (n < 2 || n > 100000)
      return out;
    // Flattened in the polyline's own plane, where its arcs are circular, then carried to the
    // world. The segment from the last vertex back to vertex 0 is walked even when the polyline is
    // open, so that the outline encloses an area.
    std::vector<OdGePoint3d> flat { pl->getPointAt3d(0) };
    for (unsigned i = 0; i < n; ++i)
      appendBulge(flat, pl->getPointAt3d(i), pl->getPointAt3d((i + 1) % n), pl->getBulgeAt(i));
    const OdGeMatrix3d m = ocs(pl->normal());
    for (const OdGePoint3d& p : flat)
      out.push_back(xy(m, p));
  }
  else if (const OdDbCircle* c = kindOf<OdDbCircle>(e))
  {
    const OdGeMatrix3d m = ocs(c->normal());
    // The circle becomes 64 points, one every 5.625 degrees, and the first is not repeated.
    for (int i = 0; i < 64; ++i)
    {
      const double t = 2 * kPi * i / 64;
      out.push_back(xy(m, c->center() + OdGeVector3d(std::cos(t), std::sin(t), 0) * c->radius()));
    }
  }
  // Unusable points go first, so that the test for three counts usable ones. Fewer than three
  // enclose nothing; the empty result then means that the viewport is clipped by its box.
  out.erase(std::remove_if(out.begin(), out.end(), [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }),
            out.end());
  if (out.size() < 3)
    out.clear();
  return out;
}
} // namespace

CFxGraphicsBuilder::CFxGraphicsBuilder(const CFxLayerTable& layers, OdDbDatabase* db, CFxBlockGraphics* lists)
  : m_layers(layers), m_db(db), m_lists(lists)
{
  if (db)
  {
    // The drawing's linetype scale multiplies the dash lengths in ScaleDashes; a zero, negative or
    // unusable value counts as 1, or the dashes would lose their length or their sign.
    const double lt = db->getLTSCALE();
    m_ltScale = std::isfinite(lt) && lt > 0 ? lt : 1.0;
  }
}

// Answers with a bit for each listed kind the entity is, base classes included: an attribute
// carries the OdDbText bit too, which is how AddEntity sends it to the text branch.
std::uint32_t CFxGraphicsBuilder::KindsOf(const OdDbEntity* e)
{
  // A drawing has a handful of entity classes: each one's kinds are told once for the builder's
  // life (every entity would otherwise walk its class's parents for each kind tried).
  const OdRxClass* cls = e->isA();
  // The walk asks about one entity several times in a row.
  if (cls && cls == m_classKinds[m_classKindsLast].cls)
    return m_classKinds[m_classKindsLast].kinds;
  for (unsigned i = 0; i < kClassKinds; ++i)
    if (m_classKinds[i].cls == cls)
    {
      m_classKindsLast = i;
      return m_classKinds[i].kinds;
    }
  std::uint32_t kinds = 0;
#define VX_KIND_TEST(T) \
  if (e->isKindOf(T::desc())) \
    kinds |= 1u << kBit##T;
  VX_BUILDER_KINDS(VX_KIND_TEST)
#undef VX_KIND_TEST
  if (cls)
  {
    // The cache is a ring: once it is full the oldest entry gives way, and a class that returns
    // after that is simply tested again.
    m_classKinds[m_classKindsNext] = { cls, kinds };
    m_classKindsLast = m_classKindsNext;
    m_classKindsNext = (m_classKindsNext + 1) % kClassKinds;
  }
  return kinds;
}

// Null for a null entity and for one without the kind's bit. The static cast rests on isKindOf
// having set that bit.
template <class T> const T* CFxGraphicsBuilder::As(const OdDbEntity* e)
{
  return e && (KindsOf(e) & (1u << KindBitOf<T>::value)) ? static_cast<const T*>(e) : nullptr;
}

// The matrix that takes coordinates in the plane of an entity with this normal through the given
// context to the world.
OdGeMatrix3d CFxGraphicsBuilder::InPlane(const OdGeMatrix3d& toWorld, const OdGeVector3d& normal)
{
  // Entities in a row share their plane and context: the product is made again only when one
  // of them differs in a bit.
  if (!m_planeKnown || std::memcmp(&m_planeNormal, &normal, sizeof normal) != 0
      || std::memcmp(m_planeContext.entry, toWorld.entry, sizeof toWorld.entry) != 0)
  {
    // Both factors are stored with their product, as the test above compares them. It compares
    // bytes, so 0.0 against -0.0 merely costs another product.
    m_planeNormal = normal;
    m_planeContext = toWorld;
    m_plane = toWorld * ocs(normal);
    m_planeKnown = true;
  }
  return m_plane;
}

void CFxGraphicsBuilder::Start()
{
  // The arrays keep their memory from one entity to the next (Graphics hands them out by
  // reference); everything else starts afresh.
  m_out.runs.clear();
  m_out.points.clear();
  m_out.texts.clear();
  m_out.box = QRectF();
  m_out.unbounded = false;
  m_out.incomplete = false;
  m_out.hasBlock = false;
  // The viewport record owns vectors, so it is replaced only when the entity before filled it.
  if (m_out.isViewport)
    m_out.viewport = CFxEntityGraphics::Viewport();
  m_out.isViewport = false;
  m_outline = Outline();
  m_hasBox = false;
  // Points are counted apart from the stored array, because an outline-only walk stores none and
  // must still meet the same limits.
  m_points = 0;
  m_work = 0;
  // This also drops the blocks around a list being built, which is why WalkBlock takes the stack
  // away before calling Start and puts it back after.
  m_blockStack.clear();
  m_clip = CFxBlockClipRegion();
}

// Without a single finite point there is no box, and it stays the null rectangle that Start set.
void CFxGraphicsBuilder::Finish()
{
  if (m_hasBox)
    m_out.box = QRectF(QPointF(m_minX, m_minY), QPointF(m_maxX, m_maxY));
}

// A null or erased entity leaves empty graphics. Finish runs after an OdError as well, so the box
// fits the runs that were kept; other exceptions pass through to the caller.
void CFxGraphicsBuilder::Walk(const OdDbEntity* entity, bool outlineOnly, const OdGeMatrix3d& modelTransform)
{
  Start();
  m_outlineOnly = outlineOnly;
  if (entity && !entity->isErased())
  {
    try
    {
      Context context;
      context.toWorld = modelTransform;
      AddEntity(entity, context);
    }
    catch (const OdError&)
    {
      // An entity whose data cannot be drawn shows what was made of it before the fault.
      m_out.incomplete = true;
    }
  }
  Finish();
  m_outlineOnly = false;
}

void CFxGraphicsBuilder::Tell(OdDbDatabase* db, const Message& message)
{
  // Each message once for the life of the process.
  static std::mutex lock;
  static QSet<QString> told;
  {
    // The lock guards the set alone and is released before the warning goes out, so a handler that
    // leads back here does not wait on itself. After 1024 different messages no new one is told,
    // which bounds the set.
    std::lock_guard<std::mutex> hold(lock);
    if (told.contains(message.once) || told.size() >= 1024)
      return;
    told.insert(message.once);
  }
  if (db && db->appServices())
    db->appServices()->warning(OdString(message.text));
}

// Makes the sentence for the user and the key by which Tell counts it. The key joins path, page
// and problem, so many underlays of one unreadable page give one message, while another page of
// the same file gives its own.
CFxGraphicsBuilder::Message CFxGraphicsBuilder::UnderlayMessage(const QString& path, const QString& page, OdResult problem)
{
  const QString file = QDir::toNativeSeparators(path);
  QString text;
  switch (problem)
  {
  case eFileNotFound:
    text = QCoreApplication::translate("CFxGraphicsBuilder", "The PDF file \"%1\" of an underlay is not found; the underlay is not shown.")
             .arg(file);
    break;
  case eCantOpenFile:
    text = QCoreApplication::translate("CFxGraphicsBuilder", "\"%1\" cannot be read as a PDF file; its underlay is not shown.")
             .arg(file);
    break;
  case eInvalidIndex:
    text = QCoreApplication::translate("CFxGraphicsBuilder", "The PDF file \"%1\" has no page %2; its underlay is not shown.")
             .arg(file, page);
    break;
  case eOutOfRange:
    // The two-argument arg fills the places by number, so %1 stays the file and %2 the page though
    // the sentence names the page first.
    text = QCoreApplication::translate("CFxGraphicsBuilder",
                                       "Page %2 of the PDF file \"%1\" takes too much work to draw; its underlay is shown as its frame.")
             .arg(file, page);
    break;
  default:
    text = path.isEmpty()
             ? QCoreApplication::translate("CFxGraphicsBuilder", "A PDF underlay names no file; it is not shown.")
             : QCoreApplication::translate("CFxGraphicsBuilder", "Page %2 of the PDF file \"%1\" cannot be shown; its underlay is not shown.")
                 .arg(file, page);
    break;
  }
  return Message { QStringLiteral("pdf underlay %1|%2|%3").arg(path, page).arg(int(problem)), text };
}

CFxEntityGraphics CFxGraphicsBuilder::Build(const OdDbEntity* entity)
{
  Walk(entity, false);
  // Moving the result out gives away the arrays' memory too; Graphics is the way to keep that
  // memory between entities.
  return std::move(m_out);
}

// The reference is to the builder's own output, so it holds only until the next Build, Graphics or
// Measure on this builder.
const CFxEntityGraphics& CFxGraphicsBuilder::Graphics(const OdDbEntity* entity)
{
  Walk(entity, false);
  return m_out;
}

// The transformation becomes the outermost context: plane and block matrices are multiplied onto
// it, so the runs and the box come out in the transformed space.
const CFxEntityGraphics& CFxGraphicsBuilder::Graphics(const OdDbEntity* entity, const OdGeMatrix3d& modelTransform)
{
  Walk(entity, false, modelTransform);
  return m_out;
}

CFxGraphicsBuilder::Outline CFxGraphicsBuilder::Measure(const OdDbEntity* entity)
{
  // The same walk as Build, whose runs are counted and not kept.
  Walk(entity, true);
  // After an outline-only walk m_out holds no runs, points or texts, because EmitRun, EmitText and
  // Keep skip storing them; its box and flags are filled as usual and copied from here.
  m_outline.box = m_out.box;
  m_outline.unbounded = m_out.unbounded;
  m_outline.incomplete = m_out.incomplete;
  m_outline.hasBlock = m_out.hasBlock;
  m_outline.isViewport = m_out.isViewport;
  m_outline.points = m_points;
  return m_outline;
}

// Counts a run and follows whether the runs share one pen. The first run's pen is the measure,
// with start and count zeroed as they say nothing of the pen; the first run with another layer,
// flag, colour or lineweight sets onePen to false.
void CFxGraphicsBuilder::Keep(const CFxEntityGraphics::Run& run)
{
  if (m_outline.runs == 0)
  {
    m_outline.pen = run;
    m_outline.pen.start = 0;
    m_outline.pen.count = 0;
  }
  else if (run.layer != m_outline.pen.layer || run.flags != m_outline.pen.flags || run.rgb != m_outline.pen.rgb
           || run.lineWeight != m_outline.pen.lineWeight)
    m_outline.onePen = false;
  ++m_outline.runs;
  m_outline.marks = m_outline.marks || run.kind == CFxEntityGraphics::kPointMark;
  if (!m_outlineOnly)
    m_out.runs.push_back(run);
}

// Settles the layer first, because colour, lineweight and linetype may each refer to it. Each of
// those then comes from the entity itself, from the layer or, when set by block, from the pen in
// ctx.inherited.
CFxGraphicsBuilder::Style CFxGraphicsBuilder::StyleOf(const OdDbEntity* e, const Context& ctx) const
{
  Style s;
  s.layer = m_layers.IndexOf(e->layerId());
  // Inside a block, layer 0 stands for the layer of the reference. The inherited layer is already
  // settled, so through nested references on layer 0 the outermost one's layer comes down.
  if (ctx.inBlock && s.layer == m_layers.ZeroIndex())
    s.layer = ctx.inherited.layer;
  const CFxLayerTable::Layer& layer = m_layers.At(s.layer);

  const OdInt16 aci = e->colorIndex();
  // A true colour, zero or more, wins over the index. Index 256 or one out of range means by
  // layer, 0 by block, and 1 to 255 are looked up in the palette.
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
    // A by-block colour that came down as by layer means the reference's layer, not the entity's:
    // a by-block line on layer A, shown by a reference on layer B, takes B's colour.
    s.rgb = (aci == 0 && ctx.inherited.colorByLayer) ? m_layers.At(ctx.inherited.layer).rgb : layer.rgb;
  }

  // The lineweight follows the colour's path: by layer becomes a flag, by block copies the
  // inherited value or flag, and inside a block the flag is at once replaced by the layer's
  // number.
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

  // A null linetype counts as by layer. Without a database the two special ids cannot be
  // recognised, and the id is looked up as it stands.
  OdDbObjectId linetype = e->linetypeId();
  if (m_db && (linetype.isNull() || linetype == m_db->getLinetypeByLayerId()))
    linetype = layer.linetype;
  else if (m_db && linetype == m_db->getLinetypeByBlockId())
    linetype = ctx.inherited.linetype;
  s.dashes = m_layers.DashesOf(linetype);
  ScaleDashes(s.dashes, e->linetypeScale());
  return s;
}

// Collects what a reference hands down to its contents for by-block values and for layer 0.
CFxGraphicsBuilder::Inherited CFxGraphicsBuilder::InheritedFrom(const Style& style, const OdDbEntity* e,
                                                                const Context& ctx) const
{
  Inherited in;
  in.layer = style.layer;
  in.colorByLayer = (style.flags & CFxEntityGraphics::kColorByLayer) != 0;
  in.rgb = style.rgb;
  in.lineWeightByLayer = (style.flags & CFxEntityGraphics::kLineWeightByLayer) != 0;
  in.lineWeight = style.lineWeight;
  // Settled again by the rules of StyleOf, since a Style holds dashes and no linetype id; the two
  // places have to agree. Handing down the id lets each child cut the dashes by its own linetype
  // scale.
  OdDbObjectId linetype = e->linetypeId();
  if (m_db && (linetype.isNull() || linetype == m_db->getLinetypeByLayerId()))
    linetype = m_layers.At(style.layer).linetype;
  else if (m_db && linetype == m_db->getLinetypeByBlockId())
    linetype = ctx.inherited.linetype;
  in.linetype = linetype;
  return in;
}

void CFxGraphicsBuilder::ScaleDashes(std::vector<double>& dashes, double scale) const
{
  if (dashes.empty())
    return;
  // A scale that is zero, negative or not finite counts as 1; a negative one would swap dashes and
  // gaps.
  if (!std::isfinite(scale) || scale <= 0)
    scale = 1.0;
  // A display list is drawn scaled to the world: its dashes are cut shorter by that scale.
  m_dashed = true;
  // For example a dash of 0.5 with an entity scale of 2, a drawing scale of 10 and a list drawn at
  // 4 becomes 0.5 * 2 * 10 / 4 = 2.5, which is 10 long once drawn.
  for (double& d : dashes)
    d *= scale * m_ltScale / m_worldScale;
}

// Widens the box by points that stand for a shape already given to AddRun, such as the arcs of a
// bulged run. Under a clip the cut pieces widen it through EmitRun, and the uncut shape must not
// count.
void CFxGraphicsBuilder::Extend(const QPointF& p)
{
  if (m_clip.IsEmpty())
    Grow(p);
}

std::vector<QPointF> CFxGraphicsBuilder::HullOf(std::vector<QPointF> points)
{
  return FxPlaneHull(points);
}

void CFxGraphicsBuilder::Grow(const QPointF& p)
{
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
    return;
  if (!m_hasBox)
  {
    m_minX = m_maxX = p.x();
    m_minY = m_maxY = p.y();
    m_hasBox = true;
  }
  else
  {
    m_minX = std::min(m_minX, p.x());
    m_maxX = std::max(m_maxX, p.x());
    m_minY = std::min(m_minY, p.y());
    m_maxY = std::max(m_maxY, p.y());
  }
  // Set only while the contents of a shared list are built: the points gathered here become the
  // list's outline.
  if (m_outlinePoints)
  {
    m_outlinePoints->push_back(p);
    // The hull replaces its points each time the threshold is reached. The next threshold is at
    // least twice the hull's size, so a hull of 5000 points is not made again before 10000, and
    // not at every new point.
    if (m_outlinePoints->size() >= m_outlineReduceAt)
    {
      *m_outlinePoints = HullOf(std::move(*m_outlinePoints));
      m_outlineReduceAt = std::max<std::size_t>(kOutlineReduceAt, 2 * m_outlinePoints->size());
    }
  }
}

void CFxGraphicsBuilder::AddRun(const Style& style, CFxEntityGraphics::Kind kind, const std::vector<QPointF>& pts)
{
  AddRun(style, kind, pts.data(), pts.size());
}

void CFxGraphicsBuilder::AddRun(const Style& style, CFxEntityGraphics::Kind kind, std::initializer_list<QPointF> pts)
{
  AddRun(style, kind, pts.begin(), pts.size());
}

// The gate between shapes and output: clipping happens here and nowhere before. Texts, pictures
// and references to lists do not pass it; EmitText, AddPdfUnderlay and AddThroughList test the
// clip themselves.
void CFxGraphicsBuilder::AddRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count)
{
  if (count == 0)
    return;
  if (!m_clip.IsEmpty())
    ClipRun(style, kind, pts, count);
  else
    EmitRun(style, kind, pts, count);
}

// Joins a style's pen to a stretch of the points or texts. A run has no place for dashes, so
// whoever draws a dashed line must have cut it into segments before.
CFxEntityGraphics::Run CFxGraphicsBuilder::RunOf(const Style& style, CFxEntityGraphics::Kind kind, std::uint32_t start,
                                                 std::size_t count)
{
  CFxEntityGraphics::Run run;
  run.start = start;
  run.count = static_cast<std::uint32_t>(count);
  run.layer = style.layer;
  run.kind = kind;
  run.flags = style.flags;
  run.rgb = style.rgb;
  run.lineWeight = style.lineWeight;
  return run;
}

void CFxGraphicsBuilder::EmitRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count)
{
  if (count == 0)
    return;
  // The start is the counted position, which equals the size of the stored array in a full walk
  // and stays meaningful when nothing is stored.
  const CFxEntityGraphics::Run run = RunOf(style, kind, static_cast<std::uint32_t>(m_points), count);
  // A run that would pass the limit is dropped whole, not shortened, since part of an arc's or a
  // loop's points would mean something else. A shorter run after it may still fit.
  if (m_points + count > kMaxPoints)
  {
    m_out.incomplete = true;
    return;
  }
  m_points += count;
  if (!m_outlineOnly)
    m_out.points.insert(m_out.points.end(), pts, pts + count);
  Keep(run);
  // These kinds keep axes, directions, parameters or bulges among their points, which must not
  // widen the box; AddArc, AddBulged and the ray branches of AddEntity widen it themselves. A
  // gradient's first three points are skipped for the same reason, and Grow ignores the NaNs that
  // end loops.
  if (kind != CFxEntityGraphics::kArc && kind != CFxEntityGraphics::kCircleArc && kind != CFxEntityGraphics::kCircle
      && kind != CFxEntityGraphics::kRay && kind != CFxEntityGraphics::kXline && kind != CFxEntityGraphics::kBulged)
    for (std::size_t i = kind == CFxEntityGraphics::kGradient ? 3 : 0; i < count; ++i)
      Grow(pts[i]);
}

// Cuts one run by the boundaries in force and emits what shows. Lines and curves come out as
// polylines, because a cut arc or bulge no longer fits the form it was stored in; segments, points
// and areas keep their way of storing.
void CFxGraphicsBuilder::ClipRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count)
{
  using G = CFxEntityGraphics;
  std::vector<std::vector<QPointF>> pieces;
  const auto emitPieces = [&] {
    for (const std::vector<QPointF>& piece : pieces)
      EmitRun(style, G::kPolyline, piece.data(), piece.size());
  };
  G::Run run;
  run.kind = kind;
  run.count = static_cast<std::uint32_t>(count);
  switch (kind) {
  case G::kPolyline:
  case G::kClosed:
    m_clip.ClipPolyline(pts, count, kind == G::kClosed, pieces);
    emitPieces();
    return;
  case G::kSegments:
  {
    // Pairs of points; a dot (both the same) shows where its point shows.
    std::vector<QPointF> segs;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      if (pts[i] == pts[i + 1]) {
        if (m_clip.Shows(pts[i]))
          segs.insert(segs.end(), { pts[i], pts[i] });
        continue;
      }
      pieces.clear();
      m_clip.ClipPolyline(pts + i, 2, false, pieces);
      // A boundary can split one segment into several pieces, and each is written back as pairs to
      // keep the run one of separate segments: a piece of 3 points gives 2 pairs.
      for (const std::vector<QPointF>& piece : pieces)
        for (std::size_t k = 0; k + 1 < piece.size(); ++k)
          segs.insert(segs.end(), { piece[k], piece[k + 1] });
    }
    EmitRun(style, kind, segs.data(), segs.size());
    return;
  }
  case G::kArc:
  case G::kCircleArc:
  case G::kCircle:
  {
    G::Arc arc;
    if (!G::ArcOf(run, pts, arc) || !std::isfinite(arc.start) || !std::isfinite(arc.end))
      return;
    // Flattened finely enough for any zoom at which the arc is not much larger than the view.
    const double sweep = std::min(std::fabs(arc.end - arc.start), G::kTurn);
    // The number of steps follows the share of a whole turn, from 8 up to 512: a quarter turn gets
    // 0.25 * 512 = 128.
    const int n = std::clamp(int(std::ceil(sweep / G::kTurn * 512.0)), 8, 512);
    const bool whole = sweep >= G::kTurn;
    std::vector<QPointF> flat;
    flat.reserve(std::size_t(n) + 1);
    // A whole turn leaves out its last point, which would repeat the first, and is cut as a closed
    // line; anything less keeps both ends and is cut as an open one.
    for (int i = 0; i <= n - (whole ? 1 : 0); ++i) {
      const double t = arc.start + (arc.end - arc.start) * double(i) / double(n);
      flat.push_back(arc.centre + arc.first * std::cos(t) + arc.second * std::sin(t));
    }
    m_clip.ClipPolyline(flat.data(), flat.size(), whole, pieces);
    emitPieces();
    return;
  }
  case G::kBulged:
  {
    std::vector<QPointF> flat;
    G::Run flatRun;
    // The bulges are turned into the points they stand for first, since a boundary may cross an
    // arc between two vertices.
    if (!G::FlattenBulged(run, pts, flat, flatRun))
      return;
    m_clip.ClipPolyline(flat.data(), flat.size(), flatRun.kind == G::kClosed, pieces);
    emitPieces();
    return;
  }
  case G::kPoints:
  case G::kPointMark:
  {
    std::vector<QPointF> shown;
    for (std::size_t i = 0; i < count; ++i)
      if (m_clip.Shows(pts[i]))
        shown.push_back(pts[i]);
    EmitRun(style, kind, shown.data(), shown.size());
    return;
  }
  case G::kFilled:
  case G::kFill:
  case G::kMask:
  case G::kGradient:
  {
    // The area's loops (a filled polygon is one), cut by the boundaries as areas.
    const std::size_t first = kind == G::kGradient ? 3 : 0;
    if (count < first)
      return;
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    QPolygonF loop;
    // A loop ends at a point that is not finite or at the end of the run, which is how a kFilled
    // polygon, having no end mark, is closed. Loops of fewer than three points enclose nothing and
    // are dropped.
    const auto close = [&] {
      if (loop.size() >= 3)
        area.addPolygon(loop), area.closeSubpath();
      loop.clear();
    };
    for (std::size_t i = first; i < count; ++i) {
      if (!std::isfinite(pts[i].x()) || !std::isfinite(pts[i].y()))
        close();
      else
        loop.append(pts[i]);
    }
    close();
    // A gradient's axis and second colour are carried over uncut, so the part that shows has the
    // same colours as it would have in the whole area.
    std::vector<QPointF> out(pts, pts + first);
    const QPainterPath shown = m_clip.ClipArea(area);
    const QPointF end(std::nan(""), std::nan(""));
    for (const QPolygonF& polygon : shown.toSubpathPolygons()) {
      if (polygon.size() < 3)
        continue;
      out.insert(out.end(), polygon.begin(), polygon.end());
      out.push_back(end);
    }
    // Nothing is emitted when only the gradient's head is left. A cut polygon may fall into
    // several loops, which kFilled cannot hold, so it becomes a kFill.
    if (out.size() > first)
      EmitRun(style, kind == G::kFilled ? G::kFill : kind, out.data(), out.size());
    return;
  }
  case G::kRay:
  case G::kXline:
  {
    // The piece within reach of every boundary is cut as a segment; beyond it a line shows
    // only where no boundary keeps its inside, and goes on from there as a ray.
    if (count < 2)
      return;
    const QPointF base = pts[0];
    QPointF dir = pts[1];
    const double len = std::hypot(dir.x(), dir.y());
    if (!(len > 0) || !std::isfinite(len))
      return;
    dir /= len;
    const QRectF box = m_clip.Bounds();
    double t0 = 0.0, t1 = 0.0;
    bool first = true;
    // Projecting the box's corners on the unit direction gives the stretch of the line that can
    // meet a boundary; the margin widens it by its own length plus 1. Corners from 2 to 10 give a
    // margin of 9 and a stretch from -7 to 19.
    for (const QPointF& c : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() }) {
      const double t = QPointF::dotProduct(c - base, dir);
      t0 = first ? t : std::min(t0, t);
      t1 = first ? t : std::max(t1, t);
      first = false;
    }
    const double margin = 1.0 + (t1 - t0);
    t0 -= margin;
    t1 += margin;
    // A ray begins at its base, so nothing before 0 counts. When the boundaries lie far enough
    // behind the base both ends become 0, and no segment is cut.
    if (kind == G::kRay)
      t0 = std::max(t0, 0.0), t1 = std::max(t1, 0.0);
    if (t1 > t0) {
      const QPointF seg[2] = { base + dir * t0, base + dir * t1 };
      m_clip.ClipPolyline(seg, 2, false, pieces);
      emitPieces();
    }
    if (m_clip.IsBounded())
      return;
    const QPointF ahead[2] = { base + dir * t1, dir };
    EmitRun(style, G::kRay, ahead, 2);
    // A ray goes on one way only; a construction line also goes on backwards from t0, as a second
    // ray with the direction turned round.
    if (kind == G::kXline) {
      const QPointF behind[2] = { base + dir * t0, -dir };
      EmitRun(style, G::kRay, behind, 2);
    }
    return;
  }
  // Texts are kept or dropped whole in EmitText and are not cut here.
  case G::kText:
    return;
  }
}

void CFxGraphicsBuilder::AddBulged(const Style& style, const std::vector<OdGePoint3d>& pts,
                                   const std::vector<double>& bulges, bool closed, const std::vector<QPointF>& flat)
{
  const std::size_t n = pts.size(), segments = closed ? n : n - 1;
  std::vector<QPointF>& kept = m_kept;
  kept.clear();
  kept.emplace_back(double(n), closed ? 1.0 : 0.0);
  for (const OdGePoint3d& p : pts)
    kept.emplace_back(p.x, p.y);
  // Two bulges share a point, and an odd last one is paired with 0. A closed line of 4 vertices
  // takes 1 + 4 + 2 = 7 points; FlattenBulged refuses a run whose count differs from BulgedCount,
  // so this layout and that formula must change together.
  for (std::size_t i = 0; i < segments; i += 2)
    kept.emplace_back(bulges[i], i + 1 < segments ? bulges[i + 1] : 0.0);
  AddRun(style, CFxEntityGraphics::kBulged, kept);
  // The box of the points it stands for.
  for (const QPointF& p : flat)
    Extend(p);
}

// Emits a line through world points, cut into dashes when the style has any. Unusable points are
// taken out first and their neighbours joined; a single point left over is emitted as a dot. The
// vector handed in is changed in place.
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
  // The first point is repeated so that the dashes also run along the closing segment; it is taken
  // away again below if the line stays continuous.
  if (closed)
    pts.push_back(pts.front());
  double length = 0.0, pattern = 0.0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    length += std::hypot(pts[i].x() - pts[i - 1].x(), pts[i].y() - pts[i - 1].y());
  for (double d : style.dashes)
    pattern += std::fabs(d);
  // The number of pieces is estimated before any cutting: a length of 1000 with a pattern of 4
  // dashes totalling 0.01 would make 400000, so the line is drawn continuous. A pattern without
  // length, which could not advance along the line, goes the same way.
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
  // The place in the pattern is kept from one segment to the next, so dashes run on round the
  // corners and do not start anew at each vertex.
  std::size_t dash = 0;
  double left = std::fabs(style.dashes[0]);
  // A leading 0 counts as drawing: its first step has no length and leaves a dot at the start of
  // the line.
  bool drawing = style.dashes[0] >= 0;
  // A positive entry draws and a negative one is a gap: a line of 10 with the pattern 6, -2 gives
  // the segments from 0 to 6 and from 8 to 10.
  for (std::size_t i = 1; i < pts.size(); ++i)
  {
    QPointF a = pts[i - 1];
    const QPointF b = pts[i];
    double seg = std::hypot(b.x() - a.x(), b.y() - a.y());
    while (seg > 0)
    {
      const double step = std::min(left, seg);
      // Each step ends at whichever comes first, the end of the dash or of the segment. With 3
      // left of a dash on a segment of 10, c lies 0.3 of the way to b and 7 remain for the next
      // entries.
      const QPointF c = a + (b - a) * (step / seg);
      if (drawing)
      {
        segs.push_back(a);
        segs.push_back(c);
      }
      a = c;
      seg -= step;
      left -= step;
      // The tolerance keeps a rounding remainder from being walked as a tiny dash of its own.
      if (left <= 1e-12)
      {
        dash = (dash + 1) % style.dashes.size();
        const double d = style.dashes[dash];
        // A dot takes up no length, so it is written at once and the pattern moves on to the entry
        // after it.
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
  // The dashes alone have widened the box so far; the line's own points are added so that a line
  // ending in a gap keeps its full extent.
  for (const QPointF& p : pts)
    Extend(p);
}

// Emits centre + cos t * u + sin t * v for t from start to end, where toWorld maps the space that
// the centre and axes are given in. Circles, arcs, ellipses and the round caps of multilines share
// it.
void CFxGraphicsBuilder::AddArc(const Style& style, const OdGePoint3d& centre, const OdGeVector3d& u,
                                const OdGeVector3d& v, double start, double end, const OdGeMatrix3d& toWorld)
{
  if (!finite(centre) || !finite(u) || !finite(v) || !std::isfinite(start) || !std::isfinite(end))
    return;
  const OdGeArcSpan span(start, end, true);
  start = span.start();
  end = span.end();
  const QPointF c = xy(toWorld, centre);
  // The axes are taken as differences of two mapped points, which leaves the matrix's translation
  // out of them.
  const QPointF c0 = xy(toWorld, OdGePoint3d::kOrigin);
  const QPointF pu = xy(toWorld, OdGePoint3d::kOrigin + u) - c0;
  const QPointF pv = xy(toWorld, OdGePoint3d::kOrigin + v) - c0;
  // Dashes can be cut only along points, so the arc is flattened at 16 steps a radian, from 8 up
  // to 512: a quarter turn of 1.571 gives 25.1, so 26 steps. A full circle repeats its first point
  // at the end and is therefore passed on as open.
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
  // Circles and circular arcs in the view's plane keep their radius alone.
  QPointF stored[4];
  std::uint32_t count = 0;
  const CFxEntityGraphics::Kind kind = CFxEntityGraphics::StoreArc({ c, pu, pv, start, end }, stored, count);
  AddRun(style, kind, stored, count);
  // The box of the whole ellipse holds the arc.
  const double hx = std::hypot(pu.x(), pv.x()), hy = std::hypot(pu.y(), pv.y());
  // The half extents are the hypotenuses of the axes' x and y parts, which also hold for a turned
  // ellipse. Axes (3, 0) and (0, 2) reach 3 each way in x and 2 in y.
  Extend(QPointF(c.x() - hx, c.y() - hy));
  Extend(QPointF(c.x() + hx, c.y() + hy));
}

// The lists run side by side, one entry a vertex: bulge and widths i belong to the segment from
// vertex i to the next. Points are in the plane that toWorld maps. Thin lines become one run, wide
// ones a filled band for each segment.
void CFxGraphicsBuilder::AddPolyline(const Style& style, const std::vector<OdGePoint3d>& pts,
                                     const std::vector<double>& bulges, const std::vector<double>& startWidths,
                                     const std::vector<double>& endWidths, bool closed, const OdGeMatrix3d& toWorld)
{
  const std::size_t n = pts.size();
  if (n == 0)
    return;
  const std::size_t segments = closed ? n : n - 1;
  // The choice is made for the polyline as a whole: one positive width at any vertex sends every
  // segment through the bands below.
  bool wide = false;
  for (std::size_t i = 0; i < n; ++i)
    wide = wide || startWidths[i] > 0 || endWidths[i] > 0;
  if (!wide)
  {
    // Arcs are flattened in the polyline's plane, where they are circular, and carried to the
    // world after that. The buffers are members only to keep their memory from one polyline to the
    // next.
    std::vector<OdGePoint3d>& flat = m_flat;
    flat.clear();
    flat.push_back(pts[0]);
    for (std::size_t i = 0; i < segments; ++i)
      appendBulge(flat, pts[i], pts[(i + 1) % n], bulges[i]);
    // The closing segment ended on the first vertex again; the closed kinds join the last point to
    // the first themselves, so the repeat goes.
    if (closed && flat.size() > 1)
      flat.pop_back();
    std::vector<QPointF>& world = m_curve;
    world.clear();
    for (const OdGePoint3d& p : flat)
      world.push_back(xy(toWorld, p));
    // A polyline of arcs in the drawing's own plane keeps its vertices and bulges rather than
    // the points of its arcs; whatever else, dashes, a plane of its own or points that are not
    // all usable, is kept as the points.
    if (style.dashes.empty() && n >= 2 && isIdentity(toWorld)
        && CFxEntityGraphics::BulgedCount(n, closed) < world.size() && m_points + world.size() <= kMaxPoints
        && std::all_of(world.begin(), world.end(), [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }))
    {
      // Reached only when the vertices and bulges take fewer points than the flattened line. An
      // open line of 4 vertices without arcs would need 1 + 4 + 2 = 7 against 4, and is kept as
      // its points.
      AddBulged(style, pts, bulges, closed, world);
      return;
    }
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
      // The band's direction at a point is that towards the next one, and at the last point that
      // from the one before.
      double dx = (k + 1 < flat.size() ? q.x - p.x : p.x - o.x), dy = (k + 1 < flat.size() ? q.y - p.y : p.y - o.y);
      const double len = std::hypot(dx, dy);
      // Points that coincide have no direction; the x axis is taken, so that nothing is divided by
      // zero.
      if (len < 1e-300)
        dx = 1, dy = 0;
      else
        dx /= len, dy /= len;
      // The width goes evenly by the number of the point and is halved for either side. From 2 to
      // 4 over 5 points, the middle one lies (2 + 2 * 2 / 4) / 2 = 1.5 off the centre line.
      const double w = (w0 + (w1 - w0) * double(k) / double(std::max<std::size_t>(flat.size() - 1, 1))) / 2.0;
      left.push_back(xy(toWorld, OdGePoint3d(p.x - dy * w, p.y + dx * w, p.z)));
      right.push_back(xy(toWorld, OdGePoint3d(p.x + dy * w, p.y - dx * w, p.z)));
    }
    // The left side forwards and the right side backwards make one ring round the band.
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    AddRun(solid, CFxEntityGraphics::kFilled, left);
  }
}

// Places a single line of text. The string is measured in text units, where the height is 1,
// justified in those units, then scaled, slanted, turned and moved within its plane, and last
// carried to the world.
void CFxGraphicsBuilder::AddText(const Style& style, const OdDbEntity* entity, const Context& ctx)
{
  const OdDbText* text = static_cast<const OdDbText*>(entity);
  QString string = CFxTextCodes::Shown(text->textString().qstr());
  if (const OdDbAttributeDefinition* def = As<OdDbAttributeDefinition>(entity))
    if (!ctx.inBlock && string.isEmpty())
      string = def->tag().qstr();   // a definition outside a block shows its tag
  if (string.isEmpty())
    return;
  double height = text->height();
  // Texts in a row mostly share their style: its font and height are read once for them.
  const OdDbObjectId styleId = text->textStyle();
  if (!m_textStyle.known || m_textStyle.id != styleId)
  {
    m_textStyle = TextStyle();
    // Marked as known before the style is opened, so a style that cannot be opened is remembered
    // too and is not tried again for each text that follows.
    m_textStyle.known = true;
    m_textStyle.id = styleId;
    OdDbTextStyleTableRecordPtr ts = OdDbTextStyleTableRecord::cast(styleId.openObject());
    if (!ts.isNull())
    {
      m_textStyle.size = ts->textSize();
      m_textStyle.family = styleFontOf(ts.get());
    }
  }
  const QString family = textFontOf(m_textStyle.family, string);
  // The height falls back from the text to its style and then to 2.5. A height of 0 would make a
  // matrix that cannot be inverted, which EmitText refuses.
  if (!(height > 0) && m_textStyle.size > 0)
    height = m_textStyle.size;
  if (!(height > 0) || !std::isfinite(height))
    height = 2.5;
  double widthFactor = text->widthFactor();
  if (!(widthFactor > 0) || !std::isfinite(widthFactor))
    widthFactor = 1.0;
  const CFxTextShapes::Metrics m = CFxTextShapes::Instance().Measure(string, family);
  const double w = m.width;
  double rotation = std::isfinite(text->rotation()) ? text->rotation() : 0.0;
  const int hmode = text->horizontalMode(), vmode = text->verticalMode();
  // Only a text set left on its baseline hangs on its position; with any other justification the
  // alignment point is the anchor.
  OdGePoint3d anchor = (hmode == 0 && vmode == 0) ? text->position() : text->alignmentPoint();
  double dx = 0.0, dy = 0.0;
  // These two modes stretch the text between two points. With a measured width of 5, a width
  // factor of 1 and points 20 apart, kTextAlign makes the height 20 / (5 * 1) = 4; kTextFit keeps
  // a height of 2 and makes the width factor 20 / (5 * 2) = 2. Points that coincide, or a text
  // without width, leave both as they were.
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
    // The shifts are in text units and are applied before scaling: the middle takes off half the
    // measured width, the bottom lifts the text by its descent, and the top lowers it by one whole
    // height.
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
  // In a QTransform the last call acts first on a point: it is shifted for justification, slanted,
  // scaled, turned and then moved to the anchor. Another order of these calls would slant or shift
  // in the wrong units.
  QTransform local;
  local.translate(anchor.x, anchor.y);
  local.rotateRadians(rotation);
  local.scale(height * widthFactor * (text->isMirroredInX() ? -1 : 1), height * (text->isMirroredInY() ? -1 : 1));
  // The slant is held within 1.4 radians, short of the right angle, where the tangent grows
  // without bound.
  local.shear(std::tan(std::clamp(oblique, -1.4, 1.4)), 0);
  local.translate(dx, dy);
  // From the text's plane into the world.
  const OdGeMatrix3d toWorld = InPlane(ctx.toWorld, text->normal());
  auto map = [&](double x, double y) {
    const QPointF p = local.map(QPointF(x, y));
    return xy(toWorld, OdGePoint3d(p.x(), p.y(), anchor.z));
  };
  // The origin and the two unit steps, mapped through the plane, fix the whole matrix. Text in a
  // tilted plane is thereby drawn as it looks from above, foreshortened.
  const QPointF o = map(0, 0), ex = map(1, 0) - o, ey = map(0, 1) - o;
  EmitText(style, string, family, QTransform(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y()), w, m.descent);
}

void CFxGraphicsBuilder::EmitText(const Style& style, const QString& string, const QString& family,
                                  const QTransform& textToWorld, double w, double descent)
{
  if (string.isEmpty())
    return;
  // Refuses a matrix that is not finite or that squeezes the text to a line, as for a text whose
  // plane is seen from its edge.
  if (!std::isfinite(std::hypot(textToWorld.m21(), textToWorld.m22())) || !textToWorld.isInvertible())
    return;
  std::vector<QPointF> corners;
  // The text's rectangle in its own units: from the descent below the baseline up to 1, and from 0
  // to its advance.
  for (const QPointF& c : { QPointF(0, -descent), QPointF(w, -descent), QPointF(w, 1), QPointF(0, 1) })
    corners.push_back(textToWorld.map(c));
  // Within a clipped reference a text shows only when the whole of it does.
  if (!m_clip.IsEmpty() && !m_clip.ShowsWhole(corners))
    return;
  // For a text run, start is the index in the texts and not in the points. In an outline-only walk
  // no texts are stored and it stays 0.
  const CFxEntityGraphics::Run run = RunOf(style, CFxEntityGraphics::kText, static_cast<std::uint32_t>(m_out.texts.size()), 1);
  if (!m_outlineOnly)
  {
    CFxEntityGraphics::Text& t = m_out.texts.emplace_back();
    t.text = string;
    t.family = CFxTextShapes::Instance().FamilyNumber(family);
    t.SetToWorld(textToWorld);
    t.width = w;
  }
  Keep(run);
  // Grow and not Extend, since a text that passed the clip test shows as a whole and counts for
  // the box.
  for (const QPointF& c : corners)
    Grow(c);
}

// Draws a reference in two rounds over the copies of its array: first the attributes, then the
// block's contents, through a shared list where that is possible and by walking the block where it
// is not.
void CFxGraphicsBuilder::AddBlockReference(const OdDbEntity* entity, const Context& ctx, const Style& style)
{
  const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(entity);
  const OdGeVector3d scale = ref->scaleFactors();
  if (!finite(scale) || !finite(ref->position()) || !std::isfinite(ref->rotation()))
    return;
  // An array of copies: each one moved by its column and row along the reference's own axes.
  const long columns = ref->columnCount(), rows = ref->rowCount();
  const double cs = ref->columnSpacing(), rs = ref->rowSpacing();
  // Takes the reference's own axes to its parent's: first the rotation about z within the plane,
  // then the plane's turn into space. The spacing between copies goes through it as well, so a
  // turned reference has a turned array.
  const OdGeMatrix3d frame = ocs(ref->normal()) * OdGeMatrix3d::rotation(ref->rotation(), OdGeVector3d(0, 0, 1));
  std::vector<OdGeMatrix3d> copies;
  if (columns * rows > kMaxCopies)
  {
    // More copies than can be told apart: the frame of the whole array, and its first copy.
    m_out.incomplete = true;
    // The far corner lies one spacing less than the count away: 4 columns 10 apart reach 30.
    const OdGeVector3d across = frame * OdGeVector3d(cs * double(columns - 1), 0, 0);
    const OdGeVector3d up = frame * OdGeVector3d(0, rs * double(rows - 1), 0);
    const OdGePoint3d p = ref->position();
    AddCurve(style, { xy(ctx.toWorld, p), xy(ctx.toWorld, p + across), xy(ctx.toWorld, p + across + up), xy(ctx.toWorld, p + up) },
             true);
    copies.push_back(OdGeMatrix3d());
  }
  else
    for (long r = 0; r < rows; ++r)
      for (long c = 0; c < columns; ++c)
        copies.push_back(OdGeMatrix3d::translation(frame * OdGeVector3d(cs * double(c), rs * double(r), 0)));
  // A missing block does not stop the reference here: its attributes are still drawn below, with a
  // base point of zero in the unused matrix.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
  const OdGePoint3d base = block.isNull() ? OdGePoint3d() : block->origin();
  OdGeMatrix3d s;
  s(0, 0) = scale.x;
  s(1, 1) = scale.y;
  s(2, 2) = scale.z;
  // Read from the right: the block's base point goes to the origin, then come scale, rotation and
  // plane, and last the move to the insertion point. With base (1, 0), scale 2, no rotation and
  // position (10, 0), the block's point (3, 0) lands on (14, 0).
  const OdGeMatrix3d toParent = OdGeMatrix3d::translation(ref->position().asVector()) * frame * s
                                * OdGeMatrix3d::translation(-base.asVector());
  // A clipped reference shows, in each copy, what its boundary (in the block's coordinates)
  // lets show, attributes included.
  OdDbBlockClip clip;
  const bool clipped = !block.isNull() && finite(base) && OdDbBlockClip::of(ref, clip);
  // Takes the boundary off again at the end of each copy, and also when an OdError leaves the
  // loop, so that pushes and pops stay paired. It does nothing when the copy pushed none.
  struct ClipScope
  {
    CFxBlockClipRegion* region = nullptr;
    ~ClipScope()
    {
      if (region)
        region->Pop();
    }
  };
  // The copies of an array are moved copies of the first: they share its boundary (and the
  // index of its sides), moved as its first point is.
  CFxBlockClipRegion::Boundary shared;
  QPointF sharedAt;
  const auto clipCopy = [&](const OdGeMatrix3d& shift, ClipScope& scope) {
    if (!clipped)
      return;
    const OdGeMatrix3d toWorld = ctx.toWorld * shift * toParent;
    const QPointF at = clip.boundary.empty() ? QPointF() : xy(toWorld, clip.boundary.front());
    if (shared)
      m_clip.Push(shared, at - sharedAt, clip.inverted);
    else
    {
      std::vector<QPointF> boundary;
      boundary.reserve(clip.boundary.size());
      for (const OdGePoint3d& p : clip.boundary)
        boundary.push_back(xy(toWorld, p));
      // The first copy makes the boundary from the block's coordinates and notes where its first
      // point fell; later copies are pushed by their distance from there.
      m_clip.Push(std::move(boundary), clip.inverted);
      shared = m_clip.Last();
      sharedAt = at;
    }
    scope.region = &m_clip;
  };
  // Attributes belong to the reference's own space; every copy shows them.
  for (const OdGeMatrix3d& shift : copies)
  {
    ClipScope scope;
    clipCopy(shift, scope);
    // Attributes already lie in the space around the reference, so their context gets the copy's
    // shift and not toParent, which would place them a second time.
    Context moved = ctx;
    moved.toWorld = ctx.toWorld * shift;
    for (const OdDbObjectId& id : ref->attributeIds())
    {
      OdDbAttributePtr attr = OdDbAttribute::cast(id.openObject());
      if (!attr.isNull() && !attr->isErased() && !attr->isInvisible())
        AddEntity(attr.get(), moved);
    }
  }
  // The attributes come before this test, so a frozen layer on the reference takes away the
  // block's contents and not the attributes.
  if (m_layers.At(style.layer).frozen)
    return;
  if (block.isNull() || !finite(base))
    return;
  for (const OdGeMatrix3d& shift : copies)
  {
    // Tested between copies as well, so that an array stops once its blocks have used up the work,
    // and the rest of the copies are not begun.
    if (m_work > kMaxWork)
      break;
    // A shared list holds the contents uncut, so a clipped reference is walked for each copy.
    if (!clipped && AddThroughList(block.get(), ctx.toWorld * shift * toParent, entity, ctx, style))
      continue;
    ClipScope scope;
    clipCopy(shift, scope);
    AddBlockContents(block.get(), ctx.toWorld * shift * toParent, entity, ctx, style);
  }
}

// Draws the block through a list built once for the block and the inherited pen, leaving only a
// short run here. True means that the copy is dealt with, also when it is empty, nested too deeply
// or over the point limit; false tells the caller to walk the contents.
bool CFxGraphicsBuilder::AddThroughList(const OdDbBlockTableRecord* block, const OdGeMatrix3d& M, const OdDbEntity* owner,
                                        const Context& ctx, const Style& style)
{
  if (!m_lists || !m_clip.IsEmpty())
    return false;
  // In the plane (x and y of the world do not depend on the block's z) and one scale for both
  // axes (dashes and arcs then look the same through the list as walked).
  const double a = M(0, 0), b = M(1, 0), c = M(0, 1), d = M(1, 1);
  if (M(0, 2) != 0.0 || M(1, 2) != 0.0 || !std::isfinite(M(0, 3)) || !std::isfinite(M(1, 3)))
    return false;
  const double xx = a * a + b * b, yy = c * c + d * d;
  // xx and yy are the squared lengths of the mapped axes, which must be equal and at right angles
  // to within 1e-9. Turned and mirrored references pass: scales 2 and -2 give 4 and 4. Scales 2
  // and 3 give 4 and 9, so that block is walked.
  if (!std::isnormal(xx) || !std::isfinite(yy) || std::fabs(xx - yy) > 1e-9 * xx || std::fabs(a * c + b * d) > 1e-9 * xx)
    return false;
  // The scale all the way to the world: a reference of scale 2 within a list drawn at 3 asks for
  // contents made for 6.
  const double scale = m_worldScale * std::sqrt(xx);
  if (!std::isnormal(scale))
    return false;
  // A block already on the stack contains itself, directly or through others. The answer is true
  // because walking the contents would stop at the same test.
  if (ctx.depth >= kMaxDepth
      || std::find(m_blockStack.begin(), m_blockStack.end(), block->objectId().stub()) != m_blockStack.end())
  {
    m_out.incomplete = true;
    return true;
  }
  const Inherited in = InheritedFrom(style, owner, ctx);
  // What the contents take from outside goes into the key: the block and each inherited part of
  // the pen. References that differ only in place or turn share a list, while another inherited
  // colour asks for one of its own.
  CFxBlockGraphics::Key key;
  key.block = block->objectId().stub();
  key.layer = in.layer;
  key.colorByLayer = in.colorByLayer;
  key.rgb = in.rgb;
  key.lineWeightByLayer = in.lineWeightByLayer;
  key.lineWeight = in.lineWeight;
  key.linetype = in.linetype.stub();
  std::uint32_t serial = m_lists->Find(key, scale);
  if (serial == 0)
  {
    // The contents are built by a second builder, as this one's output is half made. It gets the
    // stack, so a cycle through several lists is still found; its point and work counts begin at
    // zero.
    CFxGraphicsBuilder inner(m_layers, m_db, m_lists);
    inner.m_keepMessages = m_keepMessages;
    inner.m_worldScale = scale;
    inner.m_blockStack = m_blockStack;
    std::vector<QPointF> outline;
    inner.m_outlinePoints = &outline;
    inner.m_outlineReduceAt = kOutlineReduceAt;
    inner.WalkBlock(block, in, ctx.depth);
    // The inner builder ends with this block, so its messages move up to the outer one, which
    // holds at most 1024.
    for (Message& message : inner.TakeMessages())
      if (m_messages.size() < 1024)
        m_messages.push_back(std::move(message));
    CFxBlockGraphics::List list;
    // Grow reduces the points only when a threshold is reached, so what has gathered since is
    // brought down to its hull here.
    list.outline = HullOf(std::move(outline));
    list.graphics = std::move(inner.m_out);
    list.dashed = inner.m_dashed;
    list.scale = scale;
    // A serial of 0 stands for no list; the caller then walks the contents, and what was built
    // here is lost.
    serial = m_lists->Add(key, std::move(list));
    if (serial == 0)
      return false;
  }
  const CFxBlockGraphics::List* list = m_lists->Get(serial);
  if (!list)
    return false;
  // The flags pass upwards before the test for an empty list, so contents that were cut short are
  // reported even when nothing of them can be drawn. This carries them through lists within lists
  // as well.
  m_dashed = m_dashed || list->dashed;
  m_out.incomplete = m_out.incomplete || list->graphics.incomplete;
  m_out.unbounded = m_out.unbounded || list->graphics.unbounded;
  if (list->graphics.IsEmpty())
    return true;
  if (m_points + 4 > kMaxPoints)
  {
    m_out.incomplete = true;
    return true;
  }
  const CFxEntityGraphics::Run run = RunOf(style, CFxEntityGraphics::kReference, static_cast<std::uint32_t>(m_points), 4);
  m_points += 4;
  // The layout that ReferenceOf reads: the two axes, the offset, and the serial as a double, which
  // holds a 32-bit number exactly.
  if (!m_outlineOnly)
    m_out.points.insert(m_out.points.end(),
                        { QPointF(a, b), QPointF(c, d), QPointF(M(0, 3), M(1, 3)), QPointF(double(serial), 0.0) });
  Keep(run);
  // Its pens are the list's: a view never paints it as one pen.
  m_outline.onePen = false;
  // Its box is the box of the list's outline carried here (its box's corners would grow with
  // every level of turned references).
  const QTransform t(a, b, c, d, M(0, 3), M(1, 3));
  const QRectF& box = list->graphics.box;
  if (list->outline.empty())
    for (const QPointF& corner : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() })
      Grow(t.map(corner));
  for (const QPointF& p : list->outline)
    Grow(t.map(p));
  return true;
}

// Stands in for Walk when a list is built: it fills m_out with the contents in the block's own
// coordinates, without a matrix, since each reference places the list by its own. An OdError keeps
// what was made so far, as in Walk.
void CFxGraphicsBuilder::WalkBlock(const OdDbBlockTableRecord* block, const Inherited& inherited, int parentDepth)
{
  std::vector<OdDbStub*> stack = std::move(m_blockStack);   // the blocks being walked around it
  Start();
  m_blockStack = std::move(stack);
  try
  {
    Context ctx;
    ctx.inBlock = true;
    ctx.inherited = inherited;
    ctx.depth = parentDepth;
    // The owner's style is already in inherited: AddBlockContents takes it from a context
    // outside the block, the one given here.
    if (parentDepth >= kMaxDepth)
      m_out.incomplete = true;
    else
    {
      Context inner = ctx;
      inner.depth = parentDepth + 1;
      AddBlockEntities(block, inner);
    }
  }
  catch (const OdError&)
  {
    m_out.incomplete = true;
  }
  Finish();
}

void CFxGraphicsBuilder::AddBlockContents(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld,
                                          const OdDbEntity* owner, const Context& ctx, const Style& style)
{
  // The depth bounds how far blocks may nest. The stack finds a block within itself at once, where
  // the depth alone would let it be drawn many times over first.
  if (ctx.depth >= kMaxDepth
      || std::find(m_blockStack.begin(), m_blockStack.end(), block->objectId().stub()) != m_blockStack.end())
  {
    m_out.incomplete = true;
    return;
  }
  Context inner;
  inner.toWorld = toWorld;
  inner.inBlock = true;
  inner.inherited = InheritedFrom(style, owner, ctx);
  inner.depth = ctx.depth + 1;
  AddBlockEntities(block, inner);
}

void CFxGraphicsBuilder::AddBlockEntities(const OdDbBlockTableRecord* block, const Context& inner)
{
  // On the stack only while its entities are walked, so a block may stand twice side by side but
  // not inside itself. After an OdError the entry stays until the next Start clears it.
  m_blockStack.push_back(block->objectId().stub());
  for (const OdDbObjectId& id : block->entityIds())
  {
    // Counts the entries walked at every level and in every copy, those skipped below included.
    // Nesting multiplies them: 10 references to a block of 10 references to one of 1000 entities
    // are over 100000 steps when walked.
    if (++m_work > kMaxWork)
    {
      m_out.incomplete = true;
      break;
    }
    OdDbEntityPtr child = OdDbEntity::cast(id.openObject());
    if (child.isNull() || child->isErased())
      continue;
    if (const OdDbAttributeDefinition* def = As<OdDbAttributeDefinition>(child.get()))
      if (!def->isConstant())
        continue;   // a definition shows in the references as their attributes
    AddEntity(child.get(), inner);
  }
  m_blockStack.pop_back();
}

// Settles the style once and passes it on to the branch for the entity's kind; the first branch
// that fits is the one taken.
void CFxGraphicsBuilder::AddEntity(const OdDbEntity* e, const Context& ctx)
{
  if (e->visibility() == OdDb::kInvisible)
    return;
  const Style style = StyleOf(e, ctx);
  // A frozen layer stops an entity here only inside a block; one that stands by itself is built
  // whatever the state of its layer.
  if (ctx.inBlock && m_layers.At(style.layer).frozen)
    return;
  const OdGeMatrix3d& W = ctx.toWorld;
  if (const OdDbLine* line = As<OdDbLine>(e))
  {
    // AddCurve takes a reference and works on m_curve itself, so despite the move the buffer keeps
    // its memory for the next line. AddCurve must therefore not use m_curve for its own ends.
    m_curve.assign({ xy(W, line->startPoint()), xy(W, line->endPoint()) });
    AddCurve(style, std::move(m_curve), false);
  }
  else if (const OdDbArc* arc = As<OdDbArc>(e))
  {
    // Centres of arcs and circles are in the entity's own plane.
    const double r = arc->radius();
    // The axes are the plane's x and y times the radius, so the angles count from the plane's x
    // axis. The ellipse below gives its axes as vectors in the context's space and takes W without
    // a plane.
    AddArc(style, arc->center(), OdGeVector3d(r, 0, 0), OdGeVector3d(0, r, 0), arc->startAngle(), arc->endAngle(),
           InPlane(W, arc->normal()));
  }
  else if (const OdDbCircle* circle = As<OdDbCircle>(e))
  {
    const double r = circle->radius();
    AddArc(style, circle->center(), OdGeVector3d(r, 0, 0), OdGeVector3d(0, r, 0), 0.0, 2 * kPi, InPlane(W, circle->normal()));
  }
  else if (const OdDbEllipse* el = As<OdDbEllipse>(e))
    AddArc(style, el->center(), el->majorAxis(), el->minorAxis(), el->startParam(), el->endParam(), W);
  else if (const OdDbPolyline* pl = As<OdDbPolyline>(e))
  {
    // Kept buffers: nothing the polyline calls walks another entity.
    std::vector<OdGePoint3d>& pts = m_vertices;
    std::vector<double>& bulges = m_bulges;
    std::vector<double>& sw = m_startWidths;
    std::vector<double>& ew = m_endWidths;
    pts.clear();
    bulges.clear();
    sw.clear();
    ew.clear();
    const double cw = pl->getConstantWidth();
    const unsigned n = pl->numVerts();
    for (unsigned i = 0; i < n; ++i)
    {
      pts.push_back(pl->getPointAt3d(i));
      bulges.push_back(pl->getBulgeAt(i));
      double a = 0, b = 0;
      pl->getWidthsAt(i, a, b);
      // A positive constant width overrides the widths of the single vertices.
      sw.push_back(cw > 0 ? cw : a);
      ew.push_back(cw > 0 ? cw : b);
    }
    AddPolyline(style, pts, bulges, sw, ew, pl->isClosed(), InPlane(W, pl->normal()));
  }
  else if (const OdDb2dPolyline* p2 = As<OdDb2dPolyline>(e))
  {
    std::vector<OdGePoint3d> pts;
    std::vector<double> bulges, sw, ew;
    for (const OdDbObjectId& id : p2->vertexIds())
    {
      OdDb2dVertexPtr v = OdDb2dVertex::cast(id.openObject());
      if (v.isNull() || v->isErased() || (v->vertexFlags() & 16))
        continue;   // spline frame control points are not on the curve
      const OdGePoint3d p = v->position();
      // The height comes from the polyline's elevation; the vertex's own z is not used.
      pts.emplace_back(p.x, p.y, p2->elevation());
      bulges.push_back(v->bulge());
      // A vertex without a width of its own takes the polyline's default.
      sw.push_back(v->startWidth() > 0 ? v->startWidth() : p2->defaultStartWidth());
      ew.push_back(v->endWidth() > 0 ? v->endWidth() : p2->defaultEndWidth());
    }
    AddPolyline(style, pts, bulges, sw, ew, p2->isClosed(), InPlane(W, p2->normal()));
  }
  else if (const OdDb3dPolyline* p3 = As<OdDb3dPolyline>(e))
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
  else if (const OdDbPolyFaceMesh* faces = As<OdDbPolyFaceMesh>(e))
  {
    // The faces' visible edges.
    for (const auto& [from, to] : faces->visibleEdges())
      AddCurve(style, { xy(W, from), xy(W, to) }, false);
  }
  else if (const OdDbPolygonMesh* mesh = As<OdDbPolygonMesh>(e))
  {
    // Its rows and columns, each closed when the mesh is closed that way; a mesh whose counts
    // do not match its vertices draws them as one row.
    const std::vector<OdGePoint3d> points = mesh->vertexPositions();
    // Vertices are stored row by row: in a mesh of 3 by 4 the counts must give 12, and row i
    // starts at index 4 * i.
    std::size_t m = std::size_t(std::max<int>(mesh->mSize(), 0)), n = std::size_t(std::max<int>(mesh->nSize(), 0));
    if (m == 0 || n == 0 || m * n != points.size())
      m = 1, n = points.size();
    for (std::size_t i = 0; i < m; ++i)
    {
      std::vector<QPointF> row;
      for (std::size_t j = 0; j < n; ++j)
        row.push_back(xy(W, points[i * n + j]));
      // A row runs along the n direction, so the n flag closes it; the columns below run along m
      // and go by the m flag.
      AddCurve(style, std::move(row), mesh->isNClosed());
    }
    // A single row has no columns, which also covers the mesh drawn as one row because its counts
    // did not fit.
    for (std::size_t j = 0; m > 1 && j < n; ++j)
    {
      std::vector<QPointF> column;
      for (std::size_t i = 0; i < m; ++i)
        column.push_back(xy(W, points[i * n + j]));
      AddCurve(style, std::move(column), mesh->isMClosed());
    }
  }
  else if (const OdDbSpline* sp = As<OdDbSpline>(e))
  {
    std::vector<QPointF> pts;
    for (const OdGePoint3d& p : splinePoints(sp))
      pts.push_back(xy(W, p));
    AddCurve(style, std::move(pts), false);
  }
  else if (const OdDbPoint* pt = As<OdDbPoint>(e))
  {
    const QPointF p = xy(W, pt->position());
    if (std::isfinite(p.x()) && std::isfinite(p.y()))
      AddRun(style, CFxEntityGraphics::kPointMark, { p });
  }
  else if (As<OdDbText>(e))
  {
    // An invisible attribute is left out wherever it stands; an invisible definition only within a
    // block, so it still shows when it stands in a space by itself.
    if (const OdDbAttribute* attr = As<OdDbAttribute>(e))
      if (attr->isInvisible())
        return;
    if (const OdDbAttributeDefinition* def = As<OdDbAttributeDefinition>(e))
      if (def->isInvisible() && ctx.inBlock)
        return;
    AddText(style, e, ctx);
  }
  else if (As<OdDbBlockReference>(e))
  {
    // Set even if the reference ends up drawing nothing, because a change to its block or to a
    // layer may make it draw.
    m_out.hasBlock = true;
    AddBlockReference(e, ctx, style);
  }
  else if (const OdDbRay* ray = As<OdDbRay>(e))
  {
    const QPointF b = xy(W, ray->basePoint()), d = xy(W, ray->basePoint() + ray->unitDir()) - b;
    // A ray along z has no direction in x and y and is left out, since no line could be drawn from
    // it.
    if (std::hypot(d.x(), d.y()) > 1e-300)
    {
      AddRun(style, CFxEntityGraphics::kRay, { b, d });
      Extend(b);
      m_out.unbounded = true;
    }
  }
  else if (const OdDbXline* xl = As<OdDbXline>(e))
  {
    const QPointF b = xy(W, xl->basePoint()), d = xy(W, xl->basePoint() + xl->unitDir()) - b;
    if (std::hypot(d.x(), d.y()) > 1e-300)
    {
      AddRun(style, CFxEntityGraphics::kXline, { b, d });
      Extend(b);
      m_out.unbounded = true;
    }
  }
  else if (const OdDbViewport* vp = As<OdDbViewport>(e))
  {
    if (vp->number() == 1 || !(vp->width() > 0) || !(vp->height() > 0) || !finite(vp->centerPoint()))
      return;   // the sheet's own viewport has no frame
    const OdGePoint3d c = vp->centerPoint();
    const double hw = vp->width() / 2, hh = vp->height() / 2;
    // Only a viewport that lies directly on the sheet, with a usable view, is recorded as a window
    // on model space. One inside a block, or with a view height of 0, still draws its frame.
    if (!ctx.inBlock && std::isfinite(vp->viewHeight()) && vp->viewHeight() > 0 && std::isfinite(vp->twistAngle())
        && std::isfinite(vp->viewCenter().x) && std::isfinite(vp->viewCenter().y))
    {
      m_out.isViewport = true;
      // Built from the corner with the smaller x and y: a viewport 10 wide and 6 high around (20,
      // 10) starts at (15, 7).
      m_out.viewport.paperRect = QRectF(c.x - hw, c.y - hh, 2 * hw, 2 * hh);
      m_out.viewport.number = vp->number();
      m_out.viewport.viewCenter = QPointF(vp->viewCenter().x, vp->viewCenter().y);
      m_out.viewport.viewHeight = vp->viewHeight();
      m_out.viewport.twist = vp->twistAngle();
      m_out.viewport.on = vp->status() != 0;
      for (const OdDbObjectId& layer : vp->frozenLayers())
        m_out.viewport.frozen.push_back(m_layers.IndexOf(layer));
      if (vp->isNonRectClipOn())
        m_out.viewport.clip = clipOutline(vp->nonRectClipEntityId());
    }
    AddCurve(style, { xy(W, OdGePoint3d(c.x - hw, c.y - hh, c.z)), xy(W, OdGePoint3d(c.x + hw, c.y - hh, c.z)),
                      xy(W, OdGePoint3d(c.x + hw, c.y + hh, c.z)), xy(W, OdGePoint3d(c.x - hw, c.y + hh, c.z)) },
             true);
  }
  else if (const OdDbRasterImage* img = As<OdDbRasterImage>(e))
  {
    // Images show as their frame.
    const OdGePoint3d o = img->origin();
    // The vectors are for one unit of the image size: with u of (0.1, 0, 0) an image 200 wide
    // makes a frame 20 wide.
    const OdGeVector3d u = img->uVector() * img->imageSize().x, v = img->vVector() * img->imageSize().y;
    AddCurve(style, { xy(W, o), xy(W, o + u), xy(W, o + u + v), xy(W, o + v) }, true);
  }
  else if (const OdDbMText* mt = As<OdDbMText>(e))
  {
    MTextPlacement at;
    at.location = mt->location();
    at.normal = mt->normal();
    at.xdir = mt->direction();
    at.height = mt->textHeight();
    at.width = mt->width();
    at.attachment = mt->attachment();
    at.spacing = mt->lineSpacingFactor();
    at.textStyle = mt->textStyle();
    AddMText(style, mt->contents().qstr(), at, W);
  }
  else if (const OdDbHatch* hatch = As<OdDbHatch>(e))
    AddHatch(style, hatch, InPlane(W, hatch->normal()));
  else if (const OdDbMline* mline = As<OdDbMline>(e))
    AddMline(style, mline, ctx);
  else if (const OdDbDimension* dim = As<OdDbDimension>(e))
    AddDimension(style, dim, ctx);
  else if (const OdDbLeader* leader = As<OdDbLeader>(e))
  {
    std::vector<QPointF> pts;
    for (const OdGePoint3d& p : leader->vertices())
      pts.push_back(xy(W, p));
    if (leader->isSplined())
      pts = smoothed(pts);
    // The arrow's size is its style's size times the style's overall scale; the stretch of W is
    // multiplied in below because AddArrow gets points already mapped to the world.
    const OdDbDimension::Sizes sizes = OdDbDimension::styleSizes(leader->dimensionStyle(), m_db);
    // The arrow comes after smoothing, so it follows the first piece of the curve, and before
    // AddCurve, which alters the points given to it.
    if (leader->hasArrowHead() && pts.size() >= 2)
      AddArrow(style, pts[0], pts[1], sizes.arrow * sizes.scale * unitScale(W));
    AddCurve(style, std::move(pts), false);
  }
  else if (const OdDbMLeader* ml = As<OdDbMLeader>(e))
  {
    const OdDbMLeader::Contents c = ml->contents();
    const int type = ml->leaderLineType();
    // An arrow size that is not positive falls back to 2.5 times the contents' scale, so a scale
    // of 4 gives 10 before W is applied.
    const double arrow = (c.arrowSize > 0 ? c.arrowSize : 2.5 * c.scale) * unitScale(W);
    for (const OdDbMLeader::Leader& l : c.leaders)
    {
      for (const std::vector<OdGePoint3d>& line : l.lines)
      {
        // Type 0 leaves out lines and arrows, while the landing further down is still drawn; type
        // 2 rounds the line.
        if (type == 0)
          break;
        std::vector<QPointF> pts;
        for (const OdGePoint3d& p : line)
          pts.push_back(xy(W, p));
        // The connection point ends each line, so the lines of one leader meet where its landing
        // begins.
        pts.push_back(xy(W, l.connection));
        if (type == 2)
          pts = smoothed(pts);
        if (pts.size() >= 2)
          AddArrow(style, pts[0], pts[1], arrow);
        AddCurve(style, std::move(pts), false);
      }
      if (ml->hasLanding() && ml->hasDogleg() && l.doglegLength > 0 && std::isfinite(l.doglegLength))
        AddCurve(style, { xy(W, l.connection), xy(W, l.connection + l.doglegDirection * l.doglegLength) }, false);
    }
    if (c.hasText && !c.text.isEmpty())
    {
      // Normal and spacing are not filled in here and keep the record's defaults.
      MTextPlacement at;
      at.location = c.textLocation;
      at.xdir = c.textDirection;
      at.height = c.textHeight;
      at.width = c.textWidth;
      at.attachment = c.textAttachment;
      at.textStyle = c.textStyle;
      AddMText(style, c.text.qstr(), at, W);
    }
    if (c.hasBlock && !m_layers.At(style.layer).frozen)
    {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(c.block.openObject());
      if (!block.isNull() && finite(c.blockScale) && finite(c.blockLocation) && std::isfinite(c.blockRotation)
          && finite(block->origin()))
      {
        OdGeMatrix3d sc;
        sc(0, 0) = c.blockScale.x;
        sc(1, 1) = c.blockScale.y;
        sc(2, 2) = c.blockScale.z;
        // The same order as for a block reference: base point to the origin, scale, rotation, then
        // the move to its place. The contents are walked directly, without a shared list.
        const OdGeMatrix3d toParent = OdGeMatrix3d::translation(c.blockLocation.asVector())
                                      * OdGeMatrix3d::rotation(c.blockRotation, OdGeVector3d(0, 0, 1)) * sc
                                      * OdGeMatrix3d::translation(-block->origin().asVector());
        m_out.hasBlock = true;
        AddBlockContents(block.get(), W * toParent, e, ctx, style);
      }
    }
  }
  else if (const OdDbFace* face = As<OdDbFace>(e))
  {
    std::vector<QPointF> segs;
    // Edge i runs from corner i to the next, the last one back to corner 0. Each visible edge is a
    // pair of its own, so hidden ones leave gaps.
    for (int i = 0; i < 4; ++i)
      if (face->isEdgeVisibleAt(i))
      {
        segs.push_back(xy(W, face->vertexAt(i)));
        segs.push_back(xy(W, face->vertexAt((i + 1) % 4)));
      }
    segs.erase(std::remove_if(segs.begin(), segs.end(), [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }),
               segs.end());
    if (segs.size() % 2 == 0)
      AddRun(style, CFxEntityGraphics::kSegments, segs);
  }
  else if (const OdDbSolid* solid = As<OdDbSolid>(e))
  {
    // Corners 1, 2, 4, 3 around the edge.
    const OdGeMatrix3d M = InPlane(W, solid->normal());
    std::vector<QPointF> pts { xy(M, solid->pointAt(0)), xy(M, solid->pointAt(1)), xy(M, solid->pointAt(3)),
                               xy(M, solid->pointAt(2)) };
    if (std::any_of(pts.begin(), pts.end(), [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }))
      return;
    // With FILLMODE at 0 only the outline is drawn, dashed if the linetype says so; without a
    // database the area is filled.
    if (!m_db || m_db->getFILLMODE() != 0)
    {
      Style solidStyle = style;
      solidStyle.dashes.clear();
      AddRun(solidStyle, CFxEntityGraphics::kFilled, pts);
    }
    else
      AddCurve(style, std::move(pts), true);
  }
  else if (const OdDbWipeout* wipe = As<OdDbWipeout>(e))
  {
    std::vector<QPointF> loop;
    for (const OdGePoint3d& p : wipe->boundary())
      loop.push_back(xy(W, p));
    // The mask is emitted ahead of the frame, and it has to copy the loop before the frame's
    // AddCurve changes it.
    AddLoops(style, CFxEntityGraphics::kMask, { loop });
    if (wipe->isFrameShown())
      AddCurve(style, std::move(loop), true);
  }
  else if (kindOf<OdDbUnknownEntity>(e) && e->dxfRecordName() == OdString(u"PDFUNDERLAY"))
    AddPdfUnderlay(style, e, W);
  // Anything else (entities the engine keeps unread) draws nothing.
}

void CFxGraphicsBuilder::AddPdfUnderlay(const Style& style, const OdDbEntity* e, const OdGeMatrix3d& W)
{
  // The underlay's fields as its file gave them: its definition (340), where the page's lower
  // left corner lies (10), its scale (41, 42: drawing units per inch of the page), its rotation
  // (50, degrees) and its flags (280: 2 the underlay is shown).
  const OdDbKeptTags tags(e->dxfExtraTags());
  // A y scale that is not given follows the x scale, which keeps the page's proportions.
  const double sx = tags.realOf(41, 1.0), sy = tags.realOf(42, sx);
  const double rotation = tags.realOf(50, 0.0) * kPi / 180.0;
  const OdGePoint3d at = tags.pointOf(10);
  if (!finite(at) || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(rotation) || sx == 0.0 || sy == 0.0)
    return;
  // The definition names the file (1) and the page (2, counted from 1).
  OdDbDatabase* db = e->database();
  const OdDbObjectId definitionId = db ? db->getOdDbObjectId(OdDbHandle(tags.textOf(340))) : OdDbObjectId();
  OdDbObjectPtr definition = definitionId.isNull() ? OdDbObjectPtr() : definitionId.openObject();
  if (definition.isNull())
    return;
  const OdDbKeptTags named(definition->dxfExtraTags());
  QString path = named.textOf(1).qstr();
  // A relative path starts from the drawing's own folder: plans/a.pdf named by a drawing in /work
  // is looked for as /work/plans/a.pdf.
  if (!path.isEmpty() && QFileInfo(path).isRelative() && db)
    path = QFileInfo(db->getFilename().qstr()).absoluteDir().filePath(path);
  // The page, counted from 1; none named is the first. A number that names no page (0, -1, one
  // past the integer range, words) is told, not taken for the first.
  const QString pageText = named.textOf(2).qstr().trimmed();
  bool numbered = pageText.isEmpty();
  const qlonglong pageNumber = pageText.isEmpty() ? 1 : pageText.toLongLong(&numbered);
  // Words have already made numbered false in toLongLong. The upper bound keeps the cast to int
  // below exact.
  numbered = numbered && pageNumber >= 1 && pageNumber <= qlonglong(std::numeric_limits<int>::max());
  // Its colours: contrast (281) and fade (282), and (280: 8) adjusted for the background.
  CFxUnderlayPages::Adjustment adjustment;
  adjustment.contrast = tags.intOf(281, 100);
  adjustment.fade = tags.intOf(282, 0);
  adjustment.forBackground = (tags.intOf(280, 2) & 8) != 0;
  const int pageIndex = numbered ? int(pageNumber - 1) : -1;
  CFxUnderlayPages::Page page = CFxUnderlayPages::Get(path, pageIndex);
  // The picture was asked for with page -1 in this case; whatever problem came back for it, the
  // user is to be told about the page.
  if (!numbered)
    page.problem = eInvalidIndex;
  // Missing flags count as shown. An underlay that is switched off still goes on to its frame
  // below, without the picture.
  const bool shown = !tags.has(280) || (tags.intOf(280) & 2);
  if (page.serial == 0)
  {
    // Without its page nothing tells the underlay's size: it is not shown, and the user is
    // told why once.
    Message message = UnderlayMessage(path, numbered ? QString::number(pageNumber) : pageText, page.problem);
    // A builder set to keep its messages stores up to 1024 for whoever takes them; any other tells
    // them straight away.
    if (m_keepMessages)
    {
      if (m_messages.size() < 1024)
        m_messages.push_back(std::move(message));
    }
    else
      Tell(m_db, message);
    return;
  }
  // From the page's pixels (the first row at the top) to the drawing: one pixel is 1/dpi inch.
  const double c = std::cos(rotation), s = std::sin(rotation);
  // Drawing units for one pixel: with a scale of 2 and 100 dots per inch, a page 850 pixels wide
  // is 17 units wide.
  const double ux = sx / page.dotsPerInch, vy = sy / page.dotsPerInch;
  const auto local = [&](double px, double py) {
    // Pixel rows count downwards and the drawing's y upwards, so row page.height lies on the
    // insertion point and row 0 a full page height above it.
    const double u = px * ux, v = (page.height - py) * vy;
    return OdGePoint3d(at.x + c * u - s * v, at.y + s * u + c * v, at.z);
  };
  const QPointF o = xy(W, local(0, 0)), ex = xy(W, local(1, 0)) - o, ey = xy(W, local(0, 1)) - o;
  const QPointF corners[4] = { xy(W, local(0, page.height)), xy(W, local(page.width, page.height)),
                               xy(W, local(page.width, 0)), xy(W, local(0, 0)) };
  for (const QPointF& p : { o, ex, ey })
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
      return;
  // The picture cannot be cut by a boundary, so under a clip only the frame is drawn, which can
  // be.
  if (shown && m_clip.IsEmpty() && m_points + 4 <= kMaxPoints)
  {
    const CFxEntityGraphics::Run run = RunOf(style, CFxEntityGraphics::kPicture, static_cast<std::uint32_t>(m_points), 4);
    m_points += 4;
    // Layout: the step for one pixel across, the step for one pixel down, the place of the first
    // pixel, and then the picture's serial with the packed colour adjustment beside it.
    if (!m_outlineOnly)
      m_out.points.insert(m_out.points.end(), { QPointF(ex.x(), ex.y()), QPointF(ey.x(), ey.y()), o,
                                                QPointF(double(page.serial), double(adjustment.Packed())) });
    Keep(run);
    // The picture has no pen of its own: a view never paints it as one pen.
    m_outline.onePen = false;
    for (const QPointF& corner : corners)
      Grow(corner);
  }
  // Its frame, as images show theirs: what picks and snaps find, drawn as PDFFRAME says.
  Style frame = style;
  frame.flags |= CFxEntityGraphics::kUnderlayFrame;
  AddCurve(frame, { corners[0], corners[1], corners[2], corners[3] }, true);
}

void CFxGraphicsBuilder::AddMText(const Style& style, const QString& contents, const MTextPlacement& at,
                                  const OdGeMatrix3d& W)
{
  if (contents.isEmpty() || !finite(at.location) || !finite(at.xdir) || !finite(at.normal))
    return;
  // The height falls back as for single-line text: its own, then the style's, then 2.5.
  double height = at.height;
  QString family;
  double widthFactor = 1.0;
  OdDbTextStyleTableRecordPtr ts = OdDbTextStyleTableRecord::cast(at.textStyle.openObject());
  if (!ts.isNull())
  {
    if (!(height > 0) && ts->textSize() > 0)
      height = ts->textSize();
    family = styleFontOf(ts.get());
    if (ts->xScale() > 0 && std::isfinite(ts->xScale()))
      widthFactor = ts->xScale();
  }
  if (!(height > 0) || !std::isfinite(height))
    height = 2.5;
  CFxMTextLayout::Style base;
  base.family = family;
  base.height = height;
  base.widthFactor = widthFactor;
  CFxMTextLayout layout;
  layout.Layout(contents, base, std::isfinite(at.width) ? at.width : 0.0, at.attachment, at.spacing);

  const OdGeVector3d n = at.normal.isZeroLength() ? OdGeVector3d(0, 0, 1) : at.normal.normal();
  // Takes off the part of the direction that points along the normal, so the text lies in its
  // plane. When nothing is left, the plane's own x axis serves.
  OdGeVector3d x = at.xdir - n * n.dotProduct(at.xdir);
  if (x.isZeroLength())
    x = OdGeMatrix3d::planeToWorld(n) * OdGeVector3d(1, 0, 0);
  x = x.normal();
  // Normal, x and y form a right-handed set: normal (0, 0, 1) and x (1, 0, 0) give y (0, 1, 0).
  const OdGeVector3d y = n.crossProduct(x);
  auto map = [&](double px, double py) { return xy(W, at.location + x * px + y * py); };
  // The pen of one piece: a colour set within the text replaces the entity's, by layer goes back
  // to the layer's, and without either the entity's colour stays. Dashes do not apply to text.
  auto styleOf = [&](const CFxMTextLayout::Style& ps) {
    Style out = style;
    out.dashes.clear();
    if (ps.colorSet)
    {
      out.flags &= ~CFxEntityGraphics::kColorByLayer;
      out.rgb = ps.rgb;
    }
    else if (ps.colorByLayer)
    {
      out.flags &= ~CFxEntityGraphics::kColorByLayer;
      out.flags |= CFxEntityGraphics::kColorByLayer;
    }
    return out;
  };
  for (const CFxMTextLayout::Piece& piece : layout.Pieces())
  {
    const double h = piece.style.height, wf = piece.style.widthFactor, sh = std::tan(piece.style.oblique);
    const double px = piece.origin.x(), py = piece.origin.y();
    // The axis for the height leans by the tangent of the slant: a height of 2 and a tangent of
    // 0.25 give (0.5, 2) in the text's plane. The width factor stretches only the other axis.
    const QPointF o = map(px, py), ex = map(px + h * wf, py) - o, ey = map(px + h * sh, py + h) - o;
    const QString font = textFontOf(internedFont(piece.style.family), piece.text);
    const CFxTextShapes::Metrics m = CFxTextShapes::Instance().Measure(piece.text, font);
    EmitText(styleOf(piece.style), piece.text, font, QTransform(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y()), m.width,
             m.descent);
  }
  for (const CFxMTextLayout::Line& line : layout.Lines())
    AddRun(styleOf(line.style), CFxEntityGraphics::kSegments,
           { map(line.a.x(), line.a.y()), map(line.b.x(), line.b.y()) });
}

// Lays an element's colour and linetype over the multiline's own pen. Colour 256 is by layer and 1
// to 255 come from the palette; any other number, 0 included, leaves the multiline's colour.
CFxGraphicsBuilder::Style CFxGraphicsBuilder::ElementStyle(const Style& own, int color, const QString& linetype,
                                                            const OdDbEntity* e, const Context& ctx) const
{
  Style s = own;
  if (color == 256)
  {
    // Inside a block the colour is fixed now, as StyleOf fixes it.
    if (ctx.inBlock)
    {
      s.flags &= ~CFxEntityGraphics::kColorByLayer;
      s.rgb = m_layers.At(s.layer).rgb;
    }
    else
      s.flags |= CFxEntityGraphics::kColorByLayer;
  }
  else if (color >= 1 && color <= 255)
  {
    s.flags &= ~CFxEntityGraphics::kColorByLayer;
    s.rgb = OdCmEntityColor::lookUpRGB(OdUInt8(color));
  }
  const QString name = linetype.trimmed();
  // An empty name, BYBLOCK or a missing database keeps the multiline's dashes, which StyleOf has
  // scaled already and which must not be scaled again.
  if (name.isEmpty() || name.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0 || !m_db)
    return s;
  OdDbObjectId id;
  if (name.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0)
    id = m_layers.At(s.layer).linetype;
  else
  {
    id = OdDbKeptTags::recordOf(m_db, m_db->getLinetypeTableId(), OdString(name));
    if (id.isNull())
      return s;   // a linetype the drawing lacks: the multiline's own
  }
  s.dashes = m_layers.DashesOf(id);
  // Dashes fresh from the layer table are unscaled, so they get the same scaling here as in
  // StyleOf.
  ScaleDashes(s.dashes, e->linetypeScale());
  return s;
}

void CFxGraphicsBuilder::AddMline(const Style& style, const OdDbMline* mline, const Context& ctx)
{
  // The path in the multiline's plane: its vertices are world points.
  const OdDbKeptTags tags(mline->dxfExtraTags());
  const OdGeMatrix3d plane = ocs(mline->normal());
  OdGePoint3d origin;
  OdGeVector3d X, Y, Z;
  plane.getCoordSystem(origin, X, Y, Z);
  std::vector<QPointF> path;
  double elevation = 0.0;
  // The vertices are the repeated 11 fields. Dot products with the plane's axes give each one's
  // place in the plane, and the first vertex's distance along the normal serves as the height of
  // the whole multiline.
  for (std::size_t i = tags.find(11); i < tags.size(); i = tags.find(11, i + 1))
  {
    const OdGeVector3d p = tags.point(i).asVector();
    if (path.empty())
      elevation = p.dotProduct(Z);
    path.emplace_back(p.dotProduct(X), p.dotProduct(Y));
  }
  if (!std::isfinite(elevation))
    elevation = 0.0;
  const CFxMlineStyle ms = CFxMlineStyle::Read(mline->style());
  const CFxMlineGeometry g = CFxMlineGeometry::Lay(path, mline->isClosed(), ms, mline->scale(), mline->justification());
  if (g.lines.empty())
    return;
  const OdGeMatrix3d M = ctx.toWorld * plane;
  const auto at = [&](const QPointF& p) { return OdGePoint3d(p.x(), p.y(), elevation); };
  const auto world = [&](const std::vector<QPointF>& pts) {
    std::vector<QPointF> out;
    out.reserve(pts.size());
    for (const QPointF& p : pts)
      out.push_back(xy(M, at(p)));
    return out;
  };
  // byOffset lists the lines in order of offset, so its first and last are the outermost two,
  // between which fill, miters and outer caps are drawn.
  const std::vector<QPointF>& right = g.lines[std::size_t(g.byOffset.front())];
  const std::vector<QPointF>& left = g.lines[std::size_t(g.byOffset.back())];

  // The fill lies under the elements, between the outermost two.
  if ((ms.flags & CFxMlineStyle::kFill) && (!m_db || m_db->getFILLMODE() != 0))
  {
    const Style fill = ElementStyle(style, ms.fillColor, QString(), mline, ctx);
    // A closed multiline gives two loops, and the even-odd rule fills only the ring between them.
    // An open one gives a single loop, out along the left and back along the right.
    if (g.closed)
      AddLoops(fill, CFxEntityGraphics::kFill, { world(left), world(right) });
    else
    {
      std::vector<QPointF> loop = world(left);
      const std::vector<QPointF> back = world(right);
      loop.insert(loop.end(), back.rbegin(), back.rend());
      AddLoops(fill, CFxEntityGraphics::kFill, { loop });
    }
  }
  for (std::size_t e = 0; e < g.lines.size(); ++e)
    AddCurve(ElementStyle(style, ms.elements[e].color, ms.elements[e].linetype, mline, ctx), world(g.lines[e]), g.closed);

  const std::size_t last = left.size() - 1;
  // In an open multiline the two ends are left to the caps: with 4 vertices the miters stand at 1
  // and 2. A closed one has a joint at each vertex.
  if (ms.flags & CFxMlineStyle::kMiters)
    for (std::size_t v = g.closed ? 0 : 1; v < (g.closed ? last + 1 : last); ++v)
      AddCurve(style, { xy(M, at(left[v])), xy(M, at(right[v])) }, false);
  if (g.closed)
    return;
  // The caps at one end: a line across, a half circle joining the outermost elements, half
  // circles joining the inner ones pair by pair from the outside in; each faces away from the
  // multiline.
  const auto caps = [&](std::size_t v, const QPointF& away, int line, int round, int inner) {
    const auto halfCircle = [&](const QPointF& a, const QPointF& b) {
      // u reaches from the middle to a, and w stands at a right angle to it, turned towards the
      // outside. Half a turn from u by way of w ends at -u, which is b, so the cap bulges away
      // from the multiline.
      const QPointF c = (a + b) / 2, u = a - c;
      QPointF w(-u.y(), u.x());
      if (w.x() * away.x() + w.y() * away.y() < 0)
        w = -w;
      if (std::hypot(u.x(), u.y()) > 1e-12)
        AddArc(style, at(c), OdGeVector3d(u.x(), u.y(), 0), OdGeVector3d(w.x(), w.y(), 0), 0.0, kPi, M);
    };
    if (ms.flags & line)
      AddCurve(style, { xy(M, at(left[v])), xy(M, at(right[v])) }, false);
    if (ms.flags & round)
      halfCircle(left[v], right[v]);
    // Joins the inner lines from the outside in: of 6 lines, k = 1 joins numbers 4 and 1 and k = 2
    // joins 3 and 2. With 5 lines, 3 and 1 are joined and the middle one stays free.
    if (ms.flags & inner)
      for (std::size_t k = 1; k + 1 < g.byOffset.size() - k; ++k)
        halfCircle(g.lines[std::size_t(g.byOffset[g.byOffset.size() - 1 - k])][v], g.lines[std::size_t(g.byOffset[k])][v]);
  };
  // The multiline's own flags (71) may suppress the caps of either end.
  const int own = tags.intOf(71);
  // Bit 4 leaves out the caps at the start and bit 8 those at the end. The start direction is
  // negated, because the cap there has to face backwards.
  if (!(own & 4))
    caps(0, -g.startDir, CFxMlineStyle::kStartLine, CFxMlineStyle::kStartRound, CFxMlineStyle::kStartInnerArcs);
  if (!(own & 8))
    caps(last, g.endDir, CFxMlineStyle::kEndLine, CFxMlineStyle::kEndRound, CFxMlineStyle::kEndInnerArcs);
}

// Writes the loops one behind the other, each ended by a NaN point, after an optional head: two
// squares take 4 + 1 + 4 + 1 = 10 points. Loops without a finite point are left out, and a run
// that would hold nothing but the head is not emitted.
void CFxGraphicsBuilder::AddLoops(const Style& style, CFxEntityGraphics::Kind kind,
                                  const std::vector<std::vector<QPointF>>& loops, const std::vector<QPointF>& head)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<QPointF> pts = head;
  for (const std::vector<QPointF>& loop : loops)
  {
    std::size_t n = 0;
    for (const QPointF& p : loop)
      if (std::isfinite(p.x()) && std::isfinite(p.y()))
      {
        pts.push_back(p);
        ++n;
      }
    if (n > 0)
      pts.emplace_back(nan, nan);
  }
  if (pts.size() <= head.size())
    return;
  Style solid = style;
  solid.dashes.clear();
  AddRun(solid, kind, pts);
}

// The boundary is flattened in the hatch's own plane, where pattern and gradient are worked out,
// and also carried to the world for drawing. Gradient, solid fill and pattern are then tried in
// that order; an unknown pattern shows its boundary, one that is too dense a solid fill.
void CFxGraphicsBuilder::AddHatch(const Style& style, const OdDbHatch* hatch, const OdGeMatrix3d& M)
{
  // The loops in the hatch's plane, flattened.
  std::vector<std::vector<QPointF>> plane;
  std::size_t total = 0;
  for (const OdDbHatch::Loop& loop : hatch->loops())
  {
    std::vector<OdGePoint3d> pts;
    auto arcPoints = [&](const OdDbHatch::Edge& e) {
      double a0 = e.start, a1 = e.end;
      // A clockwise edge has its angles negated and is walked downwards: from 0 to 90 degrees it
      // runs from 0 to -90.
      if (!e.ccw)
      {
        a0 = -e.start;
        a1 = -e.end;
      }
      double sweep = e.ccw ? a1 - a0 : a0 - a1;
      // Brings the sweep to more than 0 and at most a whole turn: from 350 to 10 degrees is -340,
      // which becomes 20. Equal angles give 0 and so the whole curve.
      sweep = std::fmod(sweep, 2 * kPi);
      if (sweep <= 1e-12)
        sweep += 2 * kPi;
      const OdGeVector2d major = e.majorAxis;
      // The minor axis is the major one turned by a right angle and shortened by the ratio: (4, 0)
      // with ratio 0.5 gives (0, 2).
      const OdGeVector2d minor(-major.y * e.ratio, major.x * e.ratio);
      const int n = std::clamp(int(std::ceil(sweep * kPointsPerRadian)), 4, 256);
      for (int i = 0; i <= n; ++i)
      {
        const double t = e.ccw ? a0 + sweep * i / n : a0 - sweep * i / n;
        pts.emplace_back(e.center.x + major.x * std::cos(t) + minor.x * std::sin(t),
                         e.center.y + major.y * std::cos(t) + minor.y * std::sin(t), 0.0);
      }
    };
    for (const OdDbHatch::Edge& e : loop.edges)
    {
      switch (e.kind)
      {
      case OdDbHatch::Edge::kPolyline:
        for (std::size_t i = 0; i < e.points.size(); ++i)
        {
          const OdGePoint3d a(e.points[i].x, e.points[i].y, 0);
          if (i == 0)
            pts.push_back(a);
          // An open polyline stops at its last point; a closed one goes on to its first, whose
          // repeat is taken off with the others below.
          const std::size_t j = (i + 1) % e.points.size();
          if (j == 0 && !e.closed)
            break;
          appendBulge(pts, a, OdGePoint3d(e.points[j].x, e.points[j].y, 0), e.bulges[i]);
        }
        break;
      case OdDbHatch::Edge::kLine:
        for (const OdGePoint2d& p : e.points)
          pts.emplace_back(p.x, p.y, 0.0);
        break;
      case OdDbHatch::Edge::kArc:
      case OdDbHatch::Edge::kEllipse:
        arcPoints(e);
        break;
      case OdDbHatch::Edge::kSpline:
      {
        std::vector<OdGePoint3d> ctrl, fit;
        for (const OdGePoint2d& p : e.points)
          ctrl.emplace_back(p.x, p.y, 0.0);
        for (const OdGePoint2d& p : e.fitPoints)
          fit.emplace_back(p.x, p.y, 0.0);
        const std::vector<OdGePoint3d> curve = splineCurve(e.degree, ctrl, e.knots, e.weights, fit);
        pts.insert(pts.end(), curve.begin(), curve.end());
        break;
      }
      }
      if (total + pts.size() > kMaxPoints)
        break;
    }
    // Neighbouring edges share their end points, so direct repeats are dropped along with unusable
    // points. The closing repeat goes too, since a loop is taken as closed without it.
    std::vector<QPointF> flat;
    flat.reserve(pts.size());
    for (const OdGePoint3d& p : pts)
      if (finite(p) && (flat.empty() || flat.back() != QPointF(p.x, p.y)))
        flat.emplace_back(p.x, p.y);
    if (flat.size() >= 2 && flat.front() == flat.back())
      flat.pop_back();
    if (flat.size() < 3)
      continue;
    // The limit counts the points of the loops together; a hatch that passes it keeps the loops
    // read before and is marked incomplete.
    total += flat.size();
    if (total > kMaxPoints)
    {
      m_out.incomplete = true;
      break;
    }
    plane.push_back(std::move(flat));
  }
  if (plane.empty())
    return;
  const double z = std::isfinite(hatch->elevation()) ? hatch->elevation() : 0.0;
  auto toWorld = [&](const QPointF& p) { return xy(M, OdGePoint3d(p.x(), p.y(), z)); };
  std::vector<std::vector<QPointF>> world;
  for (const std::vector<QPointF>& loop : plane)
  {
    world.emplace_back();
    world.back().reserve(loop.size());
    for (const QPointF& p : loop)
      world.back().push_back(toWorld(p));
  }

  if (hatch->isGradient())
  {
    // The gradient's box is taken in the hatch's plane, so the colours turn and move with the
    // hatch.
    double x0 = plane[0][0].x(), x1 = x0, y0 = plane[0][0].y(), y1 = y0;
    for (const std::vector<QPointF>& loop : plane)
      for (const QPointF& p : loop)
      {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
      }
    const QRectF box(QPointF(x0, y0), QPointF(x1, y1));
    const QString name = hatch->gradientName().qstr().trimmed().toUpper();
    // The prefix only says that the two colours are swapped further down; the rest of the name
    // chooses the shape, and an unknown one is linear.
    const bool inverted = name.startsWith(QLatin1String("INV"));
    const QString shapeName = inverted ? name.mid(3) : name;
    CFxEntityGraphics::GradientShape shape = CFxEntityGraphics::kLinear;
    if (shapeName == QLatin1String("CYLINDER"))
      shape = CFxEntityGraphics::kCylinder;
    else if (shapeName == QLatin1String("SPHERICAL") || shapeName == QLatin1String("HEMISPHERICAL"))
      shape = CFxEntityGraphics::kSpherical;
    std::uint32_t first = style.rgb, second = 0xFFFFFF;
    if ((style.flags & CFxEntityGraphics::kColorByLayer))
      first = m_layers.At(style.layer).rgb;
    if (!hatch->gradientColors(first, second))
      second = 0xFFFFFF;
    if (hatch->isGradientOneColor())
    {
      // One colour: from it to its light tint.
      const std::uint32_t r = (first >> 16) & 0xFF, g = (first >> 8) & 0xFF, b = first & 0xFF;
      // Each channel goes half the way to 255: 0 becomes 127 and 200 becomes 227.
      second = (((r + 255) / 2) << 16) | (((g + 255) / 2) << 8) | ((b + 255) / 2);
    }
    if (inverted)
      std::swap(first, second);
    const double a = std::isfinite(hatch->gradientAngle()) ? hatch->gradientAngle() : 0.0;
    const QPointF d(std::cos(a), std::sin(a));
    const double hw = box.width() / 2, hh = box.height() / 2;
    // How far the box reaches along the gradient's direction, so that the axis just spans it: a
    // box of 20 by 10 gives 10 at angle 0 and 5 at a right angle.
    const double half = std::fabs(hw * d.x()) + std::fabs(hh * d.y());
    const QPointF c = box.center() + d * (hatch->gradientShift() * half);
    QPointF from = c - d * half, to = c + d * half;
    if (shape == CFxEntityGraphics::kSpherical)
    {
      // A round gradient runs from the centre to the distance of a corner: a box of 8 by 6 gives a
      // radius of 5.
      from = c;
      to = c + d * std::hypot(hw, hh);
    }
    Style fill = style;
    // The first colour is settled by now, taken from the layer where need be, so the run must no
    // longer look its colour up by layer. The second travels in the head with the shape.
    fill.flags &= ~CFxEntityGraphics::kColorByLayer;
    fill.rgb = first;
    AddLoops(fill, CFxEntityGraphics::kGradient, world, { toWorld(from), toWorld(to), QPointF(double(second), double(shape)) });
    return;
  }
  if (hatch->isSolidFill())
  {
    AddLoops(style, CFxEntityGraphics::kFill, world);
    return;
  }
  // A pattern: from our table, else as the file defines it.
  const QString name = hatch->patternName().qstr().trimmed();
  std::vector<CFxHatchClipper::Family> families;
  std::vector<CFxHatchPatterns::Family> table;
  if (CFxHatchPatterns::Find(name, table))
  {
    const double angle = std::isfinite(hatch->patternAngle()) ? hatch->patternAngle() : 0.0;
    const double scale = hatch->patternScale();
    // A double pattern is laid twice, the second time turned by a right angle.
    for (int copy = 0; copy < (hatch->isPatternDouble() ? 2 : 1); ++copy)
      for (const CFxHatchPatterns::Family& f : table)
      {
        const double extra = copy * kPi / 2;
        const QTransform r = QTransform().rotateRadians(angle + extra).scale(scale, scale);
        CFxHatchClipper::Family out;
        // The table gives its angles in degrees, the hatch its own in radians.
        out.angle = angle + extra + f.angle * kPi / 180.0;
        out.base = r.map(QPointF(f.x, f.y));
        // A family's offset is given along and across its lines, so it is turned by the line's
        // full angle; the base point turns only with the pattern.
        out.offset = QTransform().rotateRadians(out.angle).scale(scale, scale).map(QPointF(f.along, f.across));
        for (double dash : f.dashes)
          out.dashes.push_back(dash * scale);
        families.push_back(out);
      }
  }
  else
    for (const OdDbHatch::PatternLine& line : hatch->patternDefinition())
    {
      // The drawing's own definition is taken as it stands: the pattern's angle and scale are not
      // applied to it here, as they are to the table's families.
      CFxHatchClipper::Family out;
      out.angle = line.angle;
      out.base = QPointF(line.base.x, line.base.y);
      out.offset = QPointF(line.offset.x, line.offset.y);
      out.dashes = line.dashes;
      families.push_back(out);
    }
  if (families.empty())
  {
    // Nothing tells how the pattern looks: its boundary, and the user is told once.
    Message message { QStringLiteral("hatch pattern ") + name.toUpper(),
                      QCoreApplication::translate("CFxGraphicsBuilder",
                                                  "Hatch pattern \"%1\" is not known; its hatches show their boundary.")
                        .arg(name) };
    if (m_keepMessages)
    {
      if (m_messages.size() < 1024)
        m_messages.push_back(std::move(message));
    }
    else
      Tell(m_db, message);
    for (std::vector<QPointF>& loop : world)
      AddCurve(style, std::move(loop), true);
    return;
  }
  // The lines are cut in the hatch's plane, where angles and offsets are given, and the segments
  // are carried to the world after that.
  std::vector<QPointF> segs;
  if (!CFxHatchClipper::Clip(plane, families, segs))
  {
    // Too dense to draw line by line: it shows as a filled area.
    AddLoops(style, CFxEntityGraphics::kFill, world);
    return;
  }
  for (QPointF& p : segs)
    p = toWorld(p);
  Style lines = style;
  // The pattern's dashes are already cut into the segments, so the entity's linetype plays no
  // part.
  lines.dashes.clear();
  AddRun(lines, CFxEntityGraphics::kSegments, segs);
  // The area belongs to the hatch even where no line crosses it.
  for (const std::vector<QPointF>& loop : world)
    for (const QPointF& p : loop)
      Extend(p);
}

// Both points are world points already and no matrix is applied here, so the caller has to give
// the size in world units. Nothing is drawn when arrowHead finds no head for them.
void CFxGraphicsBuilder::AddArrow(const Style& style, const QPointF& tip, const QPointF& from, double size)
{
  std::array<OdGePoint3d, 3> a;
  if (!OdDbDimension::arrowHead(OdGePoint3d(tip.x(), tip.y(), 0), OdGePoint3d(from.x(), from.y(), 0), size, a))
    return;
  Style solid = style;
  solid.dashes.clear();
  AddRun(solid, CFxEntityGraphics::kFilled, { QPointF(a[0].x, a[0].y), QPointF(a[1].x, a[1].y), QPointF(a[2].x, a[2].y) });
}

// A dimension that has a block is drawn from it, with the context's matrix alone, as the contents
// are already in the dimension's space. Only without a block are lines, arrows and text worked out
// from its points.
void CFxGraphicsBuilder::AddDimension(const Style& style, const OdDbDimension* dim, const Context& ctx)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dim->dimBlockId().openObject());
  if (!block.isNull())
  {
    m_out.hasBlock = true;
    if (!m_layers.At(style.layer).frozen)
      AddBlockContents(block.get(), ctx.toWorld, dim, ctx, style);
    return;
  }
  AddDimensionFromPoints(style, dim, ctx.toWorld);
}

void CFxGraphicsBuilder::AddDimensionFromPoints(const Style& style, const OdDbDimension* dim, const OdGeMatrix3d& W)
{
  const OdDbDimension::Graphics g = dim->graphicsFromPoints();
  for (const std::vector<OdGePoint3d>& line : g.lines)
  {
    std::vector<QPointF> pts;
    for (const OdGePoint3d& p : line)
      pts.push_back(xy(W, p));
    AddCurve(style, std::move(pts), false);
  }
  Style solid = style;
  solid.dashes.clear();
  for (const std::array<OdGePoint3d, 3>& a : g.arrows)
    AddRun(solid, CFxEntityGraphics::kFilled, { xy(W, a[0]), xy(W, a[1]), xy(W, a[2]) });
  if (g.text.isEmpty())
    return;
  // The text's middle on its point, along its angle as the transformation turns it.
  const QString text = CFxTextCodes::Shown(g.text.qstr());
  const QPointF at = xy(W, g.textAt);
  const QPointF along = xy(W, g.textAt + OdGeVector3d(std::cos(g.textAngle), std::sin(g.textAngle), 0)) - at;
  const double angle = std::atan2(along.y(), along.x());
  const double h = g.textHeight * unitScale(W);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(angle) || !std::isfinite(h))
    return;
  const QString font = textFontOf(QString(), text);
  const CFxTextShapes::Metrics m = CFxTextShapes::Instance().Measure(text, font);
  // The text's axes in the world, each one text height long. The origin goes back by half the
  // width and half the height: a width of 4 at height 2.5 and angle 0 moves it 5 left and 1.25
  // down.
  const QPointF ex(std::cos(angle) * h, std::sin(angle) * h), ey(-std::sin(angle) * h, std::cos(angle) * h);
  const QPointF o = at - ex * (m.width / 2) - ey * 0.5;
  EmitText(solid, text, font, QTransform(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y()), m.width, m.descent);
}

// The points AddEntity draws a spline through, before any transformation; none for a null spline.
std::vector<OdGePoint3d> CFxGraphicsBuilder::SplinePoints(const OdDbSpline* spline)
{
  return spline ? splinePoints(spline) : std::vector<OdGePoint3d>();
}
