#pragma once
// SNAPGRIP: grip editing by stretching. It takes the hot grip's point, asks for the point to
// move it to (with a rubber line from the grip) and moves that grip of every entity that has
// it: a line's end moves that end, a line's midpoint moves the whole line, a circle's centre
// moves the circle and a quadrant sets the radius to the new point's distance from the centre.
// The entities are those whose grips the document shows; a drawing without a document (a
// script run alone) offers every entity of the current space. Entities on locked layers keep
// their place. One undo step; Esc leaves the drawing unchanged.
#include "DrawingCommand.h"

class SnapGripCommand : public DrawingCommand
{
public:
  // It works on the pickfirst set, which therefore stays selected when it starts.
  SnapGripCommand() : DrawingCommand(QStringLiteral("SNAPGRIP"), kUsePickset | kNoHistory) {}

protected:
  void run(OdEdCommandContext* context) override;
};
