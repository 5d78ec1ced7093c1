#pragma once
// CFxUserIOContext: the frame of one prompt: its init flags and the selection state of a
// selection prompt. Every prompt opens its own frame, so a prompt asked while another waits
// leaves the outer one's state alone.
#include "CFxOsnapPointNodes.h"
#include "OdGePoint3d.h"

class CFxSelectionSet;

struct CFxUserIOContext
{
  int initFlags = 0;
  bool selecting = false;
  bool singlePick = false;
  bool areaMode = false;
  // A selection asked with mode flags and a filter (not the plain selection of entities); a
  // selection that has gone on to ask for the points of a fence or polygon.
  bool optionSelecting = false;
  bool polygonSelecting = false;
  // The frame of a nested-entity pick (an entity inside block references).
  bool nestedSelection = false;
  CFxSelectionSet* selectionSet = nullptr;
  // The context's state flag: what the context keeps of the view it works in; cleared when the
  // drawing switches to another layout.
  bool stateFlag = false;
  // The points object-snap tracking follows while this prompt waits (those of the prompts
  // around it wait with them).
  CFxOsnapPointNodes osnapNodes;
  // The input point of the prompt as it stood when a prompt was asked inside it: where the
  // inner prompt starts from.
  OdGePoint3d inputPoint;
};
