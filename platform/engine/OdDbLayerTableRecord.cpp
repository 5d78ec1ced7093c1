/*
 * Changes a layer's properties and files them in and out in two forms. Each setter calls
 * assertWriteEnabled before it touches a field. The DWG pair is positional, so both methods must
 * keep the same order, while the DXF pair goes by group code and accepts the codes in any order.
 * The frozen and locked bits sit in the inherited m_flags, so the base class's filing has to carry
 * them.
 */
#include "OdDbLayerTableRecord.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

#include <cstdlib>

ODDB_DXF_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord, "LAYER")

OdDbLayerTableRecord::OdDbLayerTableRecord() = default;

void OdDbLayerTableRecord::setIsFrozen(bool frozen)
{
  assertWriteEnabled();
  // Only bit 1 changes: thawing a layer with flags 5 leaves 4, so it stays locked.
  m_flags = static_cast<OdInt16>(frozen ? (m_flags | 1) : (m_flags & ~1));
}

void OdDbLayerTableRecord::setIsLocked(bool locked)
{
  assertWriteEnabled();
  // Bit 4 is independent of the frozen bit: locking a layer with flags 1 gives 5.
  m_flags = static_cast<OdInt16>(locked ? (m_flags | 4) : (m_flags & ~4));
}

void OdDbLayerTableRecord::setIsOff(bool off)
{
  assertWriteEnabled();
  m_off = off;
}

void OdDbLayerTableRecord::setIsPlottable(bool plottable)
{
  assertWriteEnabled();
  m_plottable = plottable;
}

void OdDbLayerTableRecord::setColorIndex(OdInt16 color)
{
  assertWriteEnabled();
  // The sign is dropped and does not switch the layer off here: -5 becomes 5, while 0 and 300
  // become 7.
  m_color = static_cast<OdInt16>(std::abs(color));
  if (m_color == 0 || m_color > 255)
    m_color = 7;
}

void OdDbLayerTableRecord::setTrueColor(OdInt32 rgb)
{
  assertWriteEnabled();
  // Stored as given; -1 takes the true colour away and leaves the index colour.
  m_trueColor = rgb;
}

void OdDbLayerTableRecord::setLinetypeObjectId(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_linetype = id;
}

void OdDbLayerTableRecord::setLineWeight(OdDb::LineWeight weight)
{
  assertWriteEnabled();
  m_lineWeight = weight;
}

void OdDbLayerTableRecord::setPlotStyleName(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_plotStyle = id;
}

void OdDbLayerTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
  // No codes go with these values, so a field added here must be added at the same place in
  // dwgInFields.
  f->wrInt16(m_color);
  f->wrInt32(m_trueColor);
  f->wrBool(m_off);
  f->wrBool(m_plottable);
  f->wrHardPointerId(m_linetype);
  f->wrInt16(static_cast<OdInt16>(m_lineWeight));
  f->wrHardPointerId(m_plotStyle);
  f->wrHardPointerId(m_material);
}

OdResult OdDbLayerTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  m_color = f->rdInt16();
  m_trueColor = f->rdInt32();
  m_off = f->rdBool();
  m_plottable = f->rdBool();
  m_linetype = f->rdHardPointerId();
  m_lineWeight = odDbLineWeight(f->rdInt16(), OdDb::kLnWtByLwDefault);
  m_plotStyle = f->rdHardPointerId();
  m_material = f->rdHardPointerId();
  return eOk;
}

void OdDbLayerTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
  // DXF has no group of its own for "off": a layer of colour 7 that is off is written as -7.
  f->wrInt16(62, m_off ? static_cast<OdInt16>(-m_color) : m_color);
  // A negative value means there is no true colour, so group 420 is left out.
  if (m_trueColor >= 0)
    f->wrInt32(420, m_trueColor);
  OdString lt = OdDbSymbolTableRecord::nameOf(m_linetype);
  // A layer whose linetype yields no name is written with Continuous, so group 6 is never empty.
  f->wrString(6, lt.isEmpty() ? OdString(u"Continuous") : lt);
  // Written only when false; a reader relies on a new record being plottable.
  if (!m_plottable)
    f->wrBool(290, false);
  f->wrInt16(370, static_cast<OdInt16>(m_lineWeight));
  f->wrObjectIdOpt(390, m_plotStyle);
  f->wrObjectIdOpt(347, m_material);
}

bool OdDbLayerTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 62:
  {
    OdInt16 c = f->rdInt16();
    // Undoes the sign coding of dxfOutFields: -7 gives off with colour 7. The sign must be taken
    // before abs removes it.
    m_off = c < 0;
    m_color = static_cast<OdInt16>(std::abs(c));
    if (m_color == 0 || m_color > 255)
      m_color = 7;
    return true;
  }
  case 420:
    // Keeping the low 24 bits means the result cannot be negative and so cannot be mistaken for
    // "no true colour".
    m_trueColor = f->rdInt32() & 0xFFFFFF;
    return true;
  case 6:
    // Group 6 holds a name, not a handle, so it is read as a symbol reference, unlike groups 390
    // and 347.
    m_linetype = f->rdSymbolRef(OdDbDxfFiler::kLinetypeRef);
    return true;
  case 290:
    m_plottable = f->rdBool();
    return true;
  case 370:
    m_lineWeight = odDbLineWeight(f->rdInt16(), OdDb::kLnWtByLwDefault);
    return true;
  case 390:
    m_plotStyle = f->rdObjectId();
    return true;
  case 347:
    m_material = f->rdObjectId();
    return true;
  default:
    return OdDbSymbolTableRecord::dxfInField(f, code);
  }
}
