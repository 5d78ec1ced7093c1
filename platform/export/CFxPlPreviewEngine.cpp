/*
 * Keeps one process-wide dialog pointer; setting another replaces it without deleting the old one.
 */
#include "CFxPlPreviewEngine.h"

namespace {
CFxPreviewDialog* g_previewDialog = nullptr;
}

void CFxPlPreviewEngine::SetPreviewDialog(CFxPreviewDialog* dialog)
{
  g_previewDialog = dialog;
}

CFxPreviewDialog* CFxPlPreviewEngine::GetPreviewDialog()
{
  return g_previewDialog;
}
