#pragma once
// -PRINT: prints the current layout from the command line and scripts, to a PDF file or to a
// printer the system lists: output device, file name, paper size (Qt's names, such as A4),
// orientation, plot area, scale (Fit or 1:n) and whether to preview first, each offered as
// the layout's page setup has it. The page setup is left unchanged. A print that fails leaves
// an older PDF of that name as it was.
#include "DrawingCommand.h"

#include "CFxPlotterPreview.h"
#include "CFxPrinterModule.h"
#include "OdDbObjectId.h"

#include <functional>

class PrintCommand : public DrawingCommand
{
public:
  PrintCommand() : DrawingCommand(QStringLiteral("-PRINT"), 0, false) {}

  // A paper size by Qt's name ("A4", "Letter"), ignoring case; invalid when there is none.
  static QPageSize PaperByName(const QString& name);
  // "Fit" (0) or "1:n" / "a:b" (millimetres of paper per drawing unit); negative when it is
  // neither.
  static double ParseScale(const QString& text);
  // Prints (after the preview, when one is asked for and shown); false with the reason.
  static bool Print(const CFxPlotterPreview& plotter, const QString& pdfPath, bool preview, QString* error,
                    bool* cancelled);
  // The page setup of the drawing's current layout; null when the layout has none.
  static OdDbObjectId CurrentPageSetup(OdDbDatabase* db);
  // The current layout's page setup as settings, with what the view shows for the Display area.
  static CFxPlotterPreview::Settings CurrentSettings(OdEdCommandContext* context);
  // Asks for the page setup on the command line, each answer defaulting to what the settings
  // hold: device, the PDF file name (when a path is given), paper, orientation, plot area (and
  // its window), scale. False when the user ended it or the answers leave nothing to print.
  // printing: the answers are for a print (a refusal says nothing was printed), not for the
  // layout's page setup (a refusal says it is unchanged).
  static bool AskPageSetup(OdEdCommandContext* context, CFxPlotterPreview::Settings& settings, QString* pdfPath,
                           bool printing = true);

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};

// PREVIEW: the print preview of the current layout as its page setup says (to the drawing's PDF
// when the device is PDF); Print in the preview prints, Close prints nothing.
class PreviewCommand : public DrawingCommand
{
public:
  PreviewCommand() : DrawingCommand(QStringLiteral("PREVIEW"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};

// PRINT: the system's print dialog (a printer the system lists, or a PDF file), set up with the
// current layout's page setup, with a Preview button; the page setup's plot area and scale go
// onto the paper chosen there. Print in the preview prints; Close in it goes back to the dialog
// as it was left, until the dialog prints or is cancelled.
class PrintDialogCommand : public DrawingCommand
{
public:
  // The dialog shown: the system's, through the printer module (tests give their own).
  using DialogFunc = std::function<int(const CFxPrinterModule::DialogRequest&, CFxPrinterModule::DialogAnswer&)>;
  explicit PrintDialogCommand(DialogFunc dialog = CFxPrinterModule::AskAndPrint)
      : DrawingCommand(QStringLiteral("PRINT"), 0, false), m_dialog(std::move(dialog))
  {
  }

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }

private:
  DialogFunc m_dialog;
};

// -PAGELAYOUT: the current layout's page setup from the command line and scripts: the prompts of
// -PRINT without file name and preview, then whether the plot is centred. One undo step.
class PageLayoutLineCommand : public DrawingCommand
{
public:
  PageLayoutLineCommand() : DrawingCommand(QStringLiteral("-PAGELAYOUT"), 0, true) {}

protected:
  void run(OdEdCommandContext* context) override;
};

// PAGELAYOUT: the page-setup dialog of the current layout. One undo step when it is accepted.
class PageLayoutCommand : public DrawingCommand
{
public:
  PageLayoutCommand() : DrawingCommand(QStringLiteral("PAGELAYOUT"), 0, true) {}

protected:
  void run(OdEdCommandContext* context) override;
};
