#pragma once
// A page setup: device, paper, plot area and scale. Its values are kept as the file gives them;
// a new one writes the defaults of an unconfigured page.
#include "OdDbObject.h"

class OdDbPlotSettings : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);
  OdDbPlotSettings();

  OdString getPlotSettingsName() const { return m_name; }
  void setPlotSettingsName(const OdString& name);
  // Whether the settings belong to model space (flag 1024 of the plot layout flags).
  bool modelType() const { return m_modelType; }
  void setModelType(bool model);
  // The plot-style table (group 7); empty when none.
  OdString getCurrentStyleSheet() const { return m_styleSheet; }
  void setCurrentStyleSheet(const OdString& styleSheet);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  void dxfInFinished() override;

protected:
  OdString m_name;
  bool m_modelType = false;
  OdString m_styleSheet;
  bool m_fromFile = false;   // the values came from a file: they are among the kept tags
};

typedef OdSmartPtr<OdDbPlotSettings> OdDbPlotSettingsPtr;
