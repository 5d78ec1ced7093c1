#pragma once
// REDO: brings back the step that the newest undo took back.
#include "DrawingCommand.h"

class RedoCommand : public DrawingCommand
{
public:
  RedoCommand() : DrawingCommand(QStringLiteral("REDO"), 0, false) {}

protected:
  void run(OdEdCommandContext* context) override;
};
