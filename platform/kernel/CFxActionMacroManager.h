#pragma once
// CFxActionMacroManager: the recorded action macros of the program. The action-recorder
// subsystem implements it; the service object hands it out.
class CFxActionMacroManager
{
public:
  virtual ~CFxActionMacroManager() = default;
  // The number of macros known.
  virtual int GetMacroCount() const = 0;
};
