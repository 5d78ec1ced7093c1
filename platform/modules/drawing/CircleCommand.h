#pragma once
// CIRCLE: a circle from its centre and its radius (or, with "Diameter", its diameter). The
// radius drawn becomes CIRCLERAD.
#include "DrawingCommand.h"

class CircleCommand : public DrawingCommand
{
public:
  CircleCommand() : DrawingCommand(QStringLiteral("CIRCLE"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};
