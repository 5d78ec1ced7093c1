#include "CFxUndoRedoControl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"

CFxUndoRedoControl::CFxUndoRedoControl(QObject* parent, bool redo)
    : QAction(parent), CFxUIControl(nullptr, false), m_redo(redo)
{
  SetDisabledOnCommand(true);
  // An action is brought up to date when a command ends or another drawing shows, never by a
  // variable's change.
  HearSysVars(QStringList());
  Update();
}

bool CFxUndoRedoControl::CanRun(bool redo)
{
  CFxDocument* document = ActiveDocument();
  CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
  if (!database || document->IsCommandActive())
    return false;
  return redo ? database->hasRedo() : database->hasUndo();
}

void CFxUndoRedoControl::Update()
{
  setEnabled(CanRun(m_redo));
  SetValid(true);
}

void CFxUndoRedoControl::UpdateInternal()
{
  // An action is never painted: it is brought up to date at once.
  Update();
}
