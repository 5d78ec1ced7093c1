#pragma once
// _HELP: opens the program's help (an empty Enter with no command run yet sends it).
#include "DrawingCommand.h"

class HelpCommand : public DrawingCommand
{
public:
  HelpCommand() : DrawingCommand(QStringLiteral("HELP"), kTransparent | kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
