#pragma once
// CFxPreviewDialog: what the program supplies to show a plot preview. ShowPreview answers 1
// when the user accepted the preview (plot), 2 otherwise.
class CFxPreviewDialog
{
public:
  virtual ~CFxPreviewDialog() = default;
  virtual int ShowPreview(void* previewData) = 0;
};
