#include "OdDbPlotSettings.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, "PLOTSETTINGS")

OdDbPlotSettings::OdDbPlotSettings() = default;

void OdDbPlotSettings::setPlotSettingsName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
}

void OdDbPlotSettings::setModelType(bool model)
{
  assertWriteEnabled();
  m_modelType = model;
}

void OdDbPlotSettings::setCurrentStyleSheet(const OdString& styleSheet)
{
  assertWriteEnabled();
  m_styleSheet = styleSheet;
}

void OdDbPlotSettings::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrString(m_name);
  f->wrBool(m_modelType);
  f->wrBool(m_fromFile);
  f->wrString(m_styleSheet);
}

OdResult OdDbPlotSettings::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_name = f->rdString();
  m_modelType = f->rdBool();
  m_fromFile = f->rdBool();
  m_styleSheet = f->rdString();
  return eOk;
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbPlotSettings"));
  f->wrString(1, m_name);
  if (m_fromFile) {
    // The file's other values follow as kept tags.
    if (!m_styleSheet.isEmpty())
      f->wrString(7, m_styleSheet);
    return;
  }
  f->wrString(2, OdString(u"none_device"));
  f->wrString(4, OdString());
  f->wrString(6, OdString());
  for (int code = 40; code <= 49; ++code)
    f->wrDouble(code, 0.0);
  f->wrDouble(140, 0.0);
  f->wrDouble(141, 0.0);
  f->wrDouble(142, 1.0);
  f->wrDouble(143, 1.0);
  f->wrInt16(70, static_cast<OdInt16>(m_modelType ? 1712 : 688));
  f->wrInt16(72, 0);
  f->wrInt16(73, 0);
  f->wrInt16(74, 5);
  f->wrString(7, m_styleSheet);
  f->wrInt16(75, 16);
  f->wrDouble(147, 1.0);
  f->wrDouble(148, 0.0);
  f->wrDouble(149, 0.0);
}

bool OdDbPlotSettings::dxfInField(OdDbDxfFiler* f, int code)
{
  if (code == 100)
    return true;
  if (code == 1 && f->atSubclass("AcDbPlotSettings"))
  {
    m_name = f->rdString();
    return true;
  }
  if (code == 7 && f->atSubclass("AcDbPlotSettings"))
  {
    m_styleSheet = f->rdString();
    return true;
  }
  if (code == 70 && f->atSubclass("AcDbPlotSettings"))
  {
    // Keep the flags among the file's values; remember model space.
    m_modelType = (f->rdInt16() & 1024) != 0;
    return false;
  }
  return OdDbObject::dxfInField(f, code);
}

void OdDbPlotSettings::dxfInFinished() { m_fromFile = true; }
