#pragma once
// CFxPreviewDialogImp: the program's plot preview for the export library's preview engine: the
// main window's print preview of the plotter handed over. 1 when the user chose Print, 2
// otherwise (also without a plotter or a window to show it on).
#include "CFxPreviewDialog.h"

class CFxPreviewDialogImp : public CFxPreviewDialog
{
public:
  int ShowPreview(void* previewData) override;
};
