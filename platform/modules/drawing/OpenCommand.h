#pragma once
// OPEN: opens a drawing file in a new document, which becomes the active one; the input that
// follows (the rest of a script) goes on in it.
#include "DrawingCommand.h"

class OpenCommand : public DrawingCommand
{
public:
  OpenCommand() : DrawingCommand(QStringLiteral("OPEN"), kNoDocumentNeeded, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
