#pragma once
// CFxTokenSelection: the selection prompt of the token reader (CFxTokenUserIO, the prompts of a
// drawing run without interactive input) through the input engine's own selection loop
// (CFxSelectionModes): points pick or start an implied window; Window, Crossing, BOX, Fence,
// WPolygon, CPolygon, Last, ALL, Previous, EGroup, Add, Remove, Undo and the rest by their
// local or global names; entity names add their entity; Enter ends. The entities are those of
// the drawing's current space that are not on frozen layers; picks and implied windows add to
// the set. An answer that fits none of these is refused with the token reader's error, which
// ends the command.
#include "CFxTokenUserIO.h"

class CFxTokenSelection
{
public:
  // Makes every token reader select this way (the program does at start-up).
  static void Install();
  static OdDbSelectionSetPtr Select(CFxTokenUserIO& io, const OdString& prompt, const OdString& keywords);
};
