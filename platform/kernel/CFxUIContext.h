#pragma once
// CFxUIContext: what runs a command definition for the items that fire it (menu entries,
// tool-bar buttons, accelerators, mouse buttons). The customisation implements it.
class CFxUIItemDefinition;

class CFxUIContext
{
public:
  virtual ~CFxUIContext() = default;
  // False when the definition declined to run (none, obsolete, or it needs a drawing while
  // none is open).
  virtual bool RunDefinition(const CFxUIItemDefinition* definition) = 0;
};
