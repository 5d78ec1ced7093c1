/*
 * Reads a dimension's properties from its kept DXF tags at each call and can draw the dimension
 * from them. styleSizes settles the sizes, graphicsFromPoints turns the definition points into
 * lines, arrowheads and a label, and makeMissingBlocks stores that result in a new block for each
 * dimension whose block is not found. The drawing is computed in x and y, with the z of point 10
 * given to all of it.
 */
#include "OdDbDimension.h"

#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbKeptTags.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdDbLine.h"
#include "OdDbSolid.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbDimension, OdDbUnknownEntity, "DIMENSION")

OdDbDimension::OdDbDimension() { setRecordName(OdString(u"DIMENSION")); }

// The low three bits of group 70 are the type and the higher ones flags: 38 and 102 both give 6.
OdDbDimension::Type OdDbDimension::dimensionType() const
{
  return Type(OdDbKeptTags(dxfExtraTags()).intOf(70) & 7);
}

// The block is kept by name, so it is looked up in the block table each time; null without a
// database.
OdDbObjectId OdDbDimension::dimBlockId() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getBlockTableId(), OdDbKeptTags(dxfExtraTags()).textOf(2)) : OdDbObjectId();
}

void OdDbDimension::setDimBlockName(const OdString& name)
{
  // Before the definition point, in its subclass, where a file has it.
  setKeptText(2, name, 10);
}

void OdDbDimension::setDimensionStyle(const OdDbObjectId& style)
{
  // The record must belong to the dimension style table of this dimension's own database, because
  // only its name is stored.
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(style.openObject());
  if (record.isNull() || record->ownerId() != (database() ? database()->getDimStyleTableId() : OdDbObjectId()))
    throw OdError(eInvalidInput);
  setKeptText(3, record->getName(), 10);
}

OdDbObjectId OdDbDimension::dimensionStyle() const
{
  OdDbDatabase* db = database();
  return db ? OdDbKeptTags::recordOf(db, db->getDimStyleTableId(), OdDbKeptTags(dxfExtraTags()).textOf(3), OdString(u"Standard"))
            : OdDbObjectId();
}

OdGePoint3d OdDbDimension::definitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).pointOf(code); }

bool OdDbDimension::hasDefinitionPoint(int code) const { return OdDbKeptTags(dxfExtraTags()).has(code); }

// Group 50 is in degrees and the result in radians: 90 gives pi/2.
double OdDbDimension::rotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(50) * OdaPI / 180.0; }

// -1 stands for a missing group 42; graphicsFromPoints takes a negative value as a request to
// measure the points.
double OdDbDimension::measurement() const { return OdDbKeptTags(dxfExtraTags()).realOf(42, -1.0); }

OdString OdDbDimension::dimensionText() const { return OdDbKeptTags(dxfExtraTags()).textOf(1); }

double OdDbDimension::textRotation() const { return OdDbKeptTags(dxfExtraTags()).realOf(53) * OdaPI / 180.0; }

OdGeVector3d OdDbDimension::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }

// The drawing's header variables come first, then each value the style has replaces its own. An id
// that does not open as a dimension style leaves the header values in force.
OdDbDimension::Sizes OdDbDimension::styleSizes(const OdDbObjectId& styleId, OdDbDatabase* db)
{
  Sizes s;
  if (db)
  {
    s.scale = db->getDIMSCALE();
    s.arrow = db->getDIMASZ();
    s.text = db->getDIMTXT();
    s.extOffset = db->getDIMEXO();
    s.extBeyond = db->getDIMEXE();
    s.gap = db->getDIMGAP();
    s.decimals = db->getDIMDEC();
  }
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(styleId.openObject());
  if (!style.isNull())
  {
    const OdDbKeptTags t(style->dxfExtraTags());
    s.scale = t.realOf(40, s.scale);
    s.arrow = t.realOf(41, s.arrow);
    s.text = t.realOf(140, s.text);
    s.extOffset = t.realOf(42, s.extOffset);
    s.extBeyond = t.realOf(44, s.extBeyond);
    s.gap = t.realOf(147, s.gap);
    s.decimals = t.intOf(271, s.decimals);
  }
  auto sane = [](double v, double def) { return std::isfinite(v) && v >= 0 && v < 1e12 ? v : def; };
  // Scale and text height must be above zero, so a scale of 0 becomes 1. The other lengths may be
  // 0; an arrow size of 0 then gives no arrowheads.
  s.scale = sane(s.scale, 1.0) > 0 ? sane(s.scale, 1.0) : 1.0;
  s.arrow = sane(s.arrow, 2.5);
  s.text = sane(s.text, 2.5) > 0 ? sane(s.text, 2.5) : 2.5;
  s.extOffset = sane(s.extOffset, 0.625);
  s.extBeyond = sane(s.extBeyond, 1.25);
  s.gap = sane(s.gap, 0.625);
  s.decimals = std::clamp(s.decimals, 0, 8);
  return s;
}

