/*
 * Interprets a hatch's kept tags on demand and edits them in place; no decoded geometry is stored.
 * The tags are read as a sequence: the elevation point, the loops after code 91, then the pattern
 * and the seed points. Since codes repeat between these sections, most searches are bounded by
 * where the loops begin or end. One reader, readLoops, serves both callers that want the geometry
 * and translateBy, which wants the places of the points to move.
 */
#include "OdDbHatch.h"

#include "OdCmEntityColor.h"
#include "OdDbKeptTags.h"
#include "OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbHatch, OdDbUnknownEntity, "HATCH")

namespace {
const double kDegree = OdaPI / 180.0;

// The index of the pattern's first tag (the hatch style, 75, after the loops), or the end.
std::size_t afterLoops(const OdDbKeptTags& t)
{
  // Either tag may be absent, so the earlier one found marks the end of the loops.
  return std::min(t.find(75), t.find(76));
}

// A point in the hatch's plane; its x tag's index goes to positions (when given).
OdGePoint2d xy(const OdDbKeptTags& t, std::size_t& i, std::vector<std::size_t>* positions = nullptr)
{
  // Recorded before i advances past the point's tags, because the index must name the x tag.
  if (positions)
    positions->push_back(i);
  std::size_t next = i + 1;
  const OdGePoint3d p = t.point(i, &next);
  i = next;
  return OdGePoint2d(p.x, p.y);
}
} // namespace

OdDbHatch::OdDbHatch() { setRecordName(OdString(u"HATCH")); }

bool OdDbHatch::isSolidFill() const { return OdDbKeptTags(dxfExtraTags()).intOf(70) == 1; }

bool OdDbHatch::isGradient() const { return OdDbKeptTags(dxfExtraTags()).intOf(450) != 0; }

OdString OdDbHatch::patternName() const { return OdDbKeptTags(dxfExtraTags()).textOf(2); }

double OdDbHatch::patternAngle() const
{
  const OdDbKeptTags t(dxfExtraTags());
  return t.real(t.find(52, afterLoops(t))) * kDegree;
}

double OdDbHatch::patternScale() const
{
  const OdDbKeptTags t(dxfExtraTags());
  // A missing scale reads as 1, and a zero or negative one is replaced by 1, so callers can divide
  // by it.
  const double s = t.real(t.find(41, afterLoops(t)), 1.0);
  return s > 0 ? s : 1.0;
}

bool OdDbHatch::isPatternDouble() const
{
  const OdDbKeptTags t(dxfExtraTags());
  return t.integer(t.find(77, afterLoops(t))) != 0;
}

std::vector<OdDbHatch::PatternLine> OdDbHatch::patternDefinition() const
{
  const OdDbKeptTags t(dxfExtraTags());
  std::vector<PatternLine> out;
  std::size_t i = t.find(78, afterLoops(t));
  if (i >= t.size())
    return out;
  // The line count in 78 is not used: lines are read for as long as a 53 opens the next one. Tags
  // 53=90, 43=1, 44=2, 45=0, 46=3, 79=2, 49=0.5, 49=-0.25 give one line at pi/2 with base (1, 2),
  // offset (0, 3) and two dashes.
  ++i;
  while (t.code(i) == 53)
  {
    PatternLine line;
    line.angle = t.real(i++) * kDegree;
    if (t.code(i) == 43)
    {
      line.base.x = t.real(i++);
      if (t.code(i) == 44)
        line.base.y = t.real(i++);
    }
    if (t.code(i) == 45)
    {
      line.offset.x = t.real(i++);
      if (t.code(i) == 46)
        line.offset.y = t.real(i++);
    }
    // The dash count is passed over; the dashes are the run of 49 tags that follows.
    if (t.code(i) == 79)
      ++i;
    while (t.code(i) == 49)
      line.dashes.push_back(t.real(i++));
    out.push_back(std::move(line));
  }
  return out;
}

OdString OdDbHatch::gradientName() const { return OdDbKeptTags(dxfExtraTags()).textOf(470); }

// Code 460 is already in radians, so it is not converted as the pattern's angle is.
double OdDbHatch::gradientAngle() const { return OdDbKeptTags(dxfExtraTags()).realOf(460) * 1.0; }

double OdDbHatch::gradientShift() const
{
  const double s = OdDbKeptTags(dxfExtraTags()).realOf(461);
  // A shift outside 0 to 1 is treated as none.
  return s >= 0 && s <= 1 ? s : 0.0;
}

bool OdDbHatch::isGradientOneColor() const { return OdDbKeptTags(dxfExtraTags()).intOf(452) != 0; }

