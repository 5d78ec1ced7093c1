#pragma once
// CFxActionMacroManagerImpl: the action macros of the program. Macro files are not read yet:
// Initialize and Uninitialize only mark the manager as started and stopped.
#include "CFxActionMacroManager.h"

class CFxActionMacroManagerImpl : public CFxActionMacroManager
{
public:
  int GetMacroCount() const override { return 0; }
  void Initialize() { m_initialized = true; }
  void Uninitialize() { m_initialized = false; }
  bool IsInitialized() const { return m_initialized; }

private:
  bool m_initialized = false;
};
