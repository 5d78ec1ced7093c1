#pragma once
// CFxVEXILQTGateImpl: the program's gate for the commands-base library: a note is edited by the
// input engine of the requesting command's document.
#include "CFxVEXILQTGate.h"

class CFxVEXILQTGateImpl : public CFxVEXILQTGate
{
public:
  int EditNote(OdEdCommandContext* context, OdDbEntityPtr& entity, int mode, int option,
               std::vector<CFxTracker*>* extraTrackers, bool flag) override;
};
