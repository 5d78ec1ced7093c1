#include "CFxPlotterPreview.h"

#include "CFxPrinterModule.h"
#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettings.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdStaticRxObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QLibrary>
#include <QMutex>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CFxPlotterPreview", text); }

// The printer module (CFxPrinterModule.h), looked for beside this library and loaded at the
// first printer looked up; it stays loaded to the end of the process.
struct PrinterModule
{
  QMutex mutex;
  bool tried = false;
  CFxPrinterModule::KnownPrinterFunc knownPrinter = nullptr;
  CFxPrinterModule::PrintFunc print = nullptr;
  CFxPrinterModule::PrinterNamesFunc printerNames = nullptr;
  CFxPrinterModule::DialogFunc dialog = nullptr;
  QString reason;
};

PrinterModule& printerModule()
{
  static PrinterModule m;
  QMutexLocker lock(&m.mutex);
  if (m.tried)
    return m;
  m.tried = true;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CFxPlotterPreview::IsKnownPrinter), &info) || !info.dli_fname) {
    m.reason = QStringLiteral("the export library's folder is unknown");
    return m;
  }
  const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  auto* library = new QLibrary(folder.filePath(QStringLiteral("vexil_print.so")));
  if (!library->load()) {
    m.reason = library->errorString();
    delete library;
    return m;
  }
  m.knownPrinter = reinterpret_cast<CFxPrinterModule::KnownPrinterFunc>(library->resolve(VX_PRINT_KNOWN_PRINTER));
  m.print = reinterpret_cast<CFxPrinterModule::PrintFunc>(library->resolve(VX_PRINT_TO_PRINTER));
  m.printerNames = reinterpret_cast<CFxPrinterModule::PrinterNamesFunc>(library->resolve(VX_PRINT_PRINTER_NAMES));
  m.dialog = reinterpret_cast<CFxPrinterModule::DialogFunc>(library->resolve(VX_PRINT_DIALOG));
  if (!m.knownPrinter || !m.print || !m.printerNames || !m.dialog) {
    m.reason = library->errorString();
    m.knownPrinter = nullptr;
    m.print = nullptr;
    m.printerNames = nullptr;
    m.dialog = nullptr;
  }
  return m;
}

QRectF Normalised(const QRectF& r) { return r.normalized(); }

// The box of the bounded graphics of a space.
// A horizontal or vertical line has a box without height or width, and a point one without
// either: they count (a rectangle of lines has nothing else), so the box is united by its
// corners, not by QRectF's rules, which pass over such boxes.
QRectF ExtentsOf(const CFxScene::Space* space)
{
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  if (space)
    for (const CFxScene::Record& r : space->records) {
      if (r.IsEmpty() || r.IsUnbounded() || !(r.box.width() >= 0) || !(r.box.height() >= 0))
        continue;
      if (!any) {
        left = r.box.left(), top = r.box.top(), right = r.box.right(), bottom = r.box.bottom();
        any = true;
        continue;
      }
      left = std::min(left, r.box.left());
      top = std::min(top, r.box.top());
      right = std::max(right, r.box.right());
      bottom = std::max(bottom, r.box.bottom());
    }
  return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}
} // namespace

CFxPlotterPreview::CFxPlotterPreview(OdDbDatabase* database, const Settings& settings)
    : m_database(database), m_settings(settings)
{
  m_settings.rotation = ((settings.rotation % 4) + 4) % 4;
}

OdDbObjectId CFxPlotterPreview::PrintedSpace() const
{
  if (!m_space.isNull() || !m_database)
    return m_space;
  return m_database->getActiveLayoutBTRId();
}

