#pragma once
// CFxUI: the customisation manager (menus, tool bars, accelerators, window layout). The
// customisation subsystem implements it; the service object hands it out (GetUI).
class CFxUI
{
public:
  virtual ~CFxUI() = default;
  // True when no main-window geometry has been saved.
  virtual bool IsWindowGeometryEmpty() const = 0;
};
