#pragma once
// CLOSE: closes the document the command runs in, after offering to save a changed drawing (a
// cancel keeps it open). The closing itself waits until the command has ended, so that nothing
// of the command runs in a document that is gone; the document manager then makes the last
// document of its list the active one.
#include "DrawingCommand.h"

class CloseCommand : public DrawingCommand
{
public:
  CloseCommand() : DrawingCommand(QStringLiteral("CLOSE"), 0, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
