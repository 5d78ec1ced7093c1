#pragma once
// COMMANDLINE: shows the command window's dock again after the user closed it (the key Ctrl+9 of
// the default customisation runs it, as the question on closing the window says). It runs inside
// another command's prompt and without a drawing, and changes nothing in the drawing.
#include "DrawingCommand.h"

class CommandLineCommand : public DrawingCommand
{
public:
  CommandLineCommand() : DrawingCommand(QStringLiteral("COMMANDLINE"), kTransparent | kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
