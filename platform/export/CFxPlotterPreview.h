#pragma once
// CFxPlotterPreview: prints a drawing's space onto paper with the view's scene painter: white
// paper, the plot area (what the view shows, the drawing's extents, its limits, the layout's
// paper or a window) at its scale (fitted to the printable area, or 1:n millimetres), centred
// or at an origin, rotated by quarter turns; lineweights in millimetres and colour 7 black.
// The output is a vector PDF file, or a printer that the system lists. The preview paints the
// same page.
#include "CFxPlotSettingsBase.h"
#include "OdDbObjectId.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QLineF>
#include <QString>
#include <vector>

class OdDbDatabase;
class OdDbPlotSettings;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

class CFxPlotterPreview
{
public:
  enum Area { Display = 0, Extents = 1, Limits = 2, Layout = 3, Window = 4 };
  // A page setup: what is printed where. Rotation counts quarter turns (0 to 3) as the
  // drawing's plot settings do; scale 0 fits the area to the printable part of the paper,
  // otherwise it is millimetres of paper per drawing unit (1:n is 1/n).
  struct Settings
  {
    QString device = QStringLiteral("PDF");   // "PDF" or a printer's name
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF margins = QMarginsF(5, 5, 5, 5);  // millimetres
    Area area = Extents;
    QRectF window;        // drawing units, for Window
    QRectF display;       // drawing units: what the view shows, for Display
    double scale = 0.0;
    int rotation = 0;
    bool centred = true;
    QPointF origin;       // millimetres from the printable area's lower left, when not centred
  };

  CFxPlotterPreview(OdDbDatabase* database, const Settings& settings);
  // The space printed: the block of a layout (model space or a sheet). Until set, or set to a
  // null id, the drawing's active layout is printed.
  void SetSpace(const OdDbObjectId& block) { m_space = block; }
  OdDbObjectId PrintedSpace() const;

  // A layout's page setup as settings, and settings filed into a page setup (opened for
  // writing). The paper is filed at the size it lies on the page (landscape: wider than high);
  // a page setup never configured gives the default settings. A quarter turn read from a page
  // setup turns the page, not the drawing: the page lies as the layout's sheet does (as its
  // limits show it; without them, the paper turned), the drawing upright on it.
  static Settings FromPageSetup(const OdDbPlotSettings* pageSetup);
  static void ToPageSetup(const Settings& settings, OdDbPlotSettings* pageSetup);

  const Settings& GetExportSettingsCopy() const { return m_settings; }
  int GetPlotRotation() const { return m_settings.rotation; }
  // False when the output does not exist (a printer the system does not list).
  bool isPlotAllowed() const;
  static bool IsKnownPrinter(const QString& name);
  // The PDF file a drawing prints to when none is named: beside the drawing and named after
  // it ("Drawing.pdf" in the current folder for a drawing never saved), in native separators.
  static QString DefaultPdfPath(const QString& drawingFileName);
  // The area of the drawing that is printed (drawing units); empty when there is nothing.
  QRectF PlotArea() const;
  // Paints the page: the paper's rectangle in the painter's device units and how many device
  // units make a millimetre.
  void Paint(QPainter& painter, const QRectF& paper, double unitsPerMillimetre) const;
  // Paints onto a paged device set up for the page (a PDF writer, a printer); false with the
  // reason when painting could not start.
  bool PaintOn(QPagedPaintDevice& device, QString* error) const;
  // Writes the page as a PDF file; a failure leaves an older file of that name as it was.
  bool PrintToPdf(const QString& path, QString* error) const;
  // Prints on the settings' printer.
  bool PrintToPrinter(QString* error, int copies = 1) const;
  // The page as a picture of that width (for the preview), white paper included.
  QImage RenderedPage(int width) const;
  QPageLayout PageLayout() const;
  // When set, every segment and dot painted is also appended here (measurements).
  void SetRecorder(std::vector<QLineF>* lines, std::vector<QPointF>* dots)
  {
    m_recordLines = lines;
    m_recordDots = dots;
  }

private:
  OdDbDatabase* m_database;
  Settings m_settings;
  OdDbObjectId m_space;
  std::vector<QLineF>* m_recordLines = nullptr;
  std::vector<QPointF>* m_recordDots = nullptr;
};
