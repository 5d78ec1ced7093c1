#pragma once
// LINE: a chain of line segments from point to point, until an empty answer. "Undo" takes the
// last segment back, "Close" joins the last point to the first once two segments exist.
#include "DrawingCommand.h"

class LineCommand : public DrawingCommand
{
public:
  LineCommand() : DrawingCommand(QStringLiteral("LINE"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};
