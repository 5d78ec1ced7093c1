#include "CFxPlotterPreview.h"

#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "OdDbDatabase.h"
#include "OdStaticRxObject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CFxPlotterPreview", text); }

QRectF Normalised(const QRectF& r) { return r.normalized(); }

// The box of the bounded graphics of a space.
QRectF ExtentsOf(const CFxScene::Space* space)
{
  QRectF world;
  if (space)
    for (const CFxScene::Record& r : space->records)
      if (!r.IsEmpty() && !r.IsUnbounded() && r.box.isValid())
        world = world.isNull() ? r.box : world.united(r.box);
  return world;
}
} // namespace

CFxPlotterPreview::CFxPlotterPreview(OdDbDatabase* database, const Settings& settings)
    : m_database(database), m_settings(settings)
{
  m_settings.rotation = ((settings.rotation % 4) + 4) % 4;
}

bool CFxPlotterPreview::IsKnownPrinter(const QString& name)
{
  for (const QString& printer : QPrinterInfo::availablePrinterNames())
    if (printer.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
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
    if (m_database->getActiveLayoutBTRId() == m_database->getModelSpaceId()) {
      const OdGePoint2d a = m_database->getLIMMIN(), b = m_database->getLIMMAX();
      return Normalised(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
    }
    const OdGePoint2d a = m_database->getPLIMMIN(), b = m_database->getPLIMMAX();
    return Normalised(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
  }
  case Extents:
  default: {
    OdStaticRxObject<CFxScene> scene(m_database);
    return ExtentsOf(scene.SpaceOf(m_database->getActiveLayoutBTRId()));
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
  const CFxScene::Space* space = scene.SpaceOf(m_database->getActiveLayoutBTRId());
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
    // The area's lower left corner at the origin, from the printable area's lower left.
    toDevice.translate(printable.left() + m_settings.origin.x() * unitsPerMillimetre,
                       printable.bottom() - m_settings.origin.y() * unitsPerMillimetre);
    toDevice.rotate(-90.0 * m_settings.rotation);
    toDevice.scale(perUnit, -perUnit);
    toDevice.translate(-world.left(), -world.top());
  }

  painter.save();
  painter.setClipRect(printable);
  CFxScenePainter::Options options;
  options.background = Qt::white;
  options.lineWeights = true;
  options.paperPixels = unitsPerMillimetre;
  options.textAsText = true;
  options.viewHeight = printable.height();
  CFxScenePainter scenePainter(painter, scene.Layers(), options);
  scenePainter.SetRecorder(m_recordLines, m_recordDots);
  scenePainter.PaintSpace(*space, toDevice, printable);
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

bool CFxPlotterPreview::PrintToPrinter(QString* error) const
{
  if (!isPlotAllowed()) {
    if (error)
      *error = tr("The printer \"%1\" is not known to the system.").arg(m_settings.device);
    return false;
  }
  QPrinter printer(QPrinterInfo::printerInfo(m_settings.device), QPrinter::HighResolution);
  printer.setFullPage(false);
  if (!printer.isValid()) {
    if (error)
      *error = tr("The printer \"%1\" cannot be used.").arg(m_settings.device);
    return false;
  }
  if (!PaintOn(printer, error))
    return false;
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    if (error)
      *error = tr("The printer \"%1\" did not take the page.").arg(m_settings.device);
    return false;
  }
  return true;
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
