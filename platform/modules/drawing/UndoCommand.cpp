#include "UndoCommand.h"

#include <QCoreApplication>

#include <optional>

#include "CFxDatabase.h"
#include "CFxDbExtension.h"
#include "CommandDocument.h"
#include "OdDbDatabase.h"
#include "OdEdException.h"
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

// Opens an undo step under the label (the program's drawing records the label with it).
void beginStep(OdDbDatabase* db, const char* label)
{
  if (CFxDatabase* fxdb = dynamic_cast<CFxDatabase*>(db))
    fxdb->BeginUndoGroup(CFxString(label));
  else
    db->startUndoRecord();
}

// UNDOCTL as stored: bit 8 is worked out from the open groups on every read.
short storedUndoctl(CFxDatabase* db)
{
  return short(db->getUNDOCTL() & ~8);
}

bool askYes(OdEdUserIO* io, const QString& prompt)
{
  return io->getKeyword(OdString(prompt), OdString(u"Yes No"), 0) == 0;
}
} // namespace

int UndoCommand::undoSteps(OdEdCommandContext* context, int count)
{
  OdDbDatabase* db = database(context);
  closeGroups(db);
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
  OdDbDatabase* db = database(context);
  int count = 1;
  if (m_askCount) {
    OdEdUserIO* io = userIO(context);
    try {
      count = io->getInt(OdString(tr("Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back/ALl] <1>:")),
                         OdEdUserIO::kInpNonNeg, 1, OdString(u"Auto Control BEgin End Mark Back ALl"));
    } catch (const OdEdKeyword& keyword) {
      switch (keyword.keywordIndex()) {
      case 0: autoMode(context, settable(db)); return;
      case 1: control(context, settable(db)); return;
      case 2: beginGroup(context, db); return;
      case 3: endGroup(db); return;
      case 4:
        // A step of its own, which Back takes back last.
        closeGroups(db);
        beginStep(db, "MARK");
        CFxDbExtension::writeUndoMark(db, true);
        return;
      case 5: back(context, db, true); return;
      default: back(context, db, false); return;
      }
    }
  }
  if (count < 0) {
    fail(tr("The number of operations cannot be negative."));
  }
  undoSteps(context, count);
}

CFxDatabase* UndoCommand::settable(OdDbDatabase* db)
{
  CFxDatabase* fxdb = dynamic_cast<CFxDatabase*>(db);
  if (!fxdb)
    fail(tr("This drawing has no UNDOCTL to set."), eNotApplicable);
  return fxdb;
}

void UndoCommand::beginGroup(OdEdCommandContext* context, OdDbDatabase* db)
{
  CFxDbExtension::UndoGroups& groups = CFxDbExtension::undoGroups(db);
  if (groups.depth == 0) {
    if (db->isUndoRecordingDisabled())
      message(context, tr("Undo is switched off (UNDO Control None): the group keeps nothing."));
    // One step for the group; inside a command that already holds its step together (a LISP
    // command, a macro being played) the group joins that step.
    beginStep(db, "GROUP");
    groups.heldBlock = !db->isUndoRecordingBlocked();
    if (groups.heldBlock)
      db->blockUndoRecording(true);
  }
  ++groups.depth;
}

void UndoCommand::endGroup(OdDbDatabase* db)
{
  CFxDbExtension::UndoGroups& groups = CFxDbExtension::undoGroups(db);
  if (groups.depth == 0)
    return;
  if (--groups.depth == 0 && groups.heldBlock) {
    groups.heldBlock = false;
    db->blockUndoRecording(false);
  }
}

void UndoCommand::closeGroups(OdDbDatabase* db)
{
  CFxDbExtension::UndoGroups& groups = CFxDbExtension::undoGroups(db);
  if (groups.depth > 0) {
    groups.depth = 1;
    endGroup(db);
  }
}

void UndoCommand::back(OdEdCommandContext* context, OdDbDatabase* db, bool toMark)
{
  closeGroups(db);
  CFxDbExtension::UndoGroups& groups = CFxDbExtension::undoGroups(db);
  if (toMark && groups.marksKept == 0
      && !askYes(userIO(context), tr("No mark is set: this will undo everything. OK? [Yes/No] <Yes>:")))
    return;
  const int marksBefore = groups.marksUndone;
  int done = 0;
  {
    const UndoingBlockMark block(db);
    while (db->hasUndo() && !(toMark && groups.marksUndone != marksBefore)) {
      db->undo();
      ++done;
    }
  }
  if (toMark && groups.marksUndone != marksBefore)
    message(context, tr("Undone back to the mark."));
  else
    message(context, tr("Everything has been undone."));
  if (done > 0)
    CommandDocument::refreshWindow(context);
}

void UndoCommand::autoMode(OdEdCommandContext* context, CFxDatabase* db)
{
  const short undoctl = storedUndoctl(db);
  const int on = userIO(context)->getKeyword(
    OdString(tr("Enter UNDO Auto mode [ON/OFF] <%1>:").arg((undoctl & 4) ? QStringLiteral("ON") : QStringLiteral("OFF"))),
    OdString(u"ON OFF"), (undoctl & 4) ? 0 : 1);
  db->setUNDOCTL(on == 0 ? short(undoctl | 4) : short(undoctl & ~4));
}

void UndoCommand::control(OdEdCommandContext* context, CFxDatabase* db)
{
  OdEdUserIO* io = userIO(context);
  const short undoctl = storedUndoctl(db);
  const int option = io->getKeyword(OdString(tr("Enter an UNDO control option [All/None/One/Combine] <All>:")),
                                    OdString(u"All None One Combine"), 0);
  switch (option) {
  case 0:
    db->setUNDOCTL(short((undoctl | 1) & ~2));
    break;
  case 1:
    // Off: the steps kept so far go, and nothing is kept until undo is switched on again.
    closeGroups(db);
    db->setUNDOCTL(short(undoctl & ~(1 | 2)));
    db->clearUndo();
    break;
  case 2:
    closeGroups(db);
    db->setUNDOCTL(short(undoctl | 1 | 2));
    break;
  default: {
    const bool combine = askYes(io, tr("Combine zoom and pan operations? [Yes/No] <Yes>:"));
    db->setUNDOCTL(combine ? short(undoctl | 0x10) : short(undoctl & ~0x10));
    break;
  }
  }
}
