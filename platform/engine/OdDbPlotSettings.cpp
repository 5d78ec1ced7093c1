/*
 * Holds the settings of a plot: device, paper, margins, plotted area, scale, rotation and style
 * sheet. Setters call assertWriteEnabled before they touch a field, so that the undo record holds
 * the state before the change, and they bring numbers out of range back to usable ones. The fields
 * are filed in two ways: as a binary sequence without tags, where the writer and the reader must
 * agree on the order, and as DXF group codes, where each tag is recognised by its number within
 * the class's subclass section.
 */
#include "OdDbPlotSettings.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, "PLOTSETTINGS")

namespace {
// A number from a file that is no finite number reads as the fallback.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
} // namespace

OdDbPlotSettings::OdDbPlotSettings() = default;

void OdDbPlotSettings::setPlotSettingsName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
}

void OdDbPlotSettings::setModelType(bool model)
{
  assertWriteEnabled();
  // The flags share one 16-bit word. The bit operations work in int, hence the cast back; the
  // other bits stay as they were.
  m_flags = OdInt16(model ? (m_flags | kModelType) : (m_flags & ~kModelType));
}

void OdDbPlotSettings::setCurrentStyleSheet(const OdString& styleSheet)
{
  assertWriteEnabled();
  m_styleSheet = styleSheet;
}

void OdDbPlotSettings::setPlotCfgName(const OdString& name)
{
  assertWriteEnabled();
  // An empty name is stored as none_device, so this setter does not leave the device blank.
  m_device = name.isEmpty() ? OdString(u"none_device") : name;
}

void OdDbPlotSettings::getPlotPaperSize(double& width, double& height) const
{
  width = m_paperWidth;
  height = m_paperHeight;
}

void OdDbPlotSettings::setPaper(const OdString& name, double width, double height)
{
  assertWriteEnabled();
  m_paperName = name;
  // NaN fails the > 0 test and infinity the isfinite test. Each side is judged alone: 210 by -5 is
  // stored as 210 by 0.
  m_paperWidth = width > 0 && std::isfinite(width) ? width : 0.0;
  m_paperHeight = height > 0 && std::isfinite(height) ? height : 0.0;
  m_paperUnits = kMillimeters;
}

void OdDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const
{
  left = m_margins[0];
  bottom = m_margins[1];
  right = m_margins[2];
  top = m_margins[3];
}

void OdDbPlotSettings::setPlotPaperMargins(double left, double bottom, double right, double top)
{
  assertWriteEnabled();
  const double values[4] = { left, bottom, right, top };
  // Unlike a paper size, a margin of zero is valid in itself. A bad value becomes 0 without
  // affecting the other three.
  for (int i = 0; i < 4; ++i)
    m_margins[i] = values[i] >= 0 && std::isfinite(values[i]) ? values[i] : 0.0;
}

void OdDbPlotSettings::setPlotType(PlotType type)
{
  assertWriteEnabled();
  // A number cast to the enum from outside kDisplay to kLayout is stored as kExtents.
  m_plotType = OdInt16(type >= kDisplay && type <= kLayout ? type : kExtents);
}

void OdDbPlotSettings::getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const
{
  xmin = m_window[0];
  ymin = m_window[1];
  xmax = m_window[2];
  ymax = m_window[3];
}

void OdDbPlotSettings::setPlotWindowArea(double xmin, double ymin, double xmax, double ymax)
{
  assertWriteEnabled();
  // The corners may come in either order: (10, 5) and (2, 8) are stored as xmin 2, ymin 5, xmax
  // 10, ymax 8.
  m_window[0] = Finite(std::min(xmin, xmax), 0.0);
  m_window[1] = Finite(std::min(ymin, ymax), 0.0);
  m_window[2] = Finite(std::max(xmin, xmax), 0.0);
  m_window[3] = Finite(std::max(ymin, ymax), 0.0);
}

void OdDbPlotSettings::getCustomPrintScale(double& paperUnits, double& drawingUnits) const
{
  paperUnits = m_scaleNumerator;
  drawingUnits = m_scaleDenominator;
}

