/*
 * Takes a layout's page setup through prompts or a dialog, then either plots it to a PDF or
 * printer or stores it back in the layout. CurrentSettings reads the setup into a Settings value,
 * and AskPageSetup or a dialog changes that copy. The printing commands build a CFxPlotterPreview
 * from the copy and plot it, mostly through Print, without writing to the layout. The two page
 * layout commands open the setup for writing only after the last answer and hand the copy to
 * ToPageSetup, so a cancelled prompt or dialog leaves the layout as it was.
 */
#include "PrintCommand.h"
#include "CFxPrinterModule.h"

#include "ActiveView.h"

#include "CFxPlPreviewEngine.h"
#include "CFxPreviewDialog.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "PageLayoutDialog.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("PrintCommand", text); }

// An answer of spaces alone counts as empty and takes the default, so the result is empty only
// when the default is.
QString ask(OdEdUserIO* io, const QString& prompt, const QString& def)
{
  const QString answer = io->getString(OdString(prompt), OdEdUserIO::kInpDefault, OdString(def)).qstr().trimmed();
  return answer.isEmpty() ? def : answer;
}

// The keyword of the list that the answer begins (at least one letter), or -1.
int keywordOf(const QString& answer, const QStringList& keywords)
{
  // Every keyword begins with the empty string, so without this test an empty answer would choose
  // keyword 0.
  if (answer.isEmpty())
    return -1;
  // The first match wins, so the order of the list settles a short answer: among the plot areas
  // "L" gives Limits, and Layout needs at least "La".
  for (int i = 0; i < keywords.size(); ++i)
    if (keywords[i].startsWith(answer, Qt::CaseInsensitive))
      return i;
  return -1;
}

// Asks until the answer is one of the keywords; the empty answer takes the default.
int askKeyword(OdEdUserIO* io, const QString& prompt, const QStringList& keywords, int def)
{
  for (;;) {
    // An empty answer comes back as the default's full word and goes through the same lookup, so
    // def must be a valid index of the list.
    const int k = keywordOf(ask(io, prompt, keywords[def]), keywords);
    if (k >= 0)
      return k;
    io->putString(OdString(tr("Answer one of %1.").arg(keywords.join(QLatin1Char('/')))));
  }
}

const QStringList& areaNames()
{
  // AskPageSetup casts an index of this list to CFxPlotterPreview::Area and back, so the order
  // here must follow that enum.
  static const QStringList names{ QStringLiteral("Display"), QStringLiteral("Extents"), QStringLiteral("Limits"),
                                  QStringLiteral("Layout"), QStringLiteral("Window") };
  return names;
}

// "Fit", or "1:n" for a scale below one and "n:1" above.
QString scaleText(double scale)
{
  // Written as a negation so that NaN reads as Fit too, like zero and negative scales.
  if (!(scale > 0))
    return QStringLiteral("Fit");
  if (scale >= 1)
    return QStringLiteral("%1:1").arg(scale, 0, 'g', 10);
  // A scale of 0.02 becomes "1:50", while 2 became "2:1" above. AskPageSetup offers the text as a
  // default and parses it again, so ParseScale must be able to read both forms.
  return QStringLiteral("1:%1").arg(1.0 / scale, 0, 'g', 10);
}

bool isPdf(const QString& device) { return device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0; }
} // namespace

QPageSize PrintCommand::PaperByName(const QString& name)
{
  const QString wanted = name.trimmed();
  if (wanted.isEmpty())
    return QPageSize();
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const auto pageId = QPageSize::PageSizeId(id);
    const QString full = QPageSize::name(pageId);
    // A size is found by its full name, the first word of that name or Qt's key, so "letter" finds
    // a size named "Letter / ANSI A". When several sizes share a first word, the lowest id wins.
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
  // A bare number such as "50" has no colon and is refused, as is text with two colons.
  if (parts.size() != 2)
    return -1.0;
  bool okPaper = false, okUnits = false;
  const double paper = parts[0].trimmed().toDouble(&okPaper);
  const double units = parts[1].trimmed().toDouble(&okUnits);
  // The negated comparisons also refuse NaN, and the last test refuses a quotient that overflows,
  // such as "1e300:1e-300". "1:50" passes and gives 0.02.
  if (!okPaper || !okUnits || !(paper > 0) || !(units > 0) || !std::isfinite(paper / units))
    return -1.0;
  return paper / units;
}

