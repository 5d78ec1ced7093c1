/*
 * Reports an empty redo list and stops; otherwise redoes one step, then refreshes the window to
 * show it.
 */
#include "RedoCommand.h"

#include <QCoreApplication>

#include "CommandDocument.h"
#include "OdDbDatabase.h"

void RedoCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  if (!db->hasRedo()) {
    message(context, QCoreApplication::translate("RedoCommand", "Nothing to redo."));
    return;
  }
  db->redo();
  CommandDocument::refreshWindow(context);
}