void OdDbPlotSettings::setScaledToFit()
{
  assertWriteEnabled();
  // Fitting is recorded as standard scale 0 with the standard-scale flag set. The custom ratio and
  // the scale factor keep their earlier values.
  m_flags = OdInt16(m_flags | kUseStandardScale);
  m_standardScale = 0;
}

void OdDbPlotSettings::setCustomPrintScale(double paperUnits, double drawingUnits)
{
  assertWriteEnabled();
  // The comparisons are negated so that NaN is refused along with zero and negative values. A
  // refused pair leaves the old scale in place, and the division below cannot be by zero.
  if (!(paperUnits > 0) || !(drawingUnits > 0) || !std::isfinite(paperUnits) || !std::isfinite(drawingUnits))
    return;
  // With the flag cleared the custom ratio is the one in force; m_standardScale keeps its old
  // number.
  m_flags = OdInt16(m_flags & ~kUseStandardScale);
  m_scaleNumerator = paperUnits;
  m_scaleDenominator = drawingUnits;
  // Paper units per drawing unit: 1 to 50 gives 0.02.
  m_scaleFactor = paperUnits / drawingUnits;
  m_paperUnits = kMillimeters;
}

void OdDbPlotSettings::setPlotRotation(PlotRotation rotation)
{
  assertWriteEnabled();
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: -1 gives 3, and 5 gives 1.
  m_rotation = OdInt16(((int(rotation) % 4) + 4) % 4);
}

void OdDbPlotSettings::setPlotCentered(bool centred)
{
  assertWriteEnabled();
  m_flags = OdInt16(centred ? (m_flags | kPlotCentered) : (m_flags & ~kPlotCentered));
}

void OdDbPlotSettings::setPlotOrigin(const OdGePoint2d& origin)
{
  assertWriteEnabled();
  m_origin = OdGePoint2d(Finite(origin.x, 0.0), Finite(origin.y, 0.0));
}

void OdDbPlotSettings::dwgOutFields(OdDbDwgFiler* f) const
{
  // The parent's fields come first, as dwgInFields reads them first. The values carry no tags, so
  // a field added, dropped or moved here needs the same change there, or each later value lands in
  // the wrong member.
  OdDbObject::dwgOutFields(f);
  for (const OdString* s : { &m_name, &m_styleSheet, &m_device, &m_paperName, &m_viewName })
    f->wrString(*s);
  for (double v : m_margins)
    f->wrDouble(v);
  f->wrDouble(m_paperWidth);
  f->wrDouble(m_paperHeight);
  f->wrDouble(m_origin.x);
  f->wrDouble(m_origin.y);
  for (double v : m_window)
    f->wrDouble(v);
  f->wrDouble(m_scaleNumerator);
  f->wrDouble(m_scaleDenominator);
  for (OdInt16 v : { m_flags, m_paperUnits, m_rotation, m_plotType, m_standardScale })
    f->wrInt16(v);
  f->wrDouble(m_scaleFactor);
  f->wrDouble(m_imageOrigin[0]);
  f->wrDouble(m_imageOrigin[1]);
}

