#pragma once
// QUIT and EXIT: end the program. Every changed drawing is offered for saving first, the
// command's own first; a cancel (or a save that failed) keeps the program running.
#include "DrawingCommand.h"

class QuitCommand : public DrawingCommand
{
public:
  explicit QuitCommand(bool exit)
    : DrawingCommand(exit ? QStringLiteral("EXIT") : QStringLiteral("QUIT"), kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