bool PrintCommand::Print(const CFxPlotterPreview& plotter, const QString& pdfPath, bool preview, QString* error,
                         bool* cancelled)
{
  *cancelled = false;
  // Without a preview dialog the plot goes ahead unpreviewed; a caller that must not print unseen
  // checks for the dialog first, as PreviewCommand does.
  if (preview)
    if (CFxPreviewDialog* dialog = CFxPlPreviewEngine::GetPreviewDialog()) {
      // 1 print, 2 close: closing prints nothing.
      if (dialog->ShowPreview(const_cast<CFxPlotterPreview*>(&plotter)) != 1) {
        *cancelled = true;
        // The error text stays untouched here, so callers tell a closed preview from a failed
        // print by the cancelled flag.
        return false;
      }
    }
  const bool pdf = plotter.GetExportSettingsCopy().device.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
  // The path counts only for the PDF device; a printer ignores it.
  return pdf ? plotter.PrintToPdf(pdfPath, error) : plotter.PrintToPrinter(error);
}

OdDbObjectId PrintCommand::CurrentPageSetup(OdDbDatabase* db)
{
  if (!db)
    return OdDbObjectId();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  return space.isNull() ? OdDbObjectId() : space->getLayoutId();
}

CFxPlotterPreview::Settings PrintCommand::CurrentSettings(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(CurrentPageSetup(db).openObject());
  CFxPlotterPreview::Settings settings = CFxPlotterPreview::FromPageSetup(setup.get());
  // The device must exist: a printer this system does not list falls back to PDF.
  if (!isPdf(settings.device) && !CFxPlotterPreview::IsKnownPrinter(settings.device))
    settings.device = QStringLiteral("PDF");
  if (settings.area == CFxPlotterPreview::Display) {
    const ActiveView::View view = ActiveView::current(context);
    // QRectF takes the corner with the smallest coordinates, so half the size comes off the
    // centre: centre (10, 5) with width 8 and height 4 gives corner (6, 3).
    settings.display = QRectF(view.center.x - view.width / 2, view.center.y - view.height / 2, view.width, view.height);
  }
  return settings;
}

// Answers are written into settings as they come, so after a false return the settings may be
// partly changed and the caller must drop them.
bool PrintCommand::AskPageSetup(OdEdCommandContext* context, CFxPlotterPreview::Settings& settings, QString* pdfPath,
                                bool printing)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  const QString given = isPdf(settings.device) ? QStringLiteral("PDF") : settings.device;
  const QString device = ask(io, tr("Output device (PDF or a printer's name) <%1>:").arg(given), given);
  const bool pdf = isPdf(device);
  // An unknown printer ends the prompts instead of asking again, unlike a wrong paper size or
  // scale below.
  if (!pdf && !CFxPlotterPreview::IsKnownPrinter(device)) {
    message(context, printing
                         ? tr("The printer \"%1\" is not known to the system; nothing was printed.").arg(device)
                         : tr("The printer \"%1\" is not known to the system; the page setup is unchanged.").arg(device));
    return false;
  }
  settings.device = pdf ? QStringLiteral("PDF") : device;

  // The page layout command passes no path, which leaves out the file name prompt.
  if (pdf && pdfPath) {
    const QString suggested = CFxPlotterPreview::DefaultPdfPath(db->getFilename().qstr());
    // A relative answer is placed in the suggested file's folder, not in the program's working
    // directory.
    const QDir folder = QFileInfo(suggested).absoluteDir();
    QString path = ask(io, tr("PDF file name <%1>:").arg(suggested), suggested);
    // The size test keeps a lone quote character, which both starts and ends the text, from being
    // cut as a pair.
    if (path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')) && path.size() > 1)
      path = path.mid(1, path.size() - 2);
    if (QFileInfo(path).isRelative())
      path = folder.filePath(path);
    // "plan" becomes "plan.pdf"; an extension that was typed is kept.
    if (QFileInfo(path).suffix().isEmpty())
      path += QStringLiteral(".pdf");
    *pdfPath = path;
  }

  const QString paperKey = settings.paper.isValid() ? settings.paper.key() : QStringLiteral("A4");
  for (;;) {
    const QString answer = ask(io, tr("Paper size <%1>:").arg(paperKey), paperKey);
    // Accepting the default keeps the stored size itself, since the key of a custom size would not
    // be found by PaperByName. When the stored paper is invalid, the offered A4 goes through the
    // lookup.
    const QPageSize paper = answer == paperKey && settings.paper.isValid() ? settings.paper : PaperByName(answer);
    if (paper.isValid()) {
      settings.paper = paper;
      break;
    }
    io->putString(OdString(tr("\"%1\" is no paper size known here (A4, A3, Letter...).").arg(answer)));
  }

  const QStringList orientations{ QStringLiteral("Portrait"), QStringLiteral("Landscape") };
  const int orientation = settings.orientation == QPageLayout::Portrait ? 0 : 1;
  settings.orientation = askKeyword(io, tr("Orientation [Portrait/Landscape] <%1>:").arg(orientations[orientation]),
                                    orientations, orientation) == 0
                             ? QPageLayout::Portrait
                             : QPageLayout::Landscape;

  // The value indexes the five area names, so one outside 0 to 4 is brought into range first.
  const int area = std::clamp(int(settings.area), 0, 4);
  settings.area = CFxPlotterPreview::Area(askKeyword(
      io, tr("Plot area [Display/Extents/Limits/Layout/Window] <%1>:").arg(areaNames()[area]), areaNames(), area));
  if (settings.area == CFxPlotterPreview::Display) {
    const ActiveView::View view = ActiveView::current(context);
    // Taken again here because CurrentSettings fills the rectangle only when the page setup
    // already had the Display area.
    settings.display = QRectF(view.center.x - view.width / 2, view.center.y - view.height / 2, view.width, view.height);
  } else if (settings.area == CFxPlotterPreview::Window) {
    try {
      const OdGePoint3d a = io->getPoint(OdString(tr("Specify first corner: ")), OdEdUserIO::kInpThrowEmpty);
      const OdGePoint3d b = io->getPoint(OdString(tr("Specify opposite corner: ")), OdEdUserIO::kInpThrowEmpty);
      // The corners may come in any order: (10, 8) and (2, 3) give a rectangle at (2, 3), 8 wide
      // and 5 high. After this, only corners that share an x or a y fail the test below.
      settings.window = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
    } catch (const OdEdEmptyInput&) {
      return false;
    }
    if (settings.window.width() <= 0 || settings.window.height() <= 0) {
      message(context, printing ? tr("The window has no area; nothing was printed.")
                                : tr("The window has no area; the page setup is unchanged."));
      return false;
    }
  }

  const QString scaleDefault = scaleText(settings.scale);
  for (;;) {
    const QString answer = ask(io, tr("Scale (Fit or 1:n) <%1>:").arg(scaleDefault), scaleDefault);
    const double scale = ParseScale(answer);
    // Fit parses to 0 and is accepted; only the negative result asks again.
    if (scale >= 0) {
      settings.scale = scale;
      break;
    }
    io->putString(OdString(tr("\"%1\" is no scale: answer Fit or 1:n.").arg(answer)));
  }
  return true;
}

void PreviewCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const CFxPlotterPreview plotter(db, PrintCommand::CurrentSettings(context));
  // Checked before Print, which would otherwise plot at once without showing anything.
  if (!CFxPlPreviewEngine::GetPreviewDialog()) {
    message(context, tr("There is no print preview here."));
    return;
  }
  const QString path = CFxPlotterPreview::DefaultPdfPath(db->getFilename().qstr());
  QString error;
  bool cancelled = false;
  // A preview closed without printing ends the command with no message.
  if (PrintCommand::Print(plotter, path, true, &error, &cancelled))
    message(context, isPdf(plotter.GetExportSettingsCopy().device)
                         ? tr("Printed to %1.").arg(path)
                         : tr("Sent to the printer \"%1\".").arg(plotter.GetExportSettingsCopy().device));
  else if (!cancelled)
    message(context, tr("Nothing was printed: %1").arg(error));
}

void PrintDialogCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  // Widgets need a QApplication; under a plain QCoreApplication the cast gives null and the
  // command points to the prompt version.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    message(context, tr("The print dialog needs a window; use -PRINT."));
    return;
  }
  CFxPlotterPreview::Settings settings = PrintCommand::CurrentSettings(context);
  // The system's print dialog is the printer module's (Qt Print Support is loaded with it).
  CFxPrinterModule::DialogRequest request;
  request.settings = settings;
  request.pdfFile = CFxPlotterPreview::DefaultPdfPath(db->getFilename().qstr());
  request.title = tr("Print");
  // Preview shows the page as the dialog has it set up now, and prints from there.
  if (CFxPlPreviewEngine::GetPreviewDialog())
    request.previewLabel = tr("Pre&view");
  request.parent = QApplication::activeWindow();
  QString error;
  // The callback holds a reference to error, so error must outlive the request; both are locals
  // declared outside the loop.
  request.paintOnPrinter = [db, &error](QPagedPaintDevice& printer, const CFxPlotterPreview::Settings& chosen) {
    return CFxPlotterPreview(db, chosen).PaintOn(printer, &error);
  };
  // Only a preview closed without printing goes round again; every other outcome returns.
  for (;;) {
    CFxPrinterModule::DialogAnswer answer;
    const int result = m_dialog(request, answer);
    if (result == CFxPrinterModule::Unavailable) {
      message(context, tr("Nothing was printed: %1").arg(CFxPrinterModule::Reason()));
      return;
    }
    if (result == CFxPrinterModule::Cancelled) {
      message(context, tr("Nothing was printed."));
      return;
    }
    // This result means the printer has had its page, so no plot follows here.
    bool ok = result == CFxPrinterModule::PrintedOnPrinter;
    if (result == CFxPrinterModule::Accepted) {
      const CFxPlotterPreview plotter(db, answer.settings);
      if (answer.previewed) {
        bool cancelled = false;
        // Print chooses PDF or printer by the device in the answer, whereas an accepted answer
        // without preview goes straight to a PDF below.
        ok = PrintCommand::Print(plotter, answer.pdfFile, true, &error, &cancelled);
        if (cancelled) {
          // Closed without printing: back to the dialog, set up as the drafter left it.
          request.settings = answer.settings;
          // An empty file name keeps the earlier suggestion for the next round.
          if (!answer.pdfFile.isEmpty())
            request.pdfFile = answer.pdfFile;
          continue;
        }
      } else {
        ok = plotter.PrintToPdf(answer.pdfFile, &error);
      }
    }
    message(context, ok ? tr("Printed.") : tr("Nothing was printed: %1").arg(error));
    return;
  }
}

void PrintCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  CFxPlotterPreview::Settings settings = CurrentSettings(context);
  QString pdfPath;
  // A refusal has already been reported by AskPageSetup, and an empty answer to a window corner
  // ends the command silently.
  if (!AskPageSetup(context, settings, &pdfPath))
    return;
  const QStringList yesNo{ QStringLiteral("Yes"), QStringLiteral("No") };
  const bool preview = askKeyword(io, tr("Preview? [Yes/No] <No>:"), yesNo, 1) == 0;

  const CFxPlotterPreview plotter(db, settings);
  QString error;
  bool cancelled = false;
  if (Print(plotter, pdfPath, preview, &error, &cancelled))
    message(context, isPdf(settings.device) ? tr("Printed to %1.").arg(QDir::toNativeSeparators(pdfPath))
                                            : tr("Sent to the printer \"%1\".").arg(settings.device));
  else if (cancelled)
    message(context, tr("Nothing was printed."));
  else
    message(context, tr("Nothing was printed: %1").arg(error));
}

void PageLayoutLineCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const OdDbObjectId id = PrintCommand::CurrentPageSetup(db);
  // Tested before the prompts, so nobody answers them for a layout that has nowhere to keep the
  // result.
  if (id.isNull())
    fail(tr("The current layout has no page setup."));
  CFxPlotterPreview::Settings settings = PrintCommand::CurrentSettings(context);
  if (!PrintCommand::AskPageSetup(context, settings, nullptr, false))
    return;
  const QStringList yesNo{ QStringLiteral("Yes"), QStringLiteral("No") };
  // The index of "Yes" is 0, so comparing with 0 turns the answer into the flag, and the present
  // setting chooses the default.
  settings.centred = askKeyword(dbUserIO(context), tr("Centre the plot on the paper? [Yes/No] <%1>:")
                                                       .arg(settings.centred ? yesNo[0] : yesNo[1]),
                                yesNo, settings.centred ? 0 : 1) == 0;
  // Opened for writing only now, so that the layout's setup is not held open during the prompts.
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(id.openObject(OdDb::kForWrite));
  if (setup.isNull())
    fail(tr("The current layout's page setup cannot be changed."));
  CFxPlotterPreview::ToPageSetup(settings, setup.get());
  message(context, tr("The page setup of the current layout is changed."));
}

void PageLayoutCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const OdDbObjectId id = PrintCommand::CurrentPageSetup(db);
  if (id.isNull())
    fail(tr("The current layout has no page setup."));
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    message(context, tr("The page setup dialog needs a window; use -PAGELAYOUT."));
    return;
  }
  // The dialog works on its own copy of the settings, and only an accepted one is read back.
  PageLayoutDialog dialog(PrintCommand::CurrentSettings(context), QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted)
    return;
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(id.openObject(OdDb::kForWrite));
  if (setup.isNull())
    fail(tr("The current layout's page setup cannot be changed."));
  CFxPlotterPreview::ToPageSetup(dialog.GetSettings(), setup.get());
}

