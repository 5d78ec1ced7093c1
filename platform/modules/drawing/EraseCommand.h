#pragma once
// ERASE: erases the entities chosen at "Select objects:" (the selection prompt takes the
// keywords Last, All and Previous and picks until an empty answer). Entities on locked layers
// stay and are counted.
#include "DrawingCommand.h"

class EraseCommand : public DrawingCommand
{
public:
  EraseCommand() : DrawingCommand(QStringLiteral("ERASE"), kUsePickset) {}

protected:
  void run(OdEdCommandContext* context) override;
};
