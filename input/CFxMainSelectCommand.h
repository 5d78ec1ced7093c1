#pragma once
// CFxMainSelectCommand: "_MAINSELECT", the selection of a left press in a document's view while
// no command runs. The main tracker sends it with the press's point; it selects into the
// pickfirst set (CFxMainTracker::MainSelect), asking for the opposite corner of an implied
// window when the press lies beside every entity. As a command it is echoed and recorded by
// the action recorder; it carries the no-undo-marker flag, so it brackets no undo step of its
// own (U after a selection click takes back the last change of the drawing). It uses the
// pickfirst set: starting it never empties the set.
#include "CFxCommand.h"

class CFxMainSelectCommand : public CFxCommand
{
public:
  const OdString groupName() const override;
  const OdString globalName() const override;
  const OdString localName() const override;
  OdInt32 flags() const override;
  // 5100 done, -5002 cancelled, -5001 without a document with a view, or without its point.
  int Run(OdEdCommandContext* context) override;
};

// Creates the command and adds it to the command stack; a second call changes nothing.
void RegisterMainSelectCommand();
// Removes it from the command stack and deletes it; nothing happens when it is not registered.
void UnregisterMainSelectCommand();
