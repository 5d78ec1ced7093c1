#pragma once
// PSELECT: asks for entities ("Select objects:") and makes them the pickfirst set, whose
// properties the palette then shows. An empty answer leaves the set as it was.
#include "DrawingCommand.h"

class PSelectCommand : public DrawingCommand
{
public:
  PSelectCommand() : DrawingCommand(QStringLiteral("PSELECT"), kUsePickset, false) {}

protected:
  bool marksChanges() const override { return false; }
  void run(OdEdCommandContext* context) override;
};
