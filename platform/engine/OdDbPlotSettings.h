#pragma once
// A page setup: device, paper, plot area, scale, rotation and placement, filed under the group
// codes of the page-setup subclass of a layout or plot-settings object (2 device, 4 paper name,
// 40 to 43 margins, 44 and 45 paper size, 46 and 47 origin, 48/49/140/141 window, 142 and 143
// scale, 70 flags, 72 paper units, 73 rotation, 74 plot area, 75 standard scale, 147 factor).
// A new one holds the defaults of an unconfigured page; values read from a file are kept.
#include "OdDbObject.h"
#include "OdGePoint2d.h"

class OdDbPlotSettings : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);
  OdDbPlotSettings();

  // The plot area (group 74).
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  // Quarter turns of the drawing on the paper (group 73).
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  // Flags of group 70.
  enum Flags { kPlotCentered = 4, kUseStandardScale = 16, kModelType = 1024 };

  OdString getPlotSettingsName() const { return m_name; }
  void setPlotSettingsName(const OdString& name);
  // Whether the settings belong to model space (flag 1024 of the plot layout flags).
  bool modelType() const { return (m_flags & kModelType) != 0; }
  void setModelType(bool model);
  // The plot-style table (group 7); empty when none.
  OdString getCurrentStyleSheet() const { return m_styleSheet; }
  void setCurrentStyleSheet(const OdString& styleSheet);

  // The output device's name ("none_device" when none is set).
  OdString getPlotCfgName() const { return m_device; }
  void setPlotCfgName(const OdString& name);
  // The paper's name and its size in millimetres as the page lies (width, height).
  OdString getCanonicalMediaName() const { return m_paperName; }
  void getPlotPaperSize(double& width, double& height) const;
  void setPaper(const OdString& name, double width, double height);
  // The margins the device cannot print on, millimetres.
  void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  void setPlotPaperMargins(double left, double bottom, double right, double top);
  PlotType plotType() const { return PlotType(m_plotType); }
  void setPlotType(PlotType type);
  void getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
  void setPlotWindowArea(double xmin, double ymin, double xmax, double ymax);
  // Paper units (millimetres) to drawing units; fitted when the standard scale is "scaled to
  // fit" (standard scale type 0 with the standard-scale flag).
  bool useStandardScale() const { return (m_flags & kUseStandardScale) != 0; }
  bool isScaledToFit() const { return useStandardScale() && m_standardScale == 0; }
  void getCustomPrintScale(double& paperUnits, double& drawingUnits) const;
  // Fitted (true) or the ratio given (both values above zero).
  void setScaledToFit();
  void setCustomPrintScale(double paperUnits, double drawingUnits);
  PlotRotation plotRotation() const { return PlotRotation(m_rotation); }
  void setPlotRotation(PlotRotation rotation);
  bool plotCentered() const { return (m_flags & kPlotCentered) != 0; }
  void setPlotCentered(bool centred);
  // Where the plot area starts on the paper, millimetres (when not centred).
  OdGePoint2d getPlotOrigin() const { return m_origin; }
  void setPlotOrigin(const OdGePoint2d& origin);
  PlotPaperUnits plotPaperUnits() const { return PlotPaperUnits(m_paperUnits); }
  OdInt16 plotLayoutFlags() const { return m_flags; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  OdString m_name;
  OdString m_styleSheet;
  OdString m_device = OdString(u"none_device");
  OdString m_paperName;
  OdString m_viewName;
  double m_margins[4] = { 0, 0, 0, 0 };   // left, bottom, right, top
  double m_paperWidth = 0.0;
  double m_paperHeight = 0.0;
  OdGePoint2d m_origin;
  double m_window[4] = { 0, 0, 0, 0 };    // xmin, ymin, xmax, ymax
  double m_scaleNumerator = 1.0;
  double m_scaleDenominator = 1.0;
  OdInt16 m_flags = 688;
  OdInt16 m_paperUnits = 0;
  OdInt16 m_rotation = 0;
  OdInt16 m_plotType = kLayout;
  OdInt16 m_standardScale = 16;
  double m_scaleFactor = 1.0;
  double m_imageOrigin[2] = { 0, 0 };
};

typedef OdSmartPtr<OdDbPlotSettings> OdDbPlotSettingsPtr;
