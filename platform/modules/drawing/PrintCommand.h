#pragma once
// -PRINT: prints the current layout from the command line and scripts, to a PDF file or to a
// printer the system lists: output device, file name, paper size (Qt's names, such as A4),
// orientation, plot area, scale (Fit or 1:n) and whether to preview first. The layout's page
// setup is left unchanged. A print that fails leaves an older PDF of that name as it was.
#include "DrawingCommand.h"

#include "CFxPlotterPreview.h"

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
  // The PDF beside the drawing (in the current folder for a drawing never saved).
  static QString DefaultPdfPath(OdDbDatabase* db);
  static bool Print(const CFxPlotterPreview& plotter, const QString& pdfPath, bool preview, QString* error,
                    bool* cancelled);

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};

// PREVIEW: the print preview of the current layout (its extents fitted to A4 landscape, to the
// drawing's PDF); Print in the preview writes the PDF, Close prints nothing.
class PreviewCommand : public DrawingCommand
{
public:
  PreviewCommand() : DrawingCommand(QStringLiteral("PREVIEW"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};

// PRINT: the system's print dialog (a printer the system lists, or a PDF file); the current
// layout's extents are fitted to the paper chosen there.
class PrintDialogCommand : public DrawingCommand
{
public:
  PrintDialogCommand() : DrawingCommand(QStringLiteral("PRINT"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
  bool marksChanges() const override { return false; }
};
