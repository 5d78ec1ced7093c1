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
  // Popup areas of menu macros ("$P0=alias", "$P0=*"); only area 0 exists. Assigning looks the
  // menu up by alias in the groups, in their order (a group name before the last "." is
  // ignored); when no group has it the area is left without a menu. Other areas are ignored.
  virtual void AssignPopupArea(int /*area*/, const CFxString& /*alias*/) {}
  // Shows the menu of the area at the pointer; false when the area has none (or no window).
  virtual bool ShowPopupArea(int /*area*/) { return false; }
};
