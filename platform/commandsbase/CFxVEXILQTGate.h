#pragma once
// CFxVEXILQTGate: what the commands-base library asks of the program that runs it. The program
// registers its gate at start-up and takes it away at shutdown; without a gate every request is
// refused.
#include <vector>
#include "OdDbEntity.h"

class CFxTracker;
class OdEdCommandContext;

class CFxVEXILQTGate
{
public:
  virtual ~CFxVEXILQTGate() = default;
  // Edits the note in place through the input of the command context's document: the statuses
  // of CFxUserIO::EditNote (-5001 when the context's input cannot edit notes).
  virtual int EditNote(OdEdCommandContext* context, OdDbEntityPtr& entity, int mode, int option,
                       std::vector<CFxTracker*>* extraTrackers, bool flag) = 0;

  // The registered gate (null: none).
  static void SetGate(CFxVEXILQTGate* gate);
  static CFxVEXILQTGate* Gate();
  // A note edited through the registered gate; -5001 without one.
  static int RequestEditNote(OdEdCommandContext* context, OdDbEntityPtr& entity, int mode, int option,
                             std::vector<CFxTracker*>* extraTrackers, bool flag);
};
