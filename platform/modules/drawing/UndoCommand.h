#pragma once
// U and UNDO: take back the newest undo steps of the drawing, one (U) or as many as asked
// (UNDO). Neither is an undo step itself. UNDO's options beside a number:
//   Auto     UNDOCTL bit 4 on or off;
//   Control  All (undo on, every step kept), None (undo off, the steps dropped), One (only the
//            newest step kept), Combine (zooms and pans of the mouse join one step, bit 0x10);
//   BEgin    opens a group: the commands run until End are one step (groups nest, bit 8 of
//            UNDOCTL shows one is open);
//   End      closes the innermost group;
//   Mark     a step of its own that Back stops at;
//   Back     undoes back to the newest mark, or (after asking) everything when none is set;
//   All      undoes every step.
// U, a number, Mark, Back and All close the groups still open first.
#include "DrawingCommand.h"

class CFxDatabase;

class UndoCommand : public DrawingCommand
{
public:
  // askCount false: U, one step; true: UNDO, which asks how many.
  explicit UndoCommand(bool askCount)
    : DrawingCommand(askCount ? QStringLiteral("UNDO") : QStringLiteral("U"), 0, false), m_askCount(askCount) {}

  // Undoes up to count steps of the drawing; the number undone. More than one step is undone
  // as a block: the steps print no label each.
  static int undoSteps(OdEdCommandContext* context, int count);

protected:
  void run(OdEdCommandContext* context) override;

private:
  static void beginGroup(OdEdCommandContext* context, OdDbDatabase* db);
  static void endGroup(OdDbDatabase* db);
  static void closeGroups(OdDbDatabase* db);
  static void back(OdEdCommandContext* context, OdDbDatabase* db, bool toMark);
  // The drawing as the program's, whose UNDOCTL Auto and Control set; fails for another.
  static CFxDatabase* settable(OdDbDatabase* db);
  static void control(OdEdCommandContext* context, CFxDatabase* db);
  static void autoMode(OdEdCommandContext* context, CFxDatabase* db);

  bool m_askCount;
};
