/*
 * Reads the clip boundary of a block reference out of the tags kept with its filter object. The
 * path runs from the reference's extension dictionary through two named entries to those tags,
 * which are walked in file order; the vertices are then carried from the filter's plane into the
 * block's coordinates. A missing entry, a bad vertex count or a result that is not finite ends in
 * false, and the clip has a meaning only after true.
 */
#include "OdDbBlockClip.h"

#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbKeptTags.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdGeVector3d.h"

#include <cmath>

namespace {

bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The object of a dictionary entry, open for reading; null when there is none.
OdDbObjectPtr entryOf(const OdDbObjectId& dictionary, const char16_t* name)
{
  const OdDbDictionaryPtr dict = OdDbDictionary::cast(dictionary.openObject());
  if (dict.isNull())
    return OdDbObjectPtr();
  const OdDbObjectId id = dict->getAt(OdString(name));
  return id.isNull() || id.isErased() ? OdDbObjectPtr() : id.openObject();
}

// Twelve values from index i on, a 3x4 matrix row by row; false (and i unchanged) when they
// are not all there and finite.
bool matrixAt(const OdDbKeptTags& tags, std::size_t& i, OdGeMatrix3d& m)
{
  double v[12];
  std::size_t j = i;
  for (int k = 0; k < 12; ++k, ++j) {
    if (tags.code(j) != 40)
      return false;
    v[k] = tags.real(j, NAN);
    if (!std::isfinite(v[k]))
      return false;
  }
  m = OdGeMatrix3d();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      m.entry[r][c] = v[r * 4 + c];
  i = j;
  return true;
}

// The vertices of code 10 from index i on (at most limit), in the plane's coordinates.
std::vector<OdGePoint3d> verticesAt(const OdDbKeptTags& tags, std::size_t i, std::size_t limit)
{
  std::vector<OdGePoint3d> out;
  while (i < tags.size() && out.size() < limit && tags.code(i) == 10) {
    std::size_t next = i + 1;
    const OdGePoint3d p = tags.point(i, &next);
    out.emplace_back(p.x, p.y, 0.0);
    i = next;
  }
  return out;
}

// The inverted boundary of the filter when its extension dictionary marks it so; empty when not.
std::vector<OdGePoint3d> invertedBoundary(const OdDbObject* filter, bool& inverted)
{
  inverted = false;
  const OdDbObjectPtr record = entryOf(filter->extensionDictionary(), u"ACAD_XREC_ROUNDTRIP");
  if (record.isNull())
    return {};
  const OdDbKeptTags tags(record->dxfExtraTags());
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags.code(i) == 102 && tags.text(i).qstr().trimmed() == QLatin1String("ACAD_INVERTEDCLIP_ROUNDTRIP")) {
      inverted = true;
      // Asking for one vertex above the maximum lets the caller recognise an oversized list, in
      // which case it keeps the filter's own vertices.
      return verticesAt(tags, i + 1, OdDbBlockClip::kMaxVertices + 1);
    }
  return {};
}

} // namespace

bool OdDbBlockClip::of(const OdDbEntity* reference, OdDbBlockClip& clip)
{
  clip = OdDbBlockClip();
  if (!reference || reference->extensionDictionary().isNull())
    return false;
  try {
    const OdDbObjectPtr filters = entryOf(reference->extensionDictionary(), u"ACAD_FILTER");
    if (filters.isNull() || !OdDbDictionary::cast(filters).get())
      return false;
    const OdDbObjectPtr filter = entryOf(filters->objectId(), u"SPATIAL");
    if (filter.isNull() || filter->dxfRecordName() != OdString(u"SPATIAL_FILTER"))
      return false;
    const OdDbKeptTags tags(filter->dxfExtraTags());
    std::size_t i = tags.find(70);
    if (i >= tags.size())
      return false;
    const int count = tags.integer(i, 0);
    // The lower bound is tested first, so a negative count never reaches the conversion to an
    // unsigned size.
    if (count < 2 || std::size_t(count) > kMaxVertices)
      return false;
    std::vector<OdGePoint3d> plane = verticesAt(tags, i + 1, std::size_t(count));
    if (plane.size() != std::size_t(count))
      return false;
    // What follows the vertices, in the order the file gives it.
    OdGeVector3d normal(0, 0, 1);
    OdGePoint3d origin;
    OdGeMatrix3d inverseBlock, boundaryToClip;
    bool enabled = true, front = false, back = false;
    std::size_t j = i + 1;
    // Passes the coordinate tags after the count, whether a point is kept as one tag or as
    // separate 10, 20 and 30.
    while (j < tags.size() && (tags.code(j) == 10 || tags.code(j) == 20 || tags.code(j) == 30))
      ++j;
    int matrices = 0;
    for (; j < tags.size(); ++j) {
      const int code = tags.code(j);
      if (code == 210) {
        std::size_t next = j + 1;
        normal = tags.point(j, &next).asVector();
        // The loop's own step moves past the point, so j goes back to the point's last tag.
        j = next - 1;
      } else if (code == 11) {
        std::size_t next = j + 1;
        origin = tags.point(j, &next);
        j = next - 1;
      } else if (code == 71) {
        enabled = tags.integer(j, 1) != 0;
      } else if (code == 72) {
        // Group 40 is both the front distance and a matrix value. While this flag is set the next
        // 40 is taken as the distance, which clears the flag, so the 40 after it starts a matrix.
        front = tags.integer(j, 0) != 0;
      } else if (code == 73) {
        back = tags.integer(j, 0) != 0;
      } else if (code == 40 && front) {
        front = false;   // the front clipping distance
      } else if (code == 41 && back) {
        back = false;
      } else if (code == 40 && matrices < 2) {
        OdGeMatrix3d& m = matrices == 0 ? inverseBlock : boundaryToClip;
        if (!matrixAt(tags, j, m))
          return false;
        ++matrices;
        // A matrix at tags 20 to 31 leaves j at 32; stepping back to 31 lets the loop's increment
        // land on 32 instead of skipping it.
        --j;
      }
    }
    if (!enabled)
      return false;
    bool inverted = false;
    std::vector<OdGePoint3d> marked = invertedBoundary(filter.get(), inverted);
    if (inverted && marked.size() >= 2 && marked.size() <= kMaxVertices)
      plane = std::move(marked);
    if (plane.size() == 2) {
      const OdGePoint3d a = plane[0], b = plane[1];
      // Corners (0,0) and (4,2) become (0,0), (4,0), (4,2), (0,2), in order around the rectangle.
      plane = { a, OdGePoint3d(b.x, a.y, 0), b, OdGePoint3d(a.x, b.y, 0) };
    }
    if (normal.isZeroLength() || !std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z)
        || !finite(origin))
      return false;
    // The product acts from right to left: the plane is turned to its normal, shifted by the
    // origin, then taken through the two matrices. Turning comes before shifting, so the origin
    // itself is not turned.
    const OdGeMatrix3d toBlock = inverseBlock * boundaryToClip * OdGeMatrix3d::translation(origin.asVector())
                                 * OdGeMatrix3d::planeToWorld(normal.normal());
    clip.boundary.reserve(plane.size());
    for (const OdGePoint3d& p : plane) {
      const OdGePoint3d q = toBlock * p;
      if (!finite(q))
        return false;
      clip.boundary.push_back(q);
    }
    clip.inverted = inverted;
    return clip.boundary.size() >= 3;
  } catch (const OdError&) {
    // An engine error on the way counts as no clip, and whatever was filled in so far is dropped.
    clip = OdDbBlockClip();
    return false;
  }
}
