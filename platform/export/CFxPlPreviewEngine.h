#pragma once
// CFxPlPreviewEngine: the library's preview engine, which shows previews through the dialog
// the program hands it (null: none).
class CFxPreviewDialog;

class CFxPlPreviewEngine
{
public:
  static void SetPreviewDialog(CFxPreviewDialog* dialog);
  static CFxPreviewDialog* GetPreviewDialog();
};
