/*
 * Implements a single-line text entity: its stored properties, the placing of its insertion point,
 * DWG and DXF exchange, and an estimated bounding box. Justified text has two points, and the
 * setters only store what they are given, so adjustAlignment has to run after changes to the text,
 * size, rotation or justification to bring the derived values in step. Both the placing and the
 * box take a character to be 0.8 times the height times the width factor, without consulting a
 * font; the two must use the same figure to agree.
 */
#include "OdDbText.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbText, OdDbEntity, "TEXT")

OdDbText::OdDbText() = default;

void OdDbText::setPosition(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_position = p;
}
void OdDbText::setAlignmentPoint(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_alignment = p;
}
void OdDbText::setTextString(const OdString& text)
{
  assertWriteEnabled();
  m_text = text;
}
void OdDbText::setHeight(double height)
{
  // The negated comparison refuses NaN as well as zero and negative heights. adjustAlignment
  // divides by the height when fitting, so it must not be zero.
  if (!(height > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_height = height;
}
void OdDbText::setRotation(double radians)
{
  assertWriteEnabled();
  m_rotation = radians;
}
void OdDbText::setWidthFactor(double factor)
{
  if (!(factor > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_widthFactor = factor;
}
void OdDbText::setOblique(double radians)
{
  assertWriteEnabled();
  m_oblique = radians;
}
void OdDbText::setTextStyle(const OdDbObjectId& style)
{
  assertWriteEnabled();
  m_style = style;
}
void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode)
{
  assertWriteEnabled();
  m_hmode = static_cast<OdInt16>(mode);
}
void OdDbText::setVerticalMode(OdDb::TextVertMode mode)
{
  assertWriteEnabled();
  m_vmode = static_cast<OdInt16>(mode);
}
void OdDbText::setThickness(double t)
{
  assertWriteEnabled();
  m_thickness = t;
}
void OdDbText::setNormal(const OdGeVector3d& n)
{
  assertWriteEnabled();
  m_normal = n;
}

void OdDbText::adjustAlignment(OdDbDatabase*)
{
  // Left-justified baseline text is placed by its position alone, so the alignment point is not
  // used.
  if (m_hmode == OdDb::kTextLeft && m_vmode == OdDb::kTextBase)
    return;
  assertWriteEnabled();
  const int length = m_text.getLength();
  const double charWidth = 0.8 * m_height * m_widthFactor;
  // For these two modes the position and the alignment point are the ends of the baseline, and
  // neither is moved. The text is turned to run from one to the other and scaled to fill the
  // distance.
  if (m_hmode == OdDb::kTextAlign || m_hmode == OdDb::kTextFit)
  {
    const double dx = m_alignment.x - m_position.x, dy = m_alignment.y - m_position.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Coinciding points give no direction, and an empty string would make the divisions below
    // divide by zero, so the text is left as it is.
    if (distance <= OdGeContext::gTol.equalPoint() || length == 0)
      return;
    m_rotation = std::atan2(dy, dx);
    // Aligned text changes its height and keeps its proportions; fitted text keeps its height and
    // changes its width factor. For 5 characters over a distance of 8, aligning with factor 1
    // gives height 8 / (0.8 * 5) = 2, while fitting at height 4 gives factor 8 / (0.8 * 5 * 4) =
    // 0.5.
    if (m_hmode == OdDb::kTextAlign)
      m_height = distance / (0.8 * length * m_widthFactor);
    else
      m_widthFactor = distance / (0.8 * length * m_height);
    return;
  }
  const double width = charWidth * length;
  // ox and oy are the distance from the insertion point to the alignment point, measured along and
  // across the text before rotation.
  double ox = 0.0;
  if (m_hmode == OdDb::kTextCenter || m_hmode == OdDb::kTextMid)
    ox = width / 2.0;
  else if (m_hmode == OdDb::kTextRight)
    ox = width;
  double oy = 0.0;
  // The horizontal middle mode also centres the text in height, whatever the vertical mode says.
  if (m_hmode == OdDb::kTextMid || m_vmode == OdDb::kTextVertMid)
    oy = m_height / 2.0;
  else if (m_vmode == OdDb::kTextTop)
    oy = m_height;
  else if (m_vmode == OdDb::kTextBottom)
    oy = -0.3 * m_height;
  if (isMirroredInX())
    ox = -ox;
  if (isMirroredInY())
    oy = -oy;
  const double c = std::cos(m_rotation), sn = std::sin(m_rotation);
  // The offset is turned by the rotation and taken from the alignment point. Centred baseline text
  // 10 wide, aligned at (20, 10), gets position (15, 10) unrotated and (20, 5) when turned by 90
  // degrees.
  m_position = OdGePoint3d(m_alignment.x - (ox * c - oy * sn), m_alignment.y - (ox * sn + oy * c), m_alignment.z);
}

void OdDbText::subAppended()
{
  OdDbEntity::subAppended();
  // A style chosen before the text joined the database is kept; only a missing one is filled in.
  if (m_style.isNull())
    if (OdDbDatabase* db = database())
      m_style = db->getTEXTSTYLE().isNull() ? db->getTextStyleStandardId() : db->getTEXTSTYLE();
}

// dwgInFields reads these untagged values back in the same order, so the two have to be changed
// together.
void OdDbText::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrPoint3d(m_position);
  f->wrPoint3d(m_alignment);
  f->wrString(m_text);
  f->wrDouble(m_height);
  f->wrDouble(m_rotation);
  f->wrDouble(m_widthFactor);
  f->wrDouble(m_oblique);
  f->wrHardPointerId(m_style);
  f->wrInt16(m_genFlags);
  f->wrInt16(m_hmode);
  f->wrInt16(m_vmode);
  f->wrDouble(m_thickness);
  f->wrVector3d(m_normal);
}

OdResult OdDbText::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_position = f->rdPoint3d();
  m_alignment = f->rdPoint3d();
  m_text = f->rdString();
  m_height = f->rdDouble();
  m_rotation = f->rdDouble();
  m_widthFactor = f->rdDouble();
  m_oblique = f->rdDouble();
  m_style = f->rdHardPointerId();
  m_genFlags = f->rdInt16();
  m_hmode = f->rdInt16();
  m_vmode = f->rdInt16();
  m_thickness = f->rdDouble();
  m_normal = f->rdVector3d();
  return eOk;
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbText"));
  // Groups holding their default value are left out, here and below, so a reader has to start from
  // those defaults. Angles are radians in memory and degrees in DXF.
  if (m_thickness != 0.0)
    f->wrDouble(39, m_thickness);
  f->wrPoint3d(10, m_position);
  f->wrDouble(40, m_height);
  f->wrString(1, m_text);
  if (m_rotation != 0.0)
    f->wrDouble(50, m_rotation * 180.0 / OdaPI);
  if (m_widthFactor != 1.0)
    f->wrDouble(41, m_widthFactor);
  if (m_oblique != 0.0)
    f->wrDouble(51, m_oblique * 180.0 / OdaPI);
  OdString style = OdDbSymbolTableRecord::nameOf(m_style);
  f->wrString(7, style.isEmpty() ? OdString(u"Standard") : style);
  if (m_genFlags != 0)
    f->wrInt16(71, m_genFlags);
  if (m_hmode != 0)
    f->wrInt16(72, m_hmode);
  // The alignment point is needed as soon as either mode is set, even when only the vertical one
  // is, which is written later as group 73.
  if (m_hmode != 0 || m_vmode != 0)
    f->wrPoint3d(11, m_alignment);
  if (!m_normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_normal);
}

void OdDbText::dxfOutFields(OdDbDxfFiler* f) const
{
  dxfOutTextFields(f);
  // The marker is written a second time, because group 73 belongs to a second AcDbText section
  // after the shared fields.
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbText"));
  if (m_vmode != 0)
    f->wrInt16(73, m_vmode);
}

// Groups are stored as they come, in whatever order, and the position is not recomputed from the
// alignment point here.
bool OdDbText::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 10:
    m_position = f->rdPoint3d();
    return true;
  case 11:
    m_alignment = f->rdPoint3d();
    return true;
  case 40:
    m_height = f->rdDouble();
    return true;
  case 1:
    m_text = f->rdString();
    return true;
  case 50:
    m_rotation = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 41:
    m_widthFactor = f->rdDouble();
    return true;
  case 51:
    m_oblique = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 7:
    m_style = f->rdSymbolRef(OdDbDxfFiler::kTextStyleRef);
    return true;
  case 71:
    m_genFlags = f->rdInt16();
    return true;
  case 72:
    m_hmode = f->rdInt16();
    return true;
  case 73:
    m_vmode = f->rdInt16();
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDbText::getGeomExtents(OdGeExtents3d& ext) const
{
  // The text's box without the font: each character as wide as the height times the width factor.
  const double w = m_height * m_widthFactor * 0.8 * m_text.getLength();
  const double h = m_height;
  const double c = std::cos(m_rotation), s = std::sin(m_rotation);
  // Starts from a fresh box, so whatever the caller passed in is replaced, not extended.
  ext = OdGeExtents3d();
  const double xs[2] = {0.0, w}, ys[2] = {0.0, h};
  // All four corners are needed because rotation can make any of them the outermost. A box 8 by
  // 2.5 at the origin, turned by 90 degrees, spans x from -2.5 to 0 and y from 0 to 8.
  for (double x : xs)
    for (double y : ys)
      ext.addPoint(OdGePoint3d(m_position.x + x * c - y * s, m_position.y + x * s + y * c, m_position.z));
  return eOk;
}
