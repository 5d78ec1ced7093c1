#pragma once
// CFxUserIOContext: the frame of one prompt: its init flags and the selection state of a
// selection prompt. Every prompt opens its own frame, so a prompt asked while another waits
// leaves the outer one's state alone.
class CFxSelectionSet;

struct CFxUserIOContext
{
  int initFlags = 0;
  bool selecting = false;
  bool singlePick = false;
  bool areaMode = false;
  CFxSelectionSet* selectionSet = nullptr;
  // The context's state flag: what the context keeps of the view it works in; cleared when the
  // drawing switches to another layout.
  bool stateFlag = false;
};
