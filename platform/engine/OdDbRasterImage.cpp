/*
 * Stores the placement, display settings and clip boundary of a raster image, files them to DWG
 * and DXF, and works out its outline and extents in the world. Setters and both readers fill the
 * same fields, but only setClipBoundary checks the boundary against its type; the readers keep
 * what they find. For that reason the geometry code asks clipBoundaryType(), which judges type and
 * vertex count together, instead of using m_clipType directly.
 */
#include "OdDbRasterImage.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity, "IMAGE")

OdDbRasterImage::OdDbRasterImage() = default;

// As in the other setters here, write access is asserted before the field changes.
void OdDbRasterImage::setClassVersion(OdInt32 value)
{
  assertWriteEnabled();
  m_version = value;
}

void OdDbRasterImage::setOrigin(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_origin = value;
}

void OdDbRasterImage::setUVector(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_uVector = value;
}

void OdDbRasterImage::setVVector(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_vVector = value;
}

void OdDbRasterImage::setImageSize(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_imageSize = value;
}

void OdDbRasterImage::setImageDefId(const OdDbObjectId& value)
{
  assertWriteEnabled();
  m_imageDef = value;
}

void OdDbRasterImage::setDisplayOptions(OdInt16 value)
{
  assertWriteEnabled();
  m_display = value;
}

void OdDbRasterImage::setClippingState(OdInt16 value)
{
  assertWriteEnabled();
  m_clipping = value;
}

// Tells whether the stored boundary can be used. A stored type 1 with a single vertex, or a type
// such as 5, gives kInvalid although the raw values stay in place for writing back.
OdDbRasterImage::ClipBoundaryType OdDbRasterImage::clipBoundaryType() const
{
  if (m_clipType == kRect && m_clipBoundary.size() >= 2)
    return kRect;
  if (m_clipType == kPoly && m_clipBoundary.size() >= 3)
    return kPoly;
  return kInvalid;
}

void OdDbRasterImage::setClipBoundary(ClipBoundaryType type, const OdArray<OdGePoint2d>& vertices)
{
  assertWriteEnabled();
  // Zero stands for kInvalid and for values outside the enum, so the test below drops the boundary
  // for both.
  const unsigned needed = type == kRect ? 2u : type == kPoly ? 3u : 0u;
  if (needed == 0 || vertices.size() < needed) {
    m_clipType = kInvalid;
    m_clipBoundary.clear();
    return;
  }
  m_clipType = OdInt16(type);
  m_clipBoundary = vertices;
  // A rectangle is its first two vertices; further ones are dropped so that the stored count is
  // exactly two.
  if (type == kRect)
    m_clipBoundary.resize(2);
}

void OdDbRasterImage::getVertices(OdArray<OdGePoint3d>& vertices) const
{
  vertices.clear();
  const double height = m_imageSize.y;
  // A pixel coordinate in the world: x along u from the image's left edge, y down along v
  // from its top edge, both counted from the centre of the first pixel.
  auto world = [&](double x, double y) {
    // The half pixel moves from pixel centres to edges, and the subtraction turns y from down to
    // up. With a height of 10, y = -0.5 gives 10 v-steps (the top edge) and y = 9.5 gives 0 (the
    // bottom edge, at the origin).
    return m_origin + m_uVector * (x + 0.5) + m_vVector * (height - (y + 0.5));
  };
  // With clipping switched off a kept boundary is ignored and the whole frame is returned.
  const ClipBoundaryType type = m_clipping != 0 ? clipBoundaryType() : kInvalid;
  if (type == kRect) {
    const OdGePoint2d a = m_clipBoundary[0], b = m_clipBoundary[1];
    // Two opposite corners become a closed ring: (0, 0) and (3, 2) give (0, 0), (3, 0), (3, 2),
    // (0, 2), (0, 0) in pixels. Each corner is converted on its own, so a rotated or skewed image
    // gets a matching outline.
    vertices.push_back(world(a.x, a.y));
    vertices.push_back(world(b.x, a.y));
    vertices.push_back(world(b.x, b.y));
    vertices.push_back(world(a.x, b.y));
    vertices.push_back(world(a.x, a.y));
    return;
  }
  if (type == kPoly) {
    for (const OdGePoint2d& p : m_clipBoundary)
      vertices.push_back(world(p.x, p.y));
    // The ring is closed only when the polygon does not already end on its first vertex, which
    // avoids a doubled closing point. clipBoundaryType() has ensured at least three vertices, so
    // first() and last() exist.
    if (m_clipBoundary.first() != m_clipBoundary.last())
      vertices.push_back(vertices.first());
    return;
  }
  // The frame is measured from the origin in whole pixel counts, so it needs no half-pixel shift.
  const OdGeVector3d u = m_uVector * m_imageSize.x;
  const OdGeVector3d v = m_vVector * height;
  vertices.push_back(m_origin);
  vertices.push_back(m_origin + u);
  vertices.push_back(m_origin + u + v);
  vertices.push_back(m_origin + v);
  vertices.push_back(m_origin);
}

void OdDbRasterImage::setBrightness(OdInt16 value)
{
  assertWriteEnabled();
  m_brightness = value;
}

void OdDbRasterImage::setContrast(OdInt16 value)
{
  assertWriteEnabled();
  m_contrast = value;
}

void OdDbRasterImage::setFade(OdInt16 value)
{
  assertWriteEnabled();
  m_fade = value;
}

