#pragma once
// _SETACTIVEDOCUMENT: makes another open document the active one, named by its number
// ("_SETACTIVEDOCUMENT _NU 2", as the document windows send it when the user switches).
#include "DrawingCommand.h"

class SetActiveDocumentCommand : public DrawingCommand
{
public:
  SetActiveDocumentCommand() : DrawingCommand(QStringLiteral("SETACTIVEDOCUMENT"), kNoDocumentNeeded | kNoHistory, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
