#pragma once
// CFxUI: the customisation manager (menus, tool bars, accelerators, window layout). The
// customisation subsystem implements it; the service object hands it out (GetUI).
#include "CFxString.h"

#include <vector>

class CFxUI
{
public:
  virtual ~CFxUI() = default;
  // True when no main-window geometry has been saved.
  virtual bool IsWindowGeometryEmpty() const = 0;
  // The files of the loaded customisation groups, in the order of the groups.
  virtual std::vector<CFxString> GetGroupFilePaths() const { return {}; }
};