void OdDbRasterImage::setReactorId(const OdDbObjectId& value)
{
  assertWriteEnabled();
  m_reactor = value;
}

// The order and widths here are the DWG layout of this class; dwgInFields must change together
// with it.
void OdDbRasterImage::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrInt32(m_version);
  f->wrPoint3d(m_origin);
  f->wrVector3d(m_uVector);
  f->wrVector3d(m_vVector);
  f->wrPoint2d(m_imageSize);
  f->wrHardPointerId(m_imageDef);
  f->wrInt16(m_display);
  f->wrInt16(m_clipping);
  f->wrInt16(m_brightness);
  f->wrInt16(m_contrast);
  f->wrInt16(m_fade);
  f->wrHardPointerId(m_reactor);
  // The raw type is written, not the result of clipBoundaryType(), so that an unusable type or
  // count survives a read and write.
  f->wrInt16(m_clipType);
  f->wrInt32(OdInt32(m_clipBoundary.size()));
  for (const OdGePoint2d& p : m_clipBoundary)
    f->wrPoint2d(p);
}

OdResult OdDbRasterImage::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_version = f->rdInt32();
  m_origin = f->rdPoint3d();
  m_uVector = f->rdVector3d();
  m_vVector = f->rdVector3d();
  m_imageSize = f->rdPoint2d();
  m_imageDef = f->rdHardPointerId();
  m_display = f->rdInt16();
  m_clipping = f->rdInt16();
  m_brightness = f->rdInt16();
  m_contrast = f->rdInt16();
  m_fade = f->rdInt16();
  m_reactor = f->rdHardPointerId();
  m_clipType = f->rdInt16();
  const OdInt32 count = f->rdInt32();
  // Without this check a negative count would skip the loop and pass for an empty boundary.
  if (count < 0)
    throw OdError(eDwgObjectImproperlyRead);
  // Read one by one: a damaged count runs out of data rather than reserving memory for it.
  m_clipBoundary.clear();
  for (OdInt32 i = 0; i < count; ++i)
    m_clipBoundary.push_back(f->rdPoint2d());
  return eOk;
}

void OdDbRasterImage::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRasterImage"));
  f->wrInt32(90, m_version);
  f->wrPoint3d(10, m_origin);
  f->wrVector3d(11, m_uVector);
  f->wrVector3d(12, m_vVector);
  f->wrPoint2d(13, m_imageSize);
  f->wrObjectId(340, m_imageDef);
  f->wrInt16(70, m_display);
  f->wrInt16(280, m_clipping);
  f->wrInt16(281, m_brightness);
  f->wrInt16(282, m_contrast);
  f->wrInt16(283, m_fade);
  f->wrObjectId(360, m_reactor);
  // The clip boundary as it was read or set; none is written for an image that never had one.
  if (m_clipType != 0 || !m_clipBoundary.isEmpty()) {
    // Type and count go ahead of the vertices, and each vertex is a group 14 of its own.
    f->wrInt16(71, m_clipType);
    f->wrInt32(91, OdInt32(m_clipBoundary.size()));
    for (const OdGePoint2d& p : m_clipBoundary)
      f->wrPoint2d(14, p);
  }
}

// Takes one group at a time; a code not listed goes to the base class, whose answer tells whether
// it was known.
bool OdDbRasterImage::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 90:
    m_version = f->rdInt32();
    return true;
  case 10:
    m_origin = f->rdPoint3d();
    return true;
  case 11:
    m_uVector = f->rdVector3d();
    return true;
  case 12:
    m_vVector = f->rdVector3d();
    return true;
  case 13:
    m_imageSize = f->rdPoint2d();
    return true;
  case 340:
    m_imageDef = f->rdObjectId();
    return true;
  case 70:
    m_display = f->rdInt16();
    return true;
  case 280:
    m_clipping = f->rdInt16();
    return true;
  case 281:
    m_brightness = f->rdInt16();
    return true;
  case 282:
    m_contrast = f->rdInt16();
    return true;
  case 283:
    m_fade = f->rdInt16();
    return true;
  case 360:
    m_reactor = f->rdObjectId();
    return true;
  case 71:
    m_clipType = f->rdInt16();
    return true;
  case 91:
    // The count of the vertices that follow; the vertices themselves are what counts.
    f->rdInt32();
    return true;
  case 14:
    // Each group 14 adds one vertex, so the boundary builds up over several calls in file order.
    m_clipBoundary.push_back(f->rdPoint2d());
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

// Measures the full image frame, whatever the clip boundary or clipping state. All four corners
// are added because with rotated or skewed u and v vectors any of them can be an extreme.
OdResult OdDbRasterImage::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  const double sx = m_imageSize.x, sy = m_imageSize.y;
  for (int i = 0; i < 4; ++i)
  {
    // Bit 0 of i picks the far side along u and bit 1 the far side along v: i = 0 is the origin, 1
    // is (sx, 0), 2 is (0, sy) and 3 is (sx, sy).
    const double a = (i & 1) ? sx : 0.0, b = (i & 2) ? sy : 0.0;
    ext.addPoint(OdGePoint3d(m_origin.x + m_uVector.x * a + m_vVector.x * b, m_origin.y + m_uVector.y * a + m_vVector.y * b,
                             m_origin.z + m_uVector.z * a + m_vVector.z * b));
  }
  return eOk;
}
