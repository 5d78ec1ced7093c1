/*
 * Holds a viewport's box and view settings and files them in two forms. The DWG pair relies on an
 * identical sequence of untagged values, while the DXF pair matches values by group code, so
 * reading accepts them in any order. Frozen layers and the clipping entity are not members: they
 * are looked up on demand from the kept DXF tags and resolved through the database. Setters ask
 * for write access before they change anything.
 */
#include "OdDbViewport.h"

#include "OdDbDatabase.h"
#include "OdDbHandle.h"
#include "OdDbKeptTags.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, "VIEWPORT")

OdDbViewport::OdDbViewport() = default;

// Like the other setters, asserts write access first, so that a failed assertion leaves the old
// value in place. The value is stored as given, with no range check.
void OdDbViewport::setCenterPoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_centerPoint = value;
}

void OdDbViewport::setWidth(double value)
{
  assertWriteEnabled();
  m_width = value;
}

void OdDbViewport::setHeight(double value)
{
  assertWriteEnabled();
  m_height = value;
}

void OdDbViewport::setStatus(OdInt16 value)
{
  assertWriteEnabled();
  m_status = value;
}

void OdDbViewport::setNumber(OdInt16 value)
{
  assertWriteEnabled();
  m_number = value;
}

void OdDbViewport::setViewCenter(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_viewCenter = value;
}

void OdDbViewport::setSnapBasePoint(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_snapBase = value;
}

void OdDbViewport::setSnapIncrement(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_snapIncrement = value;
}

void OdDbViewport::setGridIncrement(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_gridIncrement = value;
}

void OdDbViewport::setViewDirection(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_viewDirection = value;
}

void OdDbViewport::setViewTarget(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_viewTarget = value;
}

void OdDbViewport::setLensLength(double value)
{
  assertWriteEnabled();
  m_lensLength = value;
}

void OdDbViewport::setFrontClipDistance(double value)
{
  assertWriteEnabled();
  m_frontClip = value;
}

void OdDbViewport::setBackClipDistance(double value)
{
  assertWriteEnabled();
  m_backClip = value;
}

void OdDbViewport::setViewHeight(double value)
{
  assertWriteEnabled();
  m_viewHeight = value;
}

// Takes radians, as the member holds them; degrees appear only in DXF.
void OdDbViewport::setSnapAngle(double value)
{
  assertWriteEnabled();
  m_snapAngle = value;
}

void OdDbViewport::setTwistAngle(double value)
{
  assertWriteEnabled();
  m_twistAngle = value;
}

void OdDbViewport::setCircleSides(OdInt16 value)
{
  assertWriteEnabled();
  m_circleSides = value;
}

// Replaces the whole flag word, including the bit that isNonRectClipOn tests. To change one flag,
// start from statusFlags() and alter just that bit.
void OdDbViewport::setStatusFlags(OdInt32 value)
{
  assertWriteEnabled();
  m_statusFlags = value;
}

void OdDbViewport::setRenderMode(OdInt16 value)
{
  assertWriteEnabled();
  m_renderMode = value;
}

void OdDbViewport::setUcsPerViewport(OdInt16 value)
{
  assertWriteEnabled();
  m_ucsPerViewport = value;
}

void OdDbViewport::setUcsIconFlags(OdInt16 value)
{
  assertWriteEnabled();
  m_ucsIcon = value;
}

// Writes bare values with no codes between them, so their order and widths are the format. A field
// added, moved or resized here needs the same change in dwgInFields, or every value after it is
// read from the wrong place.
void OdDbViewport::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrPoint3d(m_centerPoint);
  f->wrDouble(m_width);
  f->wrDouble(m_height);
  f->wrInt16(m_status);
  f->wrInt16(m_number);
  f->wrPoint2d(m_viewCenter);
  f->wrPoint2d(m_snapBase);
  f->wrPoint2d(m_snapIncrement);
  f->wrPoint2d(m_gridIncrement);
  f->wrVector3d(m_viewDirection);
  f->wrPoint3d(m_viewTarget);
  f->wrDouble(m_lensLength);
  f->wrDouble(m_frontClip);
  f->wrDouble(m_backClip);
  f->wrDouble(m_viewHeight);
  f->wrDouble(m_snapAngle);
  f->wrDouble(m_twistAngle);
  f->wrInt16(m_circleSides);
  f->wrInt32(m_statusFlags);
  f->wrInt16(m_renderMode);
  f->wrInt16(m_ucsPerViewport);
  f->wrInt16(m_ucsIcon);
}

// Mirrors dwgOutFields value for value, starting with the base fields. Angles come back in
// radians, unconverted, unlike in the DXF path.
OdResult OdDbViewport::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_centerPoint = f->rdPoint3d();
  m_width = f->rdDouble();
  m_height = f->rdDouble();
  m_status = f->rdInt16();
  m_number = f->rdInt16();
  m_viewCenter = f->rdPoint2d();
  m_snapBase = f->rdPoint2d();
  m_snapIncrement = f->rdPoint2d();
  m_gridIncrement = f->rdPoint2d();
  m_viewDirection = f->rdVector3d();
  m_viewTarget = f->rdPoint3d();
  m_lensLength = f->rdDouble();
  m_frontClip = f->rdDouble();
  m_backClip = f->rdDouble();
  m_viewHeight = f->rdDouble();
  m_snapAngle = f->rdDouble();
  m_twistAngle = f->rdDouble();
  m_circleSides = f->rdInt16();
  m_statusFlags = f->rdInt32();
  m_renderMode = f->rdInt16();
  m_ucsPerViewport = f->rdInt16();
  m_ucsIcon = f->rdInt16();
  return eOk;
}

