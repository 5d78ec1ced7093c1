#include "CFxVEXILQTGateImpl.h"

#include "CFxUserIO.h"
#include "OdEdCommandContext.h"

int CFxVEXILQTGateImpl::EditNote(OdEdCommandContext* context, OdDbEntityPtr& entity, int mode, int option,
                                 std::vector<CFxTracker*>* extraTrackers, bool flag)
{
  // Only the program's own input can edit notes (a script's queued input cannot).
  CFxUserIO* input = context ? dynamic_cast<CFxUserIO*>(context->userIO()) : nullptr;
  return input ? input->EditNoteInPlace(entity, mode, option, extraTrackers, flag) : -5001;
}
