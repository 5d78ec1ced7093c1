/*
 * Reaches a document's LISP engine through its kernel, and takes a reference edit as active while
 * the edit history has a non-empty name.
 */
#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxHistoryStack.h"
#include "CFxLISPKernel.h"
#include "CFxRefEditHistory.h"
#include "CFxString.h"

CFxLISPEngine* CFxDocument::GetLISPEngine()
{
  CFxLISPKernel* kernel = GetLISPKernel();
  return kernel ? kernel->GetEngine() : nullptr;
}

bool CFxDocument::IsRefEditActive()
{
  CFxRefEditHistory* edits = CFxRefEditHistory::Of(GetFxDatabase());
  return edits && !edits->GetName().isEmpty();
}
