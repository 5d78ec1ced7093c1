#pragma once
// U and UNDO: take back the newest undo steps of the drawing, one (U) or as many as asked
// (UNDO). Neither is an undo step itself.
#include "DrawingCommand.h"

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
  bool m_askCount;
};
