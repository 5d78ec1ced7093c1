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
};