CFxPlotterPreview::Settings CFxPlotterPreview::FromPageSetup(const OdDbPlotSettings* setup)
{
  Settings s;
  if (!setup)
    return s;
  double width = 0, height = 0;
  setup->getPlotPaperSize(width, height);
  const QString device = setup->getPlotCfgName().qstr();
  // A page never set up (no device, no paper) prints as the defaults say.
  if ((device.isEmpty() || device == QLatin1String("none_device")) && !(width > 0 && height > 0))
    return s;
  if (!device.isEmpty() && device != QLatin1String("none_device"))
    s.device = device;
  // Inches and pixels are not this program's: only millimetres give a paper size.
  const bool millimetres = setup->plotPaperUnits() == OdDbPlotSettings::kMillimeters;
  if (width > 0 && height > 0 && millimetres) {
    const QSizeF portrait(std::min(width, height), std::max(width, height));
    // The size decides (a standard size within rounding is that size); the name is what
    // another program filed and need not be Qt's.
    const QPageSize bySize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    s.paper = bySize.isValid() ? bySize : s.paper;
    s.orientation = width > height ? QPageLayout::Landscape : QPageLayout::Portrait;
  }
  double left = 0, bottom = 0, right = 0, top = 0;
  setup->getPlotPaperMargins(left, bottom, right, top);
  if (left > 0 || bottom > 0 || right > 0 || top > 0)
    s.margins = QMarginsF(left, top, right, bottom);
  switch (setup->plotType()) {
  case OdDbPlotSettings::kDisplay: s.area = Display; break;
  case OdDbPlotSettings::kLimits: s.area = Limits; break;
  case OdDbPlotSettings::kWindow: s.area = Window; break;
  case OdDbPlotSettings::kLayout: s.area = setup->modelType() ? Extents : Layout; break;
  default: s.area = Extents; break;
  }
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  setup->getPlotWindowArea(xmin, ymin, xmax, ymax);
  s.window = QRectF(QPointF(xmin, ymin), QPointF(xmax, ymax)).normalized();
  if (setup->isScaledToFit() || setup->useStandardScale()) {
    s.scale = 0.0;
  } else {
    double paper = 1, units = 1;
    setup->getCustomPrintScale(paper, units);
    s.scale = paper > 0 && units > 0 && millimetres ? paper / units : 0.0;
  }
  s.rotation = ((int(setup->plotRotation()) % 4) + 4) % 4;
  if (s.rotation % 2 == 1 && width > 0 && height > 0) {
    // A quarter turn is filed against the paper as it lies in the device: the sheet a drafter
    // reads is that paper turned, with the drawing upright on it. A page (of a PDF file, or
    // of a printer through Qt's page layout) is that sheet; only a half turn (upside down)
    // is left for the drawing. The sheet a layout shows, its limits, says which way it lies;
    // other programs file the paper either way round for it.
    bool landscape = !(width > height);
    if (const auto* layout = dynamic_cast<const OdDbLayout*>(setup); layout && !layout->modelType()) {
      const OdGePoint2d low = layout->getLimMin(), high = layout->getLimMax();
      const double across = high.x - low.x, up = high.y - low.y;
      if (std::isfinite(across) && std::isfinite(up) && across > 0 && up > 0 && across != up)
        landscape = across > up;
    }
    s.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    s.rotation -= 1;
  }
  s.centred = setup->plotCentered();
  s.origin = QPointF(setup->getPlotOrigin().x, setup->getPlotOrigin().y);
  return s;
}

void CFxPlotterPreview::ToPageSetup(const Settings& s, OdDbPlotSettings* setup)
{
  if (!setup)
    return;
  setup->setPlotCfgName(OdString(s.device));
  const QSizeF size = s.paper.size(QPageSize::Millimeter);
  const bool landscape = s.orientation == QPageLayout::Landscape;
  const double shortSide = std::min(size.width(), size.height());
  const double longSide = std::max(size.width(), size.height());
  setup->setPaper(OdString(s.paper.key()), landscape ? longSide : shortSide, landscape ? shortSide : longSide);
  setup->setPlotPaperMargins(s.margins.left(), s.margins.bottom(), s.margins.right(), s.margins.top());
  static const OdDbPlotSettings::PlotType types[] = { OdDbPlotSettings::kDisplay, OdDbPlotSettings::kExtents,
                                                      OdDbPlotSettings::kLimits, OdDbPlotSettings::kLayout,
                                                      OdDbPlotSettings::kWindow };
  if (s.scale > 0)
    setup->setCustomPrintScale(1.0, 1.0 / s.scale);
  else
    setup->setScaledToFit();
  setup->setPlotCentered(s.centred);
  // The plot area, window, rotation and origin go through the drawing's plot-settings
  // validator, which checks them; a page setup of no drawing takes them as they are.
  const OdDbDatabase* database = setup->database();
  OdDbHostAppServices* host = database ? database->appServices() : nullptr;
  OdDbPlotSettingsValidator* validator = host ? host->plotSettingsValidator() : nullptr;
  const OdDbPlotSettings::PlotType type = types[std::clamp(int(s.area), 0, 4)];
  const auto rotation = OdDbPlotSettings::PlotRotation(((s.rotation % 4) + 4) % 4);
  const QRectF& w = s.window;
  if (validator) {
    validator->setPlotType(setup, type);
    if (s.area == Window)
      validator->setPlotWindowArea(setup, w.left(), w.top(), w.right(), w.bottom());
    validator->setPlotRotation(setup, rotation);
    validator->setPlotOrigin(setup, s.origin.x(), s.origin.y());
  } else {
    setup->setPlotType(type);
    if (s.area == Window)
      setup->setPlotWindowArea(w.left(), w.top(), w.right(), w.bottom());
    setup->setPlotRotation(rotation);
    setup->setPlotOrigin(OdGePoint2d(s.origin.x(), s.origin.y()));
  }
}

