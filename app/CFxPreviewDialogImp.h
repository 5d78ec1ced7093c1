#pragma once
// CFxPreviewDialogImp: the program's plot preview for the export library's preview engine.
// The preview dialog of the main window is not built yet, so a preview is never accepted.
#include "CFxPreviewDialog.h"

class CFxPreviewDialogImp : public CFxPreviewDialog
{
public:
  int ShowPreview(void*) override { return 2; }
};
