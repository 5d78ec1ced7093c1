/*
 * Edits a text style and carries its fields to and from DWG and DXF filers. The setters call
 * assertWriteEnabled before they change a field, while the two readers assign the fields directly.
 * Whatever replaces a font name, setter or reader, also clears m_fontsPlaced, so that the fonts
 * are placed again and the style falls back to its own names until then.
 */
#include "OdDbTextStyleTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeTol.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, "STYLE")

OdDbTextStyleTableRecord::OdDbTextStyleTableRecord() = default;

void OdDbTextStyleTableRecord::setIsShapeFile(bool shape)
{
  assertWriteEnabled();
  // Only bit 1 changes and the other flags survive: clearing it in 5 leaves 4, still vertical.
  m_flags = static_cast<OdInt16>(shape ? (m_flags | 1) : (m_flags & ~1));
}
void OdDbTextStyleTableRecord::setIsVertical(bool vertical)
{
  assertWriteEnabled();
  m_flags = static_cast<OdInt16>(vertical ? (m_flags | 4) : (m_flags & ~4));
}
void OdDbTextStyleTableRecord::setTextSize(double size)
{
  assertWriteEnabled();
  m_textSize = size;
}
void OdDbTextStyleTableRecord::setXScale(double scale)
{
  assertWriteEnabled();
  m_xScale = scale;
}
void OdDbTextStyleTableRecord::setObliquingAngle(double angle)
{
  assertWriteEnabled();
  m_oblique = angle;
}
void OdDbTextStyleTableRecord::setFlagBits(OdInt16 bits)
{
  assertWriteEnabled();
  m_genFlags = bits;
}
void OdDbTextStyleTableRecord::setPriorSize(double size)
{
  assertWriteEnabled();
  m_priorSize = size;
}
void OdDbTextStyleTableRecord::setFileName(const OdString& name)
{
  assertWriteEnabled();
  m_fileName = name;
  // OdDbTextStyleFonts::place returns at once for a style marked as placed, so without this the
  // text would stay in the old font.
  m_fontsPlaced = false;
}
void OdDbTextStyleTableRecord::setBigFontFileName(const OdString& name)
{
  assertWriteEnabled();
  m_bigFont = name;
  m_fontsPlaced = false;
}

void OdDbTextStyleTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  // The base record's part goes first. The values carry no tags, so dwgInFields must read the same
  // types in the same order.
  OdDbSymbolTableRecord::dwgOutFields(f);
  f->wrDouble(m_textSize);
  f->wrDouble(m_xScale);
  f->wrDouble(m_oblique);
  f->wrInt16(m_genFlags);
  f->wrDouble(m_priorSize);
  f->wrString(m_fileName);
  f->wrString(m_bigFont);
}

OdResult OdDbTextStyleTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  m_textSize = f->rdDouble();
  m_xScale = f->rdDouble();
  m_oblique = f->rdDouble();
  m_genFlags = f->rdInt16();
  m_priorSize = f->rdDouble();
  m_fileName = f->rdString();
  m_bigFont = f->rdString();
  // Fonts placed for the names held before the read no longer apply.
  m_fontsPlaced = false;
  return eOk;
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
  f->wrDouble(40, m_textSize);
  f->wrDouble(41, m_xScale);
  // The angle is held in radians and written in degrees, so pi/6 goes out as 30; dxfInField turns
  // it back.
  f->wrDouble(50, m_oblique * 180.0 / OdaPI);
  f->wrInt16(71, m_genFlags);
  f->wrDouble(42, m_priorSize);
  f->wrString(3, m_fileName);
  f->wrString(4, m_bigFont);
}

// Takes one group per call, so groups may come in any order and a missing one leaves its field
// unchanged.
bool OdDbTextStyleTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 40:
    m_textSize = f->rdDouble();
    return true;
  case 41:
    m_xScale = f->rdDouble();
    return true;
  case 50:
    m_oblique = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 71:
    m_genFlags = f->rdInt16();
    return true;
  case 42:
    m_priorSize = f->rdDouble();
    return true;
  case 3:
    m_fileName = f->rdString();
    m_fontsPlaced = false;
    return true;
  case 4:
    m_bigFont = f->rdString();
    m_fontsPlaced = false;
    return true;
  default:
    return OdDbSymbolTableRecord::dxfInField(f, code);
  }
}