bool OdDbHatch::gradientColors(std::uint32_t& first, std::uint32_t& second) const
{
  const OdDbKeptTags t(dxfExtraTags());
  std::vector<std::uint32_t> colours;
  for (std::size_t i = t.find(453); i < t.size() && colours.size() < 2; ++i)
  {
    if (t.code(i) == 421)
      colours.push_back(std::uint32_t(t.integer(i)) & 0xFFFFFF);
    else if (t.code(i) == 63 && t.code(i + 1) != 421)
    {
      // An index colour counts only when no true colour (421) follows it, since the pair describes
      // one colour. Thus 63=1, 421=255, 63=3 gives 255 first and the RGB of index 3 second.
      const int aci = t.integer(i);
      if (aci >= 1 && aci <= 255)
        colours.push_back(OdCmEntityColor::lookUpRGB(OdUInt8(aci)) & 0xFFFFFF);
    }
  }
  // Without a usable colour, first and second are left as the caller set them; a single colour
  // fills both.
  if (colours.empty())
    return false;
  first = colours[0];
  second = colours.size() > 1 ? colours[1] : colours[0];
  return true;
}

double OdDbHatch::elevation() const { return OdDbKeptTags(dxfExtraTags()).pointOf(10).z; }

OdGeVector3d OdDbHatch::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }

// Walks the loop tags in file order with one index, i, that each branch moves past what it read.
// When positions is given, it receives the x tag index of every point that must move with the
// hatch; directions are read without being recorded.
std::vector<OdDbHatch::Loop> OdDbHatch::readLoops(const OdDbKeptTags& t, std::vector<std::size_t>* positions)
{
  std::vector<Loop> out;
  const std::size_t end = afterLoops(t);
  std::size_t i = t.find(91);
  if (i >= end)
    return out;
  ++i;
  while (i < end)
  {
    if (t.code(i) != 92)
    {
      // Tags that no branch consumed are stepped over until the next 92 opens a loop.
      ++i;
      continue;
    }
    Loop loop;
    loop.flags = std::uint32_t(t.integer(i++));
    // Bit 2 marks a loop given as one polyline; other loops are lists of edges, each opened by a
    // 72.
    if (loop.flags & 2)
    {
      Edge e;
      e.kind = Edge::kPolyline;
      if (t.code(i) == 72)
        ++i;
      if (t.code(i) == 73)
        e.closed = t.integer(i++) != 0;
      if (t.code(i) == 93)
        ++i;
      while (i < end && t.code(i) == 10)
      {
        e.points.push_back(xy(t, i, positions));
        // A vertex without a 42 gets a bulge of 0, so bulges and points stay the same length.
        e.bulges.push_back(t.code(i) == 42 ? t.real(i++) : 0.0);
      }
      e.closed = true;   // a boundary is always closed
      loop.edges.push_back(std::move(e));
    }
    else
    {
      if (t.code(i) == 93)
        ++i;
      while (i < end && t.code(i) == 72)
      {
        Edge e;
        e.kind = Edge::Kind(t.integer(i++));
        switch (e.kind)
        {
        case Edge::kLine:
          if (t.code(i) == 10)
            e.points.push_back(xy(t, i, positions));
          if (t.code(i) == 11)
            e.points.push_back(xy(t, i, positions));
          break;
        case Edge::kArc:
        case Edge::kEllipse:
          if (t.code(i) == 10)
            e.center = xy(t, i, positions);
          if (e.kind == Edge::kEllipse && t.code(i) == 11)
          {
            // The major axis is measured from the centre, so its position is not recorded:
            // shifting it would change the ellipse's shape.
            const OdGePoint2d a = xy(t, i);
            e.majorAxis = OdGeVector2d(a.x, a.y);
          }
          if (t.code(i) == 40)
          {
            // Code 40 is the radius of an arc but the axis ratio of an ellipse.
            const double v = t.real(i++);
            if (e.kind == Edge::kArc)
              e.radius = v;
            else
              e.ratio = v;
          }
          if (t.code(i) == 50)
            e.start = t.real(i++) * kDegree;
          if (t.code(i) == 51)
            e.end = t.real(i++) * kDegree;
          if (t.code(i) == 73)
            e.ccw = t.integer(i++) != 0;
          // An arc gets a major axis along x as long as its radius: radius 2.5 gives (2.5, 0).
          if (e.kind == Edge::kArc)
            e.majorAxis = OdGeVector2d(e.radius, 0);
          break;
        case Edge::kSpline:
          if (t.code(i) == 94)
            e.degree = t.integer(i++);
          // Flags and counts are passed over, as knots and control points are recognised by their
          // own codes.
          while (t.code(i) == 73 || t.code(i) == 74 || t.code(i) == 95 || t.code(i) == 96)
            ++i;
          while (t.code(i) == 40)
            e.knots.push_back(t.real(i++));
          while (i < end && t.code(i) == 10)
          {
            e.points.push_back(xy(t, i, positions));
            if (t.code(i) == 42)
              e.weights.push_back(t.real(i++));
          }
          // The spline's own count of fit points (followed by them or by the loop's own 97).
          if (t.code(i) == 97 && (t.code(i + 1) == 11 || t.code(i + 1) == 97))
          {
            // In 97=0, 97=1, 330 the first 97 is the spline's count and the second the loop's; a
            // 97 followed directly by a 330 is the loop's and is left for below.
            ++i;
            while (i < end && t.code(i) == 11)
              e.fitPoints.push_back(xy(t, i, positions));
          }
          // Tangents are directions, so they are passed over without recording them.
          while (t.code(i) == 12 || t.code(i) == 13)
            xy(t, i);
          break;
        default:
          break;   // an edge of no known kind: skipped
        }
        if (e.kind >= Edge::kLine && e.kind <= Edge::kSpline)
          loop.edges.push_back(std::move(e));
      }
    }
    // Source boundary objects.
    if (t.code(i) == 97)
      ++i;
    // The source objects' ids are not part of the returned geometry.
    while (i < end && t.code(i) == 330)
      ++i;
    out.push_back(std::move(loop));
  }
  return out;
}

