#pragma once
// PAN: moves the view by a displacement: a base point and a second point, or one displacement
// answered by an empty second point. A view command like ZOOM.
#include "DrawingCommand.h"

class PanCommand : public DrawingCommand
{
public:
  PanCommand() : DrawingCommand(QStringLiteral("PAN"), kTransparent | kViewCommand, false) {}

protected:
  void run(OdEdCommandContext* context) override;
};
