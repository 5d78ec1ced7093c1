/*
 * Plots one layout's sheet through a strict sequence of calls on a single engine. The validator
 * first completes the request with a page setup and checks its device with the configuration
 * manager. The engine then expects StartJob, StartDocument, StartSheet, StartGraphics,
 * FinishGraphics, FinishSheet, FinishDocument and FinishJob, and Step refuses a call that comes
 * out of turn. Nothing is written, printed or shown until FinishSheet, which calls Output. The
 * factory and Destroy share one flag that keeps a second engine from being made.
 */
#include "CFxPlPlotEngine.h"

#include "CFxPlPreviewEngine.h"
#include "CFxPreviewDialog.h"
#include "CFxPrinterModule.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettingsValidator.h"

#include <QCoreApplication>

namespace {
// Set by the factory's create and cleared only by Destroy, so an engine that is never destroyed
// blocks all later ones.
bool g_engineInUse = false;

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxPlPlotEngine", text);
}

bool isPdf(const QString& device)
{
  return device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
}

// The layout of a request, opened for reading; null when the id is no layout.
OdDbLayoutPtr openLayout(const OdDbObjectId& id)
{
  if (id.isNull())
    return OdDbLayoutPtr();
  return OdDbLayout::cast(id.openObject());
}
} // namespace

// Null withdraws the override, and the validator then takes the layout's own setup. Either way the
// request must be validated again.
void CFxPlPlotInfo::setOverrideSettings(const OdDbPlotSettings* settings)
{
  m_hasSettings = settings != nullptr;
  m_settings = CFxPlotterPreview::FromPageSetup(settings);
  m_validated = false;
}

OdResult CFxPlPlotInfoValidator::validate(CFxPlPlotInfo& info) const
{
  // Dropped first, so a request that fails now does not keep an earlier approval.
  info.m_validated = false;
  OdDbLayoutPtr layout = openLayout(info.m_layout);
  if (layout.isNull())
    return eInvalidInput;
  // Settings given beforehand win; the layout, itself a page setup, is read only when there are
  // none.
  if (!info.m_hasSettings) {
    info.m_settings = CFxPlotterPreview::FromPageSetup(layout.get());
    info.m_hasSettings = true;
  }
  if (!GetPlotConfigManager()->FindConfig(CFxString(info.m_settings.device)))
    return eInvalidInput;
  info.m_validated = true;
  return eOk;
}

const std::vector<QPageSize::PageSizeId>& CFxPlPlotConfigManager::StandardPapers()
{
  static const std::vector<QPageSize::PageSizeId> papers = { QPageSize::A4, QPageSize::A3, QPageSize::A2,
                                                             QPageSize::A1, QPageSize::A0, QPageSize::Letter,
                                                             QPageSize::Legal, QPageSize::Tabloid };
  return papers;
}

// Printers are not asked for their own papers: each device gets the same list, in millimetres, for
// example 210 x 297 for A4.
std::vector<OdDbPlotDevice> CFxPlPlotConfigManager::Devices()
{
  std::vector<OdDbPlotPaper> papers;
  for (QPageSize::PageSizeId id : StandardPapers()) {
    const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
    papers.push_back({ CFxString(QPageSize::key(id)).toOdString(), CFxString(QPageSize::name(id)).toOdString(),
                       size.width(), size.height() });
  }
  std::vector<OdDbPlotDevice> devices;
  devices.push_back({ CFxString(m_pdf.deviceName).toOdString(), papers });
  for (const QString& printer : CFxPrinterModule::PrinterNames())
    devices.push_back({ CFxString(printer).toOdString(), papers });
  return devices;
}

bool CFxPlPlotConfigManager::Prepare(bool force)
{
  // The engine's page-setup validator learns the devices from here (unless it was given
  // another source), read again at each of its refreshes: a printer added to the system shows
  // at the next one.
  if (force || !OdDbPlotSettingsValidator::HasDeviceSource())
    OdDbPlotSettingsValidator::SetDeviceSource([this] { return Devices(); });
  return true;
}

const CFxPlPlotConfig* CFxPlPlotConfigManager::FindConfig(const CFxString& name)
{
  const QString& device = name.toQString();
  // Both parts are needed: "Office-pdf.PC3" means the PDF writer, while "Office.pc3" is looked up
  // as a printer.
  const bool pdfFile = device.endsWith(QLatin1String(".pc3"), Qt::CaseInsensitive) &&
                       device.contains(QLatin1String("pdf"), Qt::CaseInsensitive);
  if (device.isEmpty() || device == QLatin1String("none_device") || isPdf(device) || pdfFile)
    return &m_pdf;
  if (!CFxPlotterPreview::IsKnownPrinter(device))
    return nullptr;
  // There is one slot for printers, so the next printer looked up overwrites it. Use or copy the
  // result before calling again.
  m_found = CFxPlPlotConfig{ device, false };
  return &m_found;
}

CFxPlPlotConfigManager* GetPlotConfigManager()
{
  static CFxPlPlotConfigManager manager;
  return &manager;
}

// A call out of turn records its reason and leaves the stage as it was, so the right call can
// still follow. A success clears the last error.
OdResult CFxPlPlotEngine::Step(Stage from, Stage to, const QString& outOfOrder)
{
  if (m_stage != from) {
    m_error = outOfOrder;
    return eInvalidInput;
  }
  m_stage = to;
  m_error.clear();
  return eOk;
}

OdResult CFxPlPlotEngine::StartJob(void*, void*)
{
  return Step(Idle, Job, tr("A plot job is already running on this engine."));
}

