/*
 * Works out a wipeout's outline and frame flag from its kept tags on every call, with no geometry
 * cached here. Clip vertices pass from pixels to the world through the image's origin and pixel
 * vectors.
 */
#include "OdDbWipeout.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbWipeout, OdDbUnknownEntity, "WIPEOUT")

OdDbWipeout::OdDbWipeout() { setRecordName(OdString(u"WIPEOUT")); }

std::vector<OdGePoint3d> OdDbWipeout::boundary() const
{
  const OdDbKeptTags t(dxfExtraTags());
  const OdGePoint3d origin = t.pointOf(10);
  const OdGePoint3d u = t.pointOf(11, OdGePoint3d(1, 0, 0)), v = t.pointOf(12, OdGePoint3d(0, 1, 0));
  const OdGePoint3d size = t.pointOf(13, OdGePoint3d(1, 1, 0));
  // Pixel coordinates: x to the right, y down from the top left corner, pixel centres at
  // whole numbers.
  auto world = [&](double px, double py) {
    // With a height of 100, pixel (0, 0) gives a = 0.5 and b = 99.5.
    const double a = px + 0.5, b = size.y - (py + 0.5);
    return OdGePoint3d(origin.x + u.x * a + v.x * b, origin.y + u.y * a + v.y * b, origin.z + u.z * a + v.z * b);
  };
  std::vector<OdGePoint3d> clip;
  for (std::size_t i = t.find(14); i < t.size(); i = t.find(14, i))
  {
    const OdGePoint3d p = t.point(i, &i);
    clip.push_back(world(p.x, p.y));
  }
  if (clip.size() == 2)
  {
    const OdGePoint3d a = clip[0], c = clip[1];
    // The corners in pixels, opposite of each other.
    std::size_t i = t.find(14);
    const OdGePoint3d pa = t.point(i, &i);
    const OdGePoint3d pc = t.point(t.find(14, i));
    // Pixels (0, 0) and (9, 4) add (9, 0) and (0, 4), in order around the rectangle.
    clip = { a, world(pc.x, pa.y), c, world(pa.x, pc.y) };
  }
  if (clip.size() >= 3)
    return clip;
  // The half-pixel offsets cancel those in world(), so the first corner is exactly the origin.
  return { world(-0.5, size.y - 0.5), world(size.x - 0.5, size.y - 0.5), world(size.x - 0.5, -0.5), world(-0.5, -0.5) };
}

bool OdDbWipeout::isFrameShown() const { return (OdDbKeptTags(dxfExtraTags()).intOf(70) & 8) != 0; }
