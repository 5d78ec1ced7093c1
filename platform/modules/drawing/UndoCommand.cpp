#include "UndoCommand.h"

#include <QCoreApplication>

#include "OdDbDatabase.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("UndoCommand", text);
}
} // namespace

int UndoCommand::undoSteps(OdEdCommandContext* context, int count)
{
  OdDbDatabase* db = database(context);
  int done = 0;
  for (; done < count; ++done) {
    if (!db->hasUndo()) {
      message(context, tr("Everything has been undone."));
      break;
    }
    db->undo();
  }
  return done;
}

void UndoCommand::run(OdEdCommandContext* context)
{
  database(context);
  int count = 1;
  if (m_askCount)
    count = userIO(context)->getInt(OdString(tr("Enter the number of operations to undo <1>:")),
                                     OdEdUserIO::kInpNonNeg, 1);
  if (count < 0) {
    fail(tr("The number of operations cannot be negative."));
  }
  undoSteps(context, count);
}
