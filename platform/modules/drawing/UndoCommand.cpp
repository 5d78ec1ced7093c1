#include "UndoCommand.h"

#include <QCoreApplication>

#include <optional>

#include "CFxDbExtension.h"
#include "CommandDocument.h"
#include "OdDbDatabase.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("UndoCommand", text);
}

// Marks the drawing as undoing a block of steps while it lives: the steps undone then print
// no label each (their labels are still kept for redo).
class UndoingBlockMark
{
public:
  explicit UndoingBlockMark(const OdDbDatabase* db) : m_db(db) { CFxDbExtension::setUndoingBlock(m_db, true); }
  ~UndoingBlockMark() { CFxDbExtension::setUndoingBlock(m_db, false); }
  UndoingBlockMark(const UndoingBlockMark&) = delete;
  UndoingBlockMark& operator=(const UndoingBlockMark&) = delete;

private:
  const OdDbDatabase* m_db;
};
} // namespace

int UndoCommand::undoSteps(OdEdCommandContext* context, int count)
{
  OdDbDatabase* db = database(context);
  std::optional<UndoingBlockMark> block;
  if (count > 1)
    block.emplace(db);
  int done = 0;
  for (; done < count; ++done) {
    if (!db->hasUndo()) {
      message(context, tr("Everything has been undone."));
      break;
    }
    db->undo();
  }
  // A sheet made, deleted, renamed or switched to comes back or goes with its step: the
  // window's tabs and the space it shows follow.
  if (done > 0)
    CommandDocument::refreshWindow(context);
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