OdResult OdDbPlotSettings::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  for (OdString* s : { &m_name, &m_styleSheet, &m_device, &m_paperName, &m_viewName })
    *s = f->rdString();
  for (double& v : m_margins)
    v = f->rdDouble();
  m_paperWidth = f->rdDouble();
  m_paperHeight = f->rdDouble();
  m_origin.x = f->rdDouble();
  m_origin.y = f->rdDouble();
  for (double& v : m_window)
    v = f->rdDouble();
  m_scaleNumerator = f->rdDouble();
  m_scaleDenominator = f->rdDouble();
  // The same five members in the same order as in dwgOutFields; pointers are used so that the loop
  // assigns to the members themselves.
  for (OdInt16* v : { &m_flags, &m_paperUnits, &m_rotation, &m_plotType, &m_standardScale })
    *v = f->rdInt16();
  m_scaleFactor = f->rdDouble();
  m_imageOrigin[0] = f->rdDouble();
  m_imageOrigin[1] = f->rdDouble();
  return eOk;
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbPlotSettings"));
  f->wrString(1, m_name);
  f->wrString(2, m_device);
  f->wrString(4, m_paperName);
  f->wrString(6, m_viewName);
  // Codes 40 to 43 are left, bottom, right and top, the order of getPlotPaperMargins.
  for (int i = 0; i < 4; ++i)
    f->wrDouble(40 + i, m_margins[i]);
  f->wrDouble(44, m_paperWidth);
  f->wrDouble(45, m_paperHeight);
  f->wrDouble(46, m_origin.x);
  f->wrDouble(47, m_origin.y);
  // The window's four values are split over two code ranges: the minimum corner under 48 and 49,
  // the maximum under 140 and 141.
  f->wrDouble(48, m_window[0]);
  f->wrDouble(49, m_window[1]);
  f->wrDouble(140, m_window[2]);
  f->wrDouble(141, m_window[3]);
  f->wrDouble(142, m_scaleNumerator);
  f->wrDouble(143, m_scaleDenominator);
  f->wrInt16(70, m_flags);
  f->wrInt16(72, m_paperUnits);
  f->wrInt16(73, m_rotation);
  f->wrInt16(74, m_plotType);
  f->wrString(7, m_styleSheet);
  f->wrInt16(75, m_standardScale);
  f->wrDouble(147, m_scaleFactor);
  f->wrDouble(148, m_imageOrigin[0]);
  f->wrDouble(149, m_imageOrigin[1]);
}

bool OdDbPlotSettings::dxfInField(OdDbDxfFiler* f, int code)
{
  // A subclass marker counts as known whatever class it names, so it is not reported as a tag
  // nobody understands.
  if (code == 100)
    return true;
  // Group codes are reused from one subclass section to another, so a 1 or a 70 outside this
  // section must not overwrite the plot settings; it goes to the parent instead.
  if (!f->atSubclass("AcDbPlotSettings"))
    return OdDbObject::dxfInField(f, code);
  switch (code) {
  case 1: m_name = f->rdString(); return true;
  case 2: m_device = f->rdString(); return true;
  case 4: m_paperName = f->rdString(); return true;
  case 6: m_viewName = f->rdString(); return true;
  case 7: m_styleSheet = f->rdString(); return true;
  // The code gives the index: 42 fills m_margins[2], the right margin.
  case 40: case 41: case 42: case 43: m_margins[code - 40] = Finite(f->rdDouble(), 0.0); return true;
  case 44: m_paperWidth = Finite(f->rdDouble(), 0.0); return true;
  case 45: m_paperHeight = Finite(f->rdDouble(), 0.0); return true;
  case 46: m_origin.x = Finite(f->rdDouble(), 0.0); return true;
  case 47: m_origin.y = Finite(f->rdDouble(), 0.0); return true;
  case 48: m_window[0] = Finite(f->rdDouble(), 0.0); return true;
  case 49: m_window[1] = Finite(f->rdDouble(), 0.0); return true;
  case 140: m_window[2] = Finite(f->rdDouble(), 0.0); return true;
  case 141: m_window[3] = Finite(f->rdDouble(), 0.0); return true;
  // A part of the scale that is not finite falls back to 1, not to 0 as lengths do, which keeps a
  // bad denominator from becoming zero.
  case 142: m_scaleNumerator = Finite(f->rdDouble(), 1.0); return true;
  case 143: m_scaleDenominator = Finite(f->rdDouble(), 1.0); return true;
  case 70: m_flags = f->rdInt16(); return true;
  case 72: m_paperUnits = f->rdInt16(); return true;
  // Wrapped into 0 to 3 as in setPlotRotation: 6 in a file becomes 2.
  case 73: m_rotation = OdInt16(((f->rdInt16() % 4) + 4) % 4); return true;
  case 74: m_plotType = f->rdInt16(); return true;
  case 75: m_standardScale = f->rdInt16(); return true;
  // Taken as filed, not worked out from 142 and 143, so the result does not depend on the order of
  // the tags.
  case 147: m_scaleFactor = Finite(f->rdDouble(), 1.0); return true;
  case 148: m_imageOrigin[0] = Finite(f->rdDouble(), 0.0); return true;
  case 149: m_imageOrigin[1] = Finite(f->rdDouble(), 0.0); return true;
  default: return OdDbObject::dxfInField(f, code);
  }
}
