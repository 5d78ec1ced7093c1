/*
 * Forwards a record to one replaceable function pointer; setting null unregisters the replay.
 */
#include "CFxAppVariableReplay.h"

namespace
{
CFxAppVariableReplayFunc g_replay = nullptr;
}

void SetFxAppVariableReplay(CFxAppVariableReplayFunc replay)
{
  g_replay = replay;
}

bool FxReplayAppVariable(int undoId, OdDbDwgFiler* filer)
{
  return g_replay ? g_replay(undoId, filer) : false;
}