QString CFxPlotterPreview::DefaultPdfPath(const QString& drawingFileName)
{
  const QFileInfo drawing(drawingFileName);
  const QString base = drawing.completeBaseName().isEmpty() ? QStringLiteral("Drawing") : drawing.completeBaseName();
  const QDir folder = drawing.fileName().isEmpty() ? QDir::current() : drawing.absoluteDir();
  return QDir::toNativeSeparators(folder.filePath(base + QStringLiteral(".pdf")));
}

namespace CFxPrinterModule {

QStringList PrinterNames()
{
  PrinterModule& module = printerModule();
  return module.printerNames ? module.printerNames() : QStringList();
}

int AskAndPrint(const DialogRequest& request, DialogAnswer& answer)
{
  PrinterModule& module = printerModule();
  return module.dialog ? module.dialog(request, answer) : Unavailable;
}

QString Reason()
{
  return printerModule().reason;
}

} // namespace CFxPrinterModule

bool CFxPlotterPreview::IsKnownPrinter(const QString& name)
{
  // Without the printer module no printer is known (the reason is on the error stream once).
  PrinterModule& module = printerModule();
  if (!module.knownPrinter) {
    static bool told = false;
    if (!told)
      qWarning("No printer can be used: %s", qPrintable(module.reason));
    told = true;
    return false;
  }
  return module.knownPrinter(name);
}

bool CFxPlotterPreview::isPlotAllowed() const
{
  if (!m_database)
    return false;
  if (m_settings.device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0)
    return true;
  return IsKnownPrinter(m_settings.device);
}

QPageLayout CFxPlotterPreview::PageLayout() const
{
  return QPageLayout(m_settings.paper, m_settings.orientation, m_settings.margins, QPageLayout::Millimeter);
}

QRectF CFxPlotterPreview::PlotArea() const
{
  if (!m_database)
    return QRectF();
  switch (m_settings.area) {
  case Display:
    return Normalised(m_settings.display);
  case Window:
    return Normalised(m_settings.window);
  case Limits: {
    const OdGePoint2d a = m_database->getLIMMIN(), b = m_database->getLIMMAX();
    return Normalised(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
  }
  case Layout: {
    if (PrintedSpace() == m_database->getModelSpaceId()) {
      const OdGePoint2d a = m_database->getLIMMIN(), b = m_database->getLIMMAX();
      return Normalised(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
    }
    const OdGePoint2d a = m_database->getPLIMMIN(), b = m_database->getPLIMMAX();
    return Normalised(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
  }
  case Extents:
  default: {
    OdStaticRxObject<CFxScene> scene(m_database);
    return ExtentsOf(scene.SpaceOf(PrintedSpace()));
  }
  }
}

void CFxPlotterPreview::Paint(QPainter& painter, const QRectF& paper, double unitsPerMillimetre) const
{
  if (paper.width() <= 0 || paper.height() <= 0 || !(unitsPerMillimetre > 0))
    return;
  painter.fillRect(paper, Qt::white);
  if (!m_database)
    return;
  OdStaticRxObject<CFxScene> scene(m_database);
  const CFxScene::Space* space = scene.SpaceOf(PrintedSpace());
  QRectF world = m_settings.area == Extents ? ExtentsOf(space) : PlotArea();
  if (!space || world.isNull())
    return;
  if (world.width() <= 0 || world.height() <= 0) {
    // A point or a line still gets a small field around it.
    const QPointF c = world.center();
    const double half = std::max({ 0.5, world.width() / 2, world.height() / 2 });
    world = QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half);
  }
  const QMarginsF m = m_settings.margins * unitsPerMillimetre;
  const QRectF printable = paper.marginsRemoved(m);
  if (printable.width() <= 0 || printable.height() <= 0)
    return;
  // Quarter turns swap the printable area's sides for the drawing.
  const bool sideways = m_settings.rotation % 2 == 1;
  const double across = sideways ? printable.height() : printable.width();
  const double up = sideways ? printable.width() : printable.height();
  double perUnit = 0;   // device units per drawing unit
  if (m_settings.scale > 0)
    perUnit = m_settings.scale * unitsPerMillimetre;
  else
    perUnit = std::min(across / world.width(), up / world.height());
  if (!(perUnit > 0) || !std::isfinite(perUnit))
    return;

  QTransform toDevice;
  if (m_settings.centred) {
    toDevice.translate(printable.center().x(), printable.center().y());
    toDevice.rotate(-90.0 * m_settings.rotation);
    toDevice.scale(perUnit, -perUnit);
    toDevice.translate(-world.center().x(), -world.center().y());
  } else {
    // The area's lower left corner, as it lies on the paper after the quarter turns, at the
    // origin from the printable area's lower left: turned about its own corner, a sideways
    // or upside-down area would lie off the paper.
    QTransform turned;
    turned.rotate(-90.0 * m_settings.rotation);
    turned.scale(perUnit, -perUnit);
    const QRectF onPaper = turned.mapRect(world);
    toDevice.translate(printable.left() + m_settings.origin.x() * unitsPerMillimetre - onPaper.left(),
                       printable.bottom() - m_settings.origin.y() * unitsPerMillimetre - onPaper.bottom());
    toDevice.rotate(-90.0 * m_settings.rotation);
    toDevice.scale(perUnit, -perUnit);
  }

  painter.save();
  // The lines on the printable area's edge (the outline of the extents fitted to it) are drawn
  // whole: what is drawn and clipped takes in half the widest line weight (2.11 mm) around the
  // area, within the paper. Clipped on the edge itself, half of each such line was lost, and a
  // line on the far edge was passed over as outside.
  const double halfPen = std::max(1.0, 2.11 / 2 * unitsPerMillimetre);
  QRectF drawn = printable.adjusted(-halfPen, -halfPen, halfPen, halfPen).intersected(paper);
  // An area the user chose (a window, the display, the limits, the sheet) is a cut: what lies
  // beyond it stays off the paper, however much room the paper has around it.
  if (m_settings.area != Extents)
    drawn = drawn.intersected(toDevice.mapRect(world));
  if (drawn.isEmpty()) {
    painter.restore();
    return;
  }
  painter.setClipRect(drawn);
  CFxScenePainter::Options options;
  options.background = Qt::white;
  options.lineWeights = true;
  options.paperPixels = unitsPerMillimetre;
  options.textAsText = true;
  options.viewHeight = printable.height();
  CFxScenePainter scenePainter(painter, scene.Layers(), options);
  scenePainter.SetRecorder(m_recordLines, m_recordDots);
  scenePainter.PaintSpace(*space, toDevice, drawn);
  // A sheet prints model space as its viewports show it.
  const OdDbObjectId modelId = m_database->getModelSpaceId();
  if (PrintedSpace() != modelId)
    if (const CFxScene::Space* model = scene.SpaceOf(modelId))
      scenePainter.PaintViewports(*space, *model, toDevice, drawn.toAlignedRect());
  scenePainter.Flush();
  painter.restore();
}

bool CFxPlotterPreview::PaintOn(QPagedPaintDevice& device, QString* error) const
{
  device.setPageLayout(PageLayout());
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error)
      *error = tr("The page could not be started on the output.");
    return false;
  }
  // The painter starts at the printable area's corner: the paper lies around it.
  const double perMillimetre = device.logicalDpiX() / 25.4;
  const QRectF full = PageLayout().fullRectPixels(device.logicalDpiX());
  const QRectF paint = PageLayout().paintRectPixels(device.logicalDpiX());
  const QRectF paper = full.translated(-paint.topLeft());
  Paint(painter, paper, perMillimetre);
  return painter.end();
}

