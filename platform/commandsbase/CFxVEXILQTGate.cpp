/*
 * Keeps one gate pointer for the whole process and forwards note editing to it.
 */
#include "CFxVEXILQTGate.h"

namespace {
// Returns the pointer by reference, so that SetGate can assign through it; the gate is not owned
// here.
CFxVEXILQTGate*& Registered()
{
  static CFxVEXILQTGate* gate = nullptr;
  return gate;
}
}  // namespace

void CFxVEXILQTGate::SetGate(CFxVEXILQTGate* gate)
{
  Registered() = gate;
}

CFxVEXILQTGate* CFxVEXILQTGate::Gate()
{
  return Registered();
}

int CFxVEXILQTGate::RequestEditNote(OdEdCommandContext* context, OdDbEntityPtr& entity, int mode, int option,
                                    std::vector<CFxTracker*>* extraTrackers, bool flag)
{
  CFxVEXILQTGate* gate = Registered();
  return gate ? gate->EditNote(context, entity, mode, option, extraTrackers, flag) : -5001;
}
