#pragma once
// CFxGripUpdateReactorImpl: the editor reactor that keeps the pickfirst set and its grips in step
// with the commands that end. After a grip-editing command (its global name holds "GRIP") at
// top level the grips are recomputed for the moved geometry; after a command that took the
// pickfirst set as its selection the set is emptied, by the same top-level rule as the editor
// reactor's (CFxPickfirstRule); the set's remove mode is switched off. Attached to the editor
// from late in the start-up to the shutdown.
#include "CFxEditorReactor.h"

class CFxGripUpdateReactorImpl : public CFxEditorReactor
{
public:
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
};