bool CFxPlotterPreview::PrintToPdf(const QString& path, QString* error) const
{
  if (!m_database) {
    if (error)
      *error = tr("There is no drawing to print.");
    return false;
  }
  // The PDF goes to a temporary file that replaces the old one only once it is whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setTitle(QFileInfo(path).completeBaseName());
    if (!PaintOn(writer, error)) {
      file.cancelWriting();
      return false;
    }
  }
  if (!file.commit()) {
    if (error)
      *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool CFxPlotterPreview::PrintToPrinter(QString* error, int copies) const
{
  if (!isPlotAllowed()) {
    if (error)
      *error = tr("The printer \"%1\" is not known to the system.").arg(m_settings.device);
    return false;
  }
  // A printer is known only once the printer module is loaded.
  const CFxPrinterModule::PrintFunc print = printerModule().print;
  if (!print) {
    if (error)
      *error = tr("The printer \"%1\" cannot be used.").arg(m_settings.device);
    return false;
  }
  switch (print(this, m_settings.device, copies, error)) {
  case CFxPrinterModule::Printed:
    return true;
  case CFxPrinterModule::PrinterUnusable:
    if (error)
      *error = tr("The printer \"%1\" cannot be used.").arg(m_settings.device);
    return false;
  case CFxPrinterModule::PaintFailed:
    return false;
  default:
    if (error)
      *error = tr("The printer \"%1\" did not take the page.").arg(m_settings.device);
    return false;
  }
}

QImage CFxPlotterPreview::RenderedPage(int width) const
{
  const QSizeF mm = PageLayout().fullRect(QPageLayout::Millimeter).size();
  if (width <= 0 || width > 8000 || mm.width() <= 0 || mm.height() <= 0)
    return QImage();
  const double perMillimetre = width / mm.width();
  const int height = std::max(1, int(std::lround(mm.height() * perMillimetre)));
  if (height > 8000)
    return QImage();
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(painter, QRectF(0, 0, width, height), perMillimetre);
  return page;
}