OdResult CFxPlPlotEngine::FinishJob(void*)
{
  // A job may end before a document was started, or after the document was finished.
  if (m_stage == Job)
    return Step(Job, Idle, QString());
  return Step(DocumentDone, Idle, tr("The plot job ended before its document was finished."));
}

OdResult CFxPlPlotEngine::StartDocument(CFxPlPlotInfo& info, const CFxString& documentName, void*, int copies,
                                        bool plotToFile, const CFxString& fileName, int)
{
  // The stage is known to be wrong here; Step is called only to record the error and return its
  // code.
  if (m_stage != Job)
    return Step(Job, Document, tr("A plot document was started outside a job."));
  if (!info.isValidated()) {
    m_error = tr("The plot request was not validated.");
    return eInvalidInput;
  }
  if (copies < 1) {
    m_error = tr("The number of copies must be at least 1.");
    return eInvalidInput;
  }
  if (plotToFile && fileName.toQString().trimmed().isEmpty()) {
    m_error = tr("No file was named to plot to.");
    return eInvalidInput;
  }
  // The request is copied, so later changes to the caller's object do not affect the output.
  m_info = info;
  m_documentName = documentName;
  m_copies = copies;
  m_toFile = plotToFile;
  m_fileName = fileName;
  return Step(Job, Document, QString());
}

OdResult CFxPlPlotEngine::FinishDocument(void*)
{
  return Step(SheetDone, DocumentDone, tr("The plot document was finished before its sheet."));
}

OdResult CFxPlPlotEngine::StartSheet(CFxPlPlotPageInfo&, CFxPlPlotInfo& info, bool, void*)
{
  // Compared only at the right stage; at any other, Step reports the wrong order instead. Apart
  // from its layout the sheet's request is not used: Output plots with the document's settings.
  if (m_stage == Document && info.layout() != m_info.layout()) {
    m_error = tr("The sheet names another layout than its document.");
    return eInvalidInput;
  }
  return Step(Document, Sheet, tr("A plot sheet was started outside a document."));
}

OdResult CFxPlPlotEngine::StartGraphics(void*)
{
  return Step(Sheet, Graphics, tr("Plot graphics were started outside a sheet."));
}

OdResult CFxPlPlotEngine::FinishGraphics(void*)
{
  return Step(Graphics, GraphicsDone, tr("Plot graphics were finished before they were started."));
}

OdResult CFxPlPlotEngine::FinishSheet(void*)
{
  // The stage moves on before the output is made, so after a failed plot the document and job can
  // still be finished. Those calls clear the error, so read LastError first.
  const OdResult order = Step(GraphicsDone, SheetDone, tr("The plot sheet was finished before its graphics."));
  return order != eOk ? order : Output();
}

OdResult CFxPlPlotEngine::Output()
{
  // Opened again because the layout may have been erased since the document was started.
  OdDbLayoutPtr layout = openLayout(m_info.layout());
  OdDbDatabase* db = layout.isNull() ? nullptr : m_info.layout().database();
  if (!db) {
    m_error = tr("The layout to plot is gone.");
    return eInvalidInput;
  }
  CFxPlotterPreview plotter(db, m_info.settings());
  plotter.SetSpace(layout->getBlockTableRecordId());
  QString error;
  if (m_preview) {
    CFxPreviewDialog* dialog = CFxPlPreviewEngine::GetPreviewDialog();
    if (!dialog) {
      m_error = tr("There is no window to show the preview in.");
      return eNotApplicable;
    }
    // Closed or accepted, the preview has been shown; it plots nothing.
    dialog->ShowPreview(&plotter);
    return eOk;
  }
  // A named file goes before the device: with plotToFile set, the sheet becomes a PDF even if the
  // settings name a printer.
  bool done = false;
  if (m_toFile) {
    // A file holds one copy of the sheet; copies are for printers.
    done = plotter.PrintToPdf(m_fileName.toQString(), &error);
  } else if (const CFxPlPlotConfig* config = GetPlotConfigManager()->FindConfig(CFxString(m_info.settings().device));
             config && config->pdfWriter) {
    // The PDF writer as a device writes beside the drawing, named after it.
    done = plotter.PrintToPdf(CFxPlotterPreview::DefaultPdfPath(m_documentName.toQString()), &error);
  } else {
    // Also taken when FindConfig no longer knows the device, such as a printer removed since
    // validation.
    done = plotter.PrintToPrinter(&error, m_copies);
  }
  if (!done) {
    // A failure without a reason of its own gets a general one, so LastError is not empty.
    m_error = error.isEmpty() ? tr("The sheet could not be plotted.") : error;
    return eFileAccessErr;
  }
  return eOk;
}

// Works at any stage, even in the middle of a job. The engine deletes itself, so the caller's
// pointer must not be used afterwards.
void CFxPlPlotEngine::Destroy()
{
  g_engineInUse = false;
  delete this;
}

OdResult CFxPlPlotFactory::create(CFxPlPlotEngine*& engine, bool preview)
{
  // Cleared before the test, so a refused caller holds null rather than an old pointer.
  engine = nullptr;
  if (g_engineInUse)
    return eNotApplicable;
  g_engineInUse = true;
  engine = new CFxPlPlotEngine(preview);
  return eOk;
}

// Only the preview choice reaches the engine; the other arguments are ignored.
OdResult CFxPlPlotFactory::createPreviewEngine(CFxPlPlotEngine*& engine, int, bool, const CFxString&)
{
  return create(engine, true);
}

OdResult CFxPlPlotFactory::createPublishEngine(CFxPlPlotEngine*& engine)
{
  return create(engine, false);
}

bool CFxPlPlotFactory::IsEngineInUse()
{
  return g_engineInUse;
}