std::vector<OdDbHatch::Loop> OdDbHatch::loops() const { return readLoops(OdDbKeptTags(dxfExtraTags()), nullptr); }

void OdDbHatch::translateBy(const OdGeVector3d& by)
{
  assertWriteEnabled();
  // The vector in the hatch's own coordinates: x and y in its plane, z along its normal.
  const OdGeVector3d own = OdGeMatrix3d::planeToWorld(normal()).inverse() * by;
  // With normal (0, 0, 1), a move by (3, 4, 5) shifts plane points by (3, 4) and leaves 5 for the
  // elevation.
  const OdGeVector3d inPlane(own.x, own.y, 0.0);
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  // This view reads the same tags that are changed below.
  const OdDbKeptTags t(&tags);
  std::vector<std::size_t> positions;
  readLoops(t, &positions);
  const std::size_t end = afterLoops(t);
  // The seed points, after their count (98).
  for (std::size_t i = t.find(98, end) + 1; i < t.size(); ++i)
    if (t.code(i) == 10)
      positions.push_back(i);
  for (std::size_t i : positions)
    OdDbKeptTags::shiftPoint(tags, i, inPlane);
  // The pattern lines' base points (43, 44).
  for (std::size_t i = t.find(78, end); i < t.size() && i < t.find(98, end); ++i)
    if (t.code(i) == 43 && t.code(i + 1) == 44)
    {
      // The base points move with the boundary so that the pattern keeps its place within it; the
      // offsets between lines (45, 46) stay as they are.
      OdDbKeptTags::setReal(tags[i], t.real(i) + inPlane.x);
      OdDbKeptTags::setReal(tags[i + 1], t.real(i + 1) + inPlane.y);
    }
  // The elevation: the z of the point before the loops.
  const std::size_t at = t.find(10);
  // A first 10 after the 91 belongs to a loop, not to the elevation.
  if (at < t.find(91))
  {
    std::size_t next = at;
    t.point(at, &next);
    if (t.code(next - 1) == 30)
      OdDbKeptTags::setReal(tags[next - 1], t.real(next - 1) + own.z);
    else if (own.z != 0.0)
    {
      // The point was kept without a z, so a 30 is added right after it, made from a copy of its x
      // tag. This comes last because inserting shifts the index of every later tag, and the steps
      // above work by index.
      OdDbDxfExtraTag z = tags[at];
      z.code = 30;
      OdDbKeptTags::setReal(z, own.z);
      tags.insert(tags.begin() + std::ptrdiff_t(next), std::move(z));
    }
  }
}

void OdDbHatch::dropBoundaryObjects()
{
  assertWriteEnabled();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  const OdDbKeptTags t(&tags);
  const std::size_t end = afterLoops(t);
  // Associativity (71) before the loops, each loop's count of objects (97), and the objects.
  const std::size_t associative = t.find(71);
  // Only a 71 before the loops is the associativity flag.
  if (associative < t.find(91))
    tags[associative].value = OdString(u"0");
  const std::size_t first = t.find(91);
  std::size_t kept = 0;
  // Compacts the tags in place. The write index never passes i, so the look at the tag after i
  // still sees the original order. For example 97=2, 330, 330 becomes 97=0, while a 330 outside
  // the loops stays.
  for (std::size_t i = 0; i < tags.size(); ++i)
  {
    const bool inLoops = i > first && i < end;
    if (inLoops && tags[i].code == 330)
      continue;
    // A 97 followed by an 11 or another 97 counts a spline's fit points and must keep its value.
    if (inLoops && tags[i].code == 97 && !(t.code(i + 1) == 11 || t.code(i + 1) == 97))
      tags[i].value = OdString(u"0");
    tags[kept++] = tags[i];
  }
  tags.resize(kept);
}