// Gives the tip and two base corners, size back towards from and size / 6 to either side. Tip
// (10,0), from (0,0) and size 3 give corners (7,0.5) and (7,-0.5). On false, out is left as it
// was.
bool OdDbDimension::arrowHead(const OdGePoint3d& tip, const OdGePoint3d& from, double size, std::array<OdGePoint3d, 3>& out)
{
  const double dx = tip.x - from.x, dy = tip.y - from.y;
  const double len = std::hypot(dx, dy);
  // The comparisons are negated so that NaN is refused as well.
  if (!(size > 0) || !std::isfinite(size) || !(len > 0) || !std::isfinite(len))
    return false;
  const double ux = dx / len, uy = dy / len;
  const double bx = tip.x - ux * size, by = tip.y - uy * size, w = size / 6;
  out = { tip, OdGePoint3d(bx - uy * w, by + ux * w, tip.z), OdGePoint3d(bx + uy * w, by - ux * w, tip.z) };
  return true;
}

OdDbDimension::Graphics OdDbDimension::graphicsFromPoints() const
{
  Graphics g;
  const Sizes sizes = styleSizes(dimensionStyle(), database());
  const double sc = sizes.scale;
  const double z = definitionPoint(10).z;
  auto P = [&](int code) {
    const OdGePoint3d p = definitionPoint(code);
    return QPointF(p.x, p.y);
  };
  auto at3 = [z](const QPointF& p) { return OdGePoint3d(p.x(), p.y(), std::isfinite(z) ? z : 0.0); };
  // Coincident points have no direction; the x axis is taken instead of dividing by zero.
  auto unit = [](const QPointF& v) {
    const double l = std::hypot(v.x(), v.y());
    return l > 1e-300 && std::isfinite(l) ? v / l : QPointF(1, 0);
  };
  auto dist = [](const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
  auto line = [&](const std::vector<QPointF>& pts) {
    std::vector<OdGePoint3d> out;
    for (const QPointF& p : pts)
      out.push_back(at3(p));
    g.lines.push_back(std::move(out));
  };
  auto arrow = [&](const QPointF& tip, const QPointF& from) {
    std::array<OdGePoint3d, 3> a;
    if (arrowHead(at3(tip), at3(from), sizes.arrow * sc, a))
      g.arrows.push_back(a);
  };
  // An empty text shows the number, and "<>" within a text is replaced by it: 12.5 at two decimals
  // turns "<> mm" into "12.50 mm". A text of blanks gives no label.
  auto label = [&](const QString& prefix, double value, const QPointF& at, double angle) {
    QString text = dimensionText().qstr();
    const QString number = prefix + QString::number(value, 'f', sizes.decimals);
    if (text.isEmpty())
      text = number;
    else
      text.replace(QLatin1String("<>"), number);
    if (text.trimmed().isEmpty() || !std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(angle))
      return;
    // Read from below or from the right.
    if (std::cos(angle) < -1e-9 || (std::fabs(std::cos(angle)) <= 1e-9 && std::sin(angle) < 0))
      angle += OdaPI;
    g.text = OdString(text);
    g.textAt = at3(at);
    g.textAngle = angle;
    g.textHeight = sizes.text * sc;
  };
  const bool hasText = hasDefinitionPoint(11);
  switch (dimensionType())
  {
  case kRotated:
  case kAligned:
  {
    const QPointF p13 = P(13), p14 = P(14), p10 = P(10);
    const double r = rotation();
    // A rotated dimension measures along its rotation angle, an aligned one along the line from
    // point 13 to point 14.
    const QPointF d = dimensionType() == kRotated ? QPointF(std::cos(std::isfinite(r) ? r : 0.0), std::sin(std::isfinite(r) ? r : 0.0))
                                                  : unit(p14 - p13);
    const QPointF n(-d.y(), d.x());
    // Drops p at right angles onto the dimension line through p10: with p10 (0,5) and d (1,0), the
    // point (3,0) lands on (3,5).
    auto onLine = [&](const QPointF& p) { return p10 + d * ((p - p10).x() * d.x() + (p - p10).y() * d.y()); };
    const QPointF a = onLine(p13), b = onLine(p14);
    // An origin already on the dimension line gets no extension line. Otherwise, at scale 1 with
    // offset 0.625 and extension 1.25, origin (3,0) and foot (3,5) give a line from (3,0.625) to
    // (3,6.25).
    for (const auto& [origin, foot] : { std::pair<QPointF, QPointF>{ p13, a }, std::pair<QPointF, QPointF>{ p14, b } })
      if (dist(origin, foot) > 1e-12)
      {
        const QPointF e = unit(foot - origin);
        line({ origin + e * (sizes.extOffset * sc), foot + e * (sizes.extBeyond * sc) });
      }
    line({ a, b });
    arrow(a, b);
    arrow(b, a);
    const double value = measurement() >= 0 ? measurement() : dist(a, b);
    // Without a text point, the middle of the label stands off the line by the gap and half the
    // text height.
    const QPointF at = hasText ? P(11) : (a + b) / 2 + n * ((sizes.gap + sizes.text / 2) * sc);
    label(QString(), value, at, std::atan2(d.y(), d.x()));
    break;
  }
  case kDiameter:
  case kRadius:
  {
    const QPointF p10 = P(10), p15 = P(15);
    const bool diameter = dimensionType() == kDiameter;
    // Point 15 gets an arrowhead for both types, point 10 only for a diameter; the value is the
    // distance between them either way.
    line({ p10, p15 });
    arrow(p15, p10);
    if (diameter)
      arrow(p10, p15);
    const double value = measurement() >= 0 ? measurement() : dist(p10, p15);
    const QPointF at = hasText ? P(11) : (p10 + p15) / 2;
    label(diameter ? QString(QChar(0x2300)) : QStringLiteral("R"), value, at, std::atan2(p15.y() - p10.y(), p15.x() - p10.x()));
    break;
  }
  case kAngular:
  case kAngular3Point:
  {
    // The vertex and the two directions; the arc passes through the arc point.
    QPointF vertex, e1, e2, arcPoint;
    if (dimensionType() == kAngular3Point)
    {
      vertex = P(15);
      e1 = P(13);
      e2 = P(14);
      arcPoint = P(10);
    }
    else
    {
      // Here the sides are two lines, 13 to 14 and 10 to 15, and the vertex is where they cross.
      const QPointF a1 = P(13), a2 = P(14), b1 = P(10), b2 = P(15);
      const QPointF da = a2 - a1, db = b2 - b1;
      const double den = da.x() * db.y() - da.y() * db.x();
      // Parallel lines have no vertex, so the graphics stay empty.
      if (std::fabs(den) < 1e-300)
        break;
      // The position of the crossing along the first line: (0,0)-(4,0) and (2,-1)-(2,3) give t =
      // 0.5 and the vertex (2,0).
      const double t = ((b1.x() - a1.x()) * db.y() - (b1.y() - a1.y()) * db.x()) / den;
      vertex = a1 + da * t;
      e1 = a2;
      e2 = b2;
      arcPoint = P(16);
    }
    const double radius = dist(vertex, arcPoint);
    double s = std::atan2(e1.y() - vertex.y(), e1.x() - vertex.x()), e = std::atan2(e2.y() - vertex.y(), e2.x() - vertex.x());
    // Adding two full turns keeps the argument of fmod positive. A sweep above half a turn is then
    // exchanged for the smaller angle: from 10 to -10 degrees gives 340, which becomes 20 starting
    // at -10.
    double sweep = std::fmod(e - s + 4 * OdaPI, 2 * OdaPI);
    if (sweep > OdaPI)
    {
      std::swap(s, e);
      sweep = 2 * OdaPI - sweep;
    }
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(sweep))
      break;
    std::vector<QPointF> arc;
    // Sixteen chords per radian, so a quarter turn gets 26. The minimum of 4 also ensures the
    // neighbouring points that the arrowheads take their direction from.
    const int n = std::clamp(int(std::ceil(sweep * 16)), 4, 256);
    for (int i = 0; i <= n; ++i)
    {
      const double t = s + sweep * i / n;
      arc.push_back(vertex + QPointF(std::cos(t), std::sin(t)) * radius);
    }
    arrow(arc.front(), arc[1]);
    arrow(arc.back(), arc[arc.size() - 2]);
    // A side is extended only when its given point lies inside the arc, and then just as far as
    // the arc.
    for (const QPointF& end : { e1, e2 })
      if (dist(vertex, end) < radius)
        line({ end, vertex + unit(end - vertex) * radius });
    const double mid = s + sweep / 2;
    const QPointF at = hasText ? P(11) : vertex + QPointF(std::cos(mid), std::sin(mid)) * (radius + sizes.text * sc);
    line(arc);
    // The stored measurement of an angle is in radians, like sweep; the label shows degrees.
    const double value = measurement() >= 0 ? measurement() * 180.0 / OdaPI : sweep * 180.0 / OdaPI;
    label(QString(), value, at, mid - OdaPI / 2);
    break;
  }
  case kOrdinate:
  {
    const QPointF p13 = P(13), p14 = P(14);
    line({ p13, p14 });
    const QPointF origin = P(10);
    // Bit 64 selects the x ordinate, otherwise y. Without a stored measurement the value is the
    // signed difference from point 10.
    const bool xType = (OdDbKeptTags(dxfExtraTags()).intOf(70) & 64) != 0;
    const double value = measurement() >= 0 ? measurement() : (xType ? p13.x() - origin.x() : p13.y() - origin.y());
    label(QString(), value, hasText ? P(11) : p14, 0.0);
    break;
  }
  }
  return g;
}

