// The module of the system's printers (Qt Print Support), loaded at the first printer looked up.
#include "CFxPlotterPreview.h"
#include "CFxPrinterModule.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

// Exported under its plain C name, so that it can be looked up by that name at run time. Letter
// case is ignored, and a name that no installed printer has gives false.
extern "C" __attribute__((visibility("default"))) bool vexil_print_known_printer(const QString& name)
{
  for (const QString& printer : QPrinterInfo::availablePrinterNames())
    if (printer.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

extern "C" __attribute__((visibility("default"))) int vexil_print_to_printer(const CFxPlotterPreview* page, const QString& device,
                                                                            int copies, QString* error)
{
  QPrinter printer(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
  // Puts the painter's origin at the corner of the area within the margins, not at the paper's
  // edge.
  printer.setFullPage(false);
  // A count of 0 or less prints one copy.
  printer.setCopyCount(std::max(1, copies));
  if (!printer.isValid())
    return CFxPrinterModule::PrinterUnusable;
  if (!page->PaintOn(printer, error))
    return CFxPrinterModule::PaintFailed;
  // Asked after painting, because a job can fail or be aborted although every paint call went
  // through.
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    return CFxPrinterModule::PageRefused;
  return CFxPrinterModule::Printed;
}

extern "C" __attribute__((visibility("default"))) QStringList vexil_print_printer_names()
{
  return QPrinterInfo::availablePrinterNames();
}

extern "C" __attribute__((visibility("default"))) int vexil_print_dialog(const CFxPrinterModule::DialogRequest& request,
                                                                        CFxPrinterModule::DialogAnswer& answer)
{
  const bool pdf = request.settings.device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
  QPrinter printer(QPrinter::HighResolution);
  if (pdf)
    printer.setOutputFileName(request.pdfFile);
  else
    printer.setPrinterName(request.settings.device);
  // The temporary preview has no page to show; it serves to turn the settings into a page layout.
  printer.setPageLayout(CFxPlotterPreview(nullptr, request.settings).PageLayout());
  QPrintDialog dialog(&printer, request.parent);
  dialog.setWindowTitle(request.title);
  // Preview shows the page as the dialog has it set up now, and prints from there.
  bool previewed = false;
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  // A dialog without a button box simply gets no preview button.
  if (buttons && !request.previewLabel.isEmpty()) {
    QPushButton* preview = buttons->addButton(request.previewLabel, QDialogButtonBox::ActionRole);
    QObject::connect(preview, &QPushButton::clicked, &dialog, [&] {
      // Accepting ends exec as the print button does, so the settings are read back the same way;
      // the flag tells the two apart afterwards.
      dialog.accept();
      previewed = true;
    });
  }
  if (dialog.exec() != QDialog::Accepted)
    return CFxPrinterModule::Cancelled;
  // Reached on acceptance alone, so a cancelled dialog leaves the answer untouched. Copied whole
  // first, then overwritten with what the dialog may have changed.
  answer.settings = request.settings;
  answer.settings.paper = printer.pageLayout().pageSize();
  answer.settings.orientation = printer.pageLayout().orientation();
  // An output file name means printing to a file, whatever printer was asked for.
  answer.settings.device = printer.outputFileName().isEmpty() ? printer.printerName() : QStringLiteral("PDF");
  answer.pdfFile = printer.outputFileName();
  answer.previewed = previewed;
  // Nothing is painted here for a preview or a file; the caller gets the settings and the file
  // name.
  if (previewed || !answer.pdfFile.isEmpty())
    return CFxPrinterModule::Accepted;
  // A request without a paint function counts as a failed print.
  return request.paintOnPrinter && request.paintOnPrinter(printer, answer.settings) ? CFxPrinterModule::PrintedOnPrinter
                                                                                   : CFxPrinterModule::PrinterFailed;
}

// The names the export library resolves, checked against the types it calls them by.
static_assert(std::is_same_v<decltype(&vexil_print_known_printer), CFxPrinterModule::KnownPrinterFunc>);
// A function found by name carries no type with it, so a changed parameter would otherwise show up
// first as a bad call.
static_assert(std::is_same_v<decltype(&vexil_print_to_printer), CFxPrinterModule::PrintFunc>);
static_assert(std::is_same_v<decltype(&vexil_print_printer_names), CFxPrinterModule::PrinterNamesFunc>);
static_assert(std::is_same_v<decltype(&vexil_print_dialog), CFxPrinterModule::DialogFunc>);
