#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxHistoryStack.h"
#include "CFxLISPKernel.h"
#include "CFxString.h"

CFxLISPEngine* CFxDocument::GetLISPEngine()
{
  CFxLISPKernel* kernel = GetLISPKernel();
  return kernel ? kernel->GetEngine() : nullptr;
}

bool CFxDocument::IsRefEditActive()
{
  CFxDatabase* drawing = GetFxDatabase();
  CFxDatabaseHistory* history = drawing ? drawing->GetHistory() : nullptr;
  CFxHistoryStack* edits = history ? history->GetHistoryStack(CFxString(QStringLiteral("REFEDIT"))) : nullptr;
  return edits && !edits->IsEmpty();
}
