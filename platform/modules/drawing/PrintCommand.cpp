#include "PrintCommand.h"

#include "ActiveView.h"

#include "CFxPlPreviewEngine.h"
#include "CFxPreviewDialog.h"
#include "OdDbDatabase.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("PrintCommand", text); }

QString ask(OdEdUserIO* io, const QString& prompt, const QString& def)
{
  const QString answer = io->getString(OdString(prompt), OdEdUserIO::kInpDefault, OdString(def)).qstr().trimmed();
  return answer.isEmpty() ? def : answer;
}

// The keyword of the list that the answer begins (at least one letter), or -1.
int keywordOf(const QString& answer, const QStringList& keywords)
{
  if (answer.isEmpty())
    return -1;
  for (int i = 0; i < keywords.size(); ++i)
    if (keywords[i].startsWith(answer, Qt::CaseInsensitive))
      return i;
  return -1;
}

// Asks until the answer is one of the keywords; the empty answer takes the default.
int askKeyword(OdEdCommandContext* context, OdEdUserIO* io, const QString& prompt, const QStringList& keywords, int def)
{
  for (;;) {
    const int k = keywordOf(ask(io, prompt, keywords[def]), keywords);
    if (k >= 0)
      return k;
    io->putString(OdString(tr("Answer one of %1.").arg(keywords.join(QLatin1Char('/')))));
    Q_UNUSED(context);
  }
}
} // namespace

QPageSize PrintCommand::PaperByName(const QString& name)
{
  const QString wanted = name.trimmed();
  if (wanted.isEmpty())
    return QPageSize();
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const auto pageId = QPageSize::PageSizeId(id);
    const QString full = QPageSize::name(pageId);
    if (full.compare(wanted, Qt::CaseInsensitive) == 0 || full.section(QLatin1Char(' '), 0, 0).compare(wanted, Qt::CaseInsensitive) == 0 ||
        QPageSize::key(pageId).compare(wanted, Qt::CaseInsensitive) == 0)
      return QPageSize(pageId);
  }
  return QPageSize();
}

double PrintCommand::ParseScale(const QString& text)
{
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Fit"), Qt::CaseInsensitive) == 0)
    return 0.0;
  const QStringList parts = t.split(QLatin1Char(':'));
  if (parts.size() != 2)
    return -1.0;
  bool okPaper = false, okUnits = false;
  const double paper = parts[0].trimmed().toDouble(&okPaper);
  const double units = parts[1].trimmed().toDouble(&okUnits);
  if (!okPaper || !okUnits || !(paper > 0) || !(units > 0) || !std::isfinite(paper / units))
    return -1.0;
  return paper / units;
}

bool PrintCommand::Print(const CFxPlotterPreview& plotter, const QString& pdfPath, bool preview, QString* error,
                         bool* cancelled)
{
  *cancelled = false;
  if (preview)
    if (CFxPreviewDialog* dialog = CFxPlPreviewEngine::GetPreviewDialog()) {
      // 1 print, 2 close: closing prints nothing.
      if (dialog->ShowPreview(const_cast<CFxPlotterPreview*>(&plotter)) != 1) {
        *cancelled = true;
        return false;
      }
    }
  const bool pdf = plotter.GetExportSettingsCopy().device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
  return pdf ? plotter.PrintToPdf(pdfPath, error) : plotter.PrintToPrinter(error);
}

QString PrintCommand::DefaultPdfPath(OdDbDatabase* db)
{
  const QFileInfo drawing(db->getFilename().qstr());
  const QString base = drawing.completeBaseName().isEmpty() ? QStringLiteral("Drawing") : drawing.completeBaseName();
  const QDir folder = drawing.fileName().isEmpty() ? QDir::current() : drawing.absoluteDir();
  return QDir::toNativeSeparators(folder.filePath(base + QStringLiteral(".pdf")));
}

void PreviewCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const CFxPlotterPreview plotter(db, CFxPlotterPreview::Settings());
  if (!CFxPlPreviewEngine::GetPreviewDialog()) {
    message(context, tr("There is no print preview here."));
    return;
  }
  const QString path = PrintCommand::DefaultPdfPath(db);
  QString error;
  bool cancelled = false;
  if (PrintCommand::Print(plotter, path, true, &error, &cancelled))
    message(context, tr("Printed to %1.").arg(path));
  else if (!cancelled)
    message(context, tr("Nothing was printed: %1").arg(error));
}

void PrintDialogCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    message(context, tr("The print dialog needs a window; use -PRINT."));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(PrintCommand::DefaultPdfPath(db));
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowTitle(tr("Print"));
  if (dialog.exec() != QDialog::Accepted) {
    message(context, tr("Nothing was printed."));
    return;
  }
  CFxPlotterPreview::Settings settings;
  settings.paper = printer.pageLayout().pageSize();
  settings.orientation = printer.pageLayout().orientation();
  settings.device = printer.outputFileName().isEmpty() ? printer.printerName() : QStringLiteral("PDF");
  const CFxPlotterPreview plotter(db, settings);
  QString error;
  bool ok = false;
  if (!printer.outputFileName().isEmpty())
    ok = plotter.PrintToPdf(printer.outputFileName(), &error);
  else
    ok = plotter.PaintOn(printer, &error);
  message(context, ok ? tr("Printed.") : tr("Nothing was printed: %1").arg(error));
}

void PrintCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  CFxPlotterPreview::Settings settings;

  const QString device = ask(io, tr("Output device (PDF or a printer's name) <PDF>:"), QStringLiteral("PDF"));
  const bool pdf = device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
  if (!pdf && !CFxPlotterPreview::IsKnownPrinter(device)) {
    message(context, tr("The printer \"%1\" is not known to the system; nothing was printed.").arg(device));
    return;
  }
  settings.device = pdf ? QStringLiteral("PDF") : device;

  QString pdfPath;
  if (pdf) {
    const QString suggested = DefaultPdfPath(db);
    const QDir folder = QFileInfo(suggested).absoluteDir();
    pdfPath = ask(io, tr("PDF file name <%1>:").arg(suggested), suggested);
    if (pdfPath.startsWith(QLatin1Char('"')) && pdfPath.endsWith(QLatin1Char('"')) && pdfPath.size() > 1)
      pdfPath = pdfPath.mid(1, pdfPath.size() - 2);
    if (QFileInfo(pdfPath).isRelative())
      pdfPath = folder.filePath(pdfPath);
    if (QFileInfo(pdfPath).suffix().isEmpty())
      pdfPath += QStringLiteral(".pdf");
  }

  for (;;) {
    const QString answer = ask(io, tr("Paper size <%1>:").arg(QStringLiteral("A4")), QStringLiteral("A4"));
    const QPageSize paper = PaperByName(answer);
    if (paper.isValid()) {
      settings.paper = paper;
      break;
    }
    io->putString(OdString(tr("\"%1\" is no paper size known here (A4, A3, Letter...).").arg(answer)));
  }

  const QStringList orientations{ QStringLiteral("Portrait"), QStringLiteral("Landscape") };
  settings.orientation = askKeyword(context, io, tr("Orientation [Portrait/Landscape] <%1>:").arg(orientations[1]),
                                    orientations, 1) == 0
                             ? QPageLayout::Portrait
                             : QPageLayout::Landscape;

  const QStringList areas{ QStringLiteral("Display"), QStringLiteral("Extents"), QStringLiteral("Limits"),
                           QStringLiteral("Layout"), QStringLiteral("Window") };
  settings.area = CFxPlotterPreview::Area(
      askKeyword(context, io, tr("Plot area [Display/Extents/Limits/Layout/Window] <%1>:").arg(areas[1]), areas, 1));
  if (settings.area == CFxPlotterPreview::Display) {
    const ActiveView::View view = ActiveView::current(context);
    settings.display = QRectF(view.center.x - view.width / 2, view.center.y - view.height / 2, view.width, view.height);
  } else if (settings.area == CFxPlotterPreview::Window) {
    try {
      const OdGePoint3d a = io->getPoint(OdString(tr("Specify first corner:")), OdEdUserIO::kInpThrowEmpty);
      const OdGePoint3d b = io->getPoint(OdString(tr("Specify opposite corner:")), OdEdUserIO::kInpThrowEmpty);
      settings.window = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
    } catch (const OdEdEmptyInput&) {
      return;
    }
    if (settings.window.width() <= 0 || settings.window.height() <= 0) {
      message(context, tr("The window has no area; nothing was printed."));
      return;
    }
  }

  for (;;) {
    const QString answer = ask(io, tr("Scale (Fit or 1:n) <Fit>:"), QStringLiteral("Fit"));
    const double scale = ParseScale(answer);
    if (scale >= 0) {
      settings.scale = scale;
      break;
    }
    io->putString(OdString(tr("\"%1\" is no scale: answer Fit or 1:n.").arg(answer)));
  }

  const QStringList yesNo{ QStringLiteral("Yes"), QStringLiteral("No") };
  const bool preview = askKeyword(context, io, tr("Preview? [Yes/No] <No>:"), yesNo, 1) == 0;

  const CFxPlotterPreview plotter(db, settings);
  QString error;
  bool cancelled = false;
  if (Print(plotter, pdfPath, preview, &error, &cancelled))
    message(context, pdf ? tr("Printed to %1.").arg(QDir::toNativeSeparators(pdfPath))
                         : tr("Sent to the printer \"%1\".").arg(settings.device));
  else if (cancelled)
    message(context, tr("Nothing was printed."));
  else
    message(context, tr("Nothing was printed: %1").arg(error));
}
