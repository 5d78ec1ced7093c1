#pragma once
// OOPS: brings back the objects that the drawing's last erasing command (ERASE) erased, as kept
// by the drawing's recently-erased list. It is an undo step of its own; when it ends the list
// is emptied, so a second OOPS brings nothing back. Objects no longer erased (undo took the
// erase back) stay as they are.
#include "DrawingCommand.h"

class OopsCommand : public DrawingCommand
{
public:
  OopsCommand() : DrawingCommand(QStringLiteral("OOPS"), 0) {}

protected:
  void run(OdEdCommandContext* context) override;
};
