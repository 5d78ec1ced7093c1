#pragma once
// DrawingCommands: every command of the drawing-commands module, made afresh, and their
// registration on a command stack as the module's group.
#include <vector>

#include "OdEdCommand.h"

class OdEdCommandStack;

class DrawingCommands
{
public:
  static std::vector<OdEdCommandPtr> create();
  // Adds every command to the stack (their group is the module's).
  static void addTo(OdEdCommandStack* stack);
  // Removes the module's group from the stack when it is there.
  static void removeFrom(OdEdCommandStack* stack);
};
