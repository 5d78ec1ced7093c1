#pragma once
// _REPEAT: runs the next command again and again until one of its prompts is cancelled. The
// command parser keeps the repeating (it sees this command's global name after it ran); the
// command itself has nothing to do.
#include "DrawingCommand.h"

class RepeatCommand : public DrawingCommand
{
public:
  RepeatCommand() : DrawingCommand(QStringLiteral("REPEAT"), 0, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext*) override {}
};
