#pragma once
// The printers of the system (Qt Print Support) are reached through the module
// "vexil_print.so" beside the export library, loaded the first time a printer is looked up or
// printed on: Qt Print Support is not mapped in a start that never prints on paper. Its two
// functions, by these names:
#include "CFxPlotterPreview.h"

#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QString;
class QWidget;

// bool (const QString& name): whether the system lists a printer of that name (any case).
#define VX_PRINT_KNOWN_PRINTER "vexil_print_known_printer"
// int (const CFxPlotterPreview* page, const QString& printer, int copies, QString* error):
// prints the page; one of the results below.
#define VX_PRINT_TO_PRINTER "vexil_print_to_printer"
// QStringList (): the printers the system lists.
#define VX_PRINT_PRINTER_NAMES "vexil_print_printer_names"
// int (const CFxPrinterModule::DialogRequest&, CFxPrinterModule::DialogAnswer&): the system's
// print dialog; one of the dialog results below.
#define VX_PRINT_DIALOG "vexil_print_dialog"

namespace CFxPrinterModule {
enum Result { Printed = 0, PrinterUnusable = 1, PaintFailed = 2, PageRefused = 3 };
using KnownPrinterFunc = bool (*)(const QString& name);
using PrintFunc = int (*)(const CFxPlotterPreview* page, const QString& printer, int copies, QString* error);
using PrinterNamesFunc = QStringList (*)();

// The system's print dialog over a page set up as settings.
struct DialogRequest
{
  CFxPlotterPreview::Settings settings;
  QString pdfFile;           // the file offered when the settings print to PDF
  QString title;             // the dialog's title
  QString previewLabel;      // a button that accepts for a preview; none when empty
  QWidget* parent = nullptr;
  // Paints the page set up as the settings onto the chosen printer.
  std::function<bool(QPagedPaintDevice& printer, const CFxPlotterPreview::Settings& settings)> paintOnPrinter;
};
struct DialogAnswer
{
  CFxPlotterPreview::Settings settings;   // paper, orientation and device as the dialog left them
  QString pdfFile;                       // the PDF file chosen; empty for a printer
  bool previewed = false;                // accepted for a preview
};
enum DialogResult { Cancelled = 0, Accepted = 1, PrintedOnPrinter = 2, PrinterFailed = 3, Unavailable = 4 };
using DialogFunc = int (*)(const DialogRequest& request, DialogAnswer& answer);

// The printers the system lists; none without the module.
QStringList PrinterNames();
// Shows the dialog: Accepted (for PDF or a preview: the caller prints), PrintedOnPrinter or
// PrinterFailed (the page went to the printer chosen, through paintOnPrinter), Cancelled, or
// Unavailable without the module (Reason() says why).
int AskAndPrint(const DialogRequest& request, DialogAnswer& answer);
// Why the module could not be loaded; empty while it could or was not tried.
QString Reason();
} // namespace CFxPrinterModule