// Returns how many dimensions were given a block. The dimensions are collected first, so that no
// block is added while the table is being iterated.
int OdDbDimension::makeMissingBlocks(OdDbDatabase* db)
{
  if (!db)
    return 0;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  if (table.isNull())
    return 0;
  std::vector<OdDbObjectId> missing;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (block.isNull())
      continue;
    for (const OdDbObjectId& id : block->entityIds())
    {
      OdDbDimensionPtr dim = OdDbDimension::cast(id.openObject());
      if (!dim.isNull() && dim->dimBlockId().isNull())
        missing.push_back(id);
    }
  }
  const OdDbObjectId layerZero = db->getLayerZeroId();
  // next runs on across all dimensions, and names in use are skipped: with *D1 and *D2 present,
  // the first new block is *D3.
  int given = 0, next = 1;
  for (const OdDbObjectId& id : missing)
  {
    OdDbDimensionPtr dim = OdDbDimension::cast(id.openObject(OdDb::kForWrite));
    if (dim.isNull())
      continue;
    const Graphics g = dim->graphicsFromPoints();
    OdString name;
    do
      name = OdString(QStringLiteral("*D%1").arg(next++));
    while (table->has(name));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    // 1 is the DXF flag for an anonymous block.
    block->setBlockFlags(1);
    table->add(block);
    // Layer 0 and colour 0 (ByBlock) let the block's contents take the layer and colour of the
    // dimension that shows them.
    auto add = [&](OdDbEntity* e) {
      block->appendOdDbEntity(e);
      e->setLayer(layerZero);
      e->setColorIndex(0);
    };
    // Each run of points becomes separate lines, one fewer than its points.
    for (const std::vector<OdGePoint3d>& pts : g.lines)
      for (std::size_t i = 1; i < pts.size(); ++i)
      {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(pts[i - 1]);
        line->setEndPoint(pts[i]);
        add(line);
      }
    for (const std::array<OdGePoint3d, 3>& a : g.arrows)
    {
      OdDbSolidPtr solid = OdDbSolid::createObject();
      // Repeating the third corner as the fourth makes the solid a triangle.
      solid->setPoints(a[0], a[1], a[2], a[2]);
      add(solid);
    }
    if (!g.text.isEmpty())
    {
      OdDbTextPtr text = OdDbText::createObject();
      text->setTextString(g.text);
      text->setHeight(g.textHeight);
      text->setRotation(g.textAngle);
      // textAt is the middle of the label, hence centring both ways; text justified like this is
      // placed by its alignment point.
      text->setHorizontalMode(OdDb::kTextCenter);
      text->setVerticalMode(OdDb::kTextVertMid);
      text->setPosition(g.textAt);
      text->setAlignmentPoint(g.textAt);
      add(text);
    }
    // The name is what ties the dimension to its block: dimBlockId finds the block through it from
    // now on.
    dim->setDimBlockName(name);
    ++given;
  }
  return given;
}
