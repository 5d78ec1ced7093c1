/*
 * Shows the plot preview dialog over the main window, if there is one, and reduces its result to 1
 * or 2.
 */
#include "CFxPreviewDialogImp.h"

#include "CFxDlgPlotPreview.h"
#include "CFxMainFrame.h"
#include "CFxPlotterPreview.h"
#include "CFxSystemServices.h"

#include <QApplication>

int CFxPreviewDialogImp::ShowPreview(void* previewData)
{
  auto* plotter = static_cast<CFxPlotterPreview*>(previewData);
  // A dialog needs a QApplication; under a plain QCoreApplication the cast gives null and the
  // answer is 2.
  if (!plotter || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return 2;
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  CFxDlgPlotPreview dialog(*plotter, frame ? frame->GetMainWindow() : nullptr);
  return dialog.exec() == 1 ? 1 : 2;
}