// Writes the base fields, then this class's marker, then the fields under it. Each code here has
// its case in dxfInField; a code changed in one place only would no longer be read back into its
// member.
void OdDbViewport::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbViewport"));
  f->wrPoint3d(10, m_centerPoint);
  f->wrDouble(40, m_width);
  f->wrDouble(41, m_height);
  f->wrInt16(68, m_status);
  f->wrInt16(69, m_number);
  f->wrPoint2d(12, m_viewCenter);
  f->wrPoint2d(13, m_snapBase);
  f->wrPoint2d(14, m_snapIncrement);
  f->wrPoint2d(15, m_gridIncrement);
  f->wrVector3d(16, m_viewDirection);
  f->wrPoint3d(17, m_viewTarget);
  f->wrDouble(42, m_lensLength);
  f->wrDouble(43, m_frontClip);
  f->wrDouble(44, m_backClip);
  f->wrDouble(45, m_viewHeight);
  // Angles are held in radians and written in degrees: a quarter turn, OdaPI / 2, goes out as 90.
  f->wrDouble(50, m_snapAngle * 180.0 / OdaPI);
  f->wrDouble(51, m_twistAngle * 180.0 / OdaPI);
  f->wrInt16(72, m_circleSides);
  f->wrInt32(90, m_statusFlags);
  f->wrInt16(281, m_renderMode);
  f->wrInt16(71, m_ucsPerViewport);
  f->wrInt16(74, m_ucsIcon);
}

// Reads the value for one group code and returns true, or lets the base decide. A member whose
// code does not occur keeps its value, and a code that occurs twice leaves the later value.
bool OdDbViewport::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_centerPoint = f->rdPoint3d();
    return true;
  case 40:
    m_width = f->rdDouble();
    return true;
  case 41:
    m_height = f->rdDouble();
    return true;
  case 68:
    m_status = f->rdInt16();
    return true;
  case 69:
    m_number = f->rdInt16();
    return true;
  case 12:
    m_viewCenter = f->rdPoint2d();
    return true;
  case 13:
    m_snapBase = f->rdPoint2d();
    return true;
  case 14:
    m_snapIncrement = f->rdPoint2d();
    return true;
  case 15:
    m_gridIncrement = f->rdPoint2d();
    return true;
  case 16:
    m_viewDirection = f->rdVector3d();
    return true;
  case 17:
    m_viewTarget = f->rdPoint3d();
    return true;
  case 42:
    m_lensLength = f->rdDouble();
    return true;
  case 43:
    m_frontClip = f->rdDouble();
    return true;
  case 44:
    m_backClip = f->rdDouble();
    return true;
  case 45:
    m_viewHeight = f->rdDouble();
    return true;
  case 50:
    // The inverse of the conversion in dxfOutFields: 90 in the file becomes OdaPI / 2.
    m_snapAngle = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 51:
    m_twistAngle = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 72:
    m_circleSides = f->rdInt16();
    return true;
  case 90:
    m_statusFlags = f->rdInt32();
    return true;
  case 281:
    m_renderMode = f->rdInt16();
    return true;
  case 71:
    m_ucsPerViewport = f->rdInt16();
    return true;
  case 74:
    m_ucsIcon = f->rdInt16();
    return true;
  default:
    // Codes 331 and 340 have no case above, so they also come this way; frozenLayers and
    // nonRectClipEntityId look for them among the extra tags.
    return OdDbEntity::dxfInField(f, code);
  }
}

// Gives the box on the sheet, not the extents of the model shown in it, so view direction, target
// and twist play no part. A centre of (5, 4) with width 6 and height 2 gives (2, 3) to (8, 5).
// Both corners take the centre's z, so the box is flat, and with the default zero size it is a
// single point.
OdResult OdDbViewport::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d(OdGePoint3d(m_centerPoint.x - m_width / 2, m_centerPoint.y - m_height / 2, m_centerPoint.z),
                      OdGePoint3d(m_centerPoint.x + m_width / 2, m_centerPoint.y + m_height / 2, m_centerPoint.z));
  return eOk;
}

namespace {
// Turns a handle's text into an object id. A null database or text that is not a number gives a
// null id, which callers can test for.
OdDbObjectId idOfHandle(OdDbDatabase* db, const OdString& text)
{
  bool ok = false;
  // Handles are written in hexadecimal: "1F" is 31. Empty text, stray characters or a value too
  // large for 64 bits leave ok false.
  const qulonglong h = text.qstr().trimmed().toULongLong(&ok, 16);
  return db && ok ? db->getOdDbObjectId(OdDbHandle(h)) : OdDbObjectId();
}
} // namespace

// Collects the layers in tag order, and a layer named twice is listed twice. The tags are searched
// afresh at each call, so a caller that needs the list repeatedly should keep it.
std::vector<OdDbObjectId> OdDbViewport::frozenLayers() const
{
  std::vector<OdDbObjectId> out;
  const OdDbKeptTags t(dxfExtraTags());
  // Each search resumes just past the last hit; starting at i itself would find the same tag
  // forever.
  for (std::size_t i = t.find(331); i < t.size(); i = t.find(331, i + 1))
  {
    const OdDbObjectId id = idOfHandle(database(), t.text(i));
    // A handle that gives no object id is skipped, so the list may be shorter than the number of
    // 331 tags.
    if (!id.isNull())
      out.push_back(id);
  }
  return out;
}

// Looks only at the 340 tag and not at the status flags, so an id can come back while clipping is
// off. Ask isNonRectClipOn first.
OdDbObjectId OdDbViewport::nonRectClipEntityId() const
{
  return idOfHandle(database(), OdDbKeptTags(dxfExtraTags()).textOf(340));
}
