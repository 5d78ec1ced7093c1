#pragma once
// CKVTMouseReactor: the one mouse hook of the add-ons, called with a button (1, 2 or 4) and two
// points when the user presses a button the hook asked for. The mouse-hook command owns it.
#include "OdGePoint3d.h"

#include <kvt.h>

typedef kvt_mouse_hook KVTMouseHook;

class CKVTMouseReactor
{
public:
  // Sets the hook (null removes it) and the buttons it hears, clamped to 0-7.
  void Set(KVTMouseHook callback, int buttonMask);
  KVTMouseHook GetCallback() const { return m_callback; }
  int GetButtonMask() const { return m_buttonMask; }
  // Calls the hook for a button it asked for, with SHORTCUTMENU at 32 while it runs: its
  // status; 5100 when there is no hook or the button is not in the mask; -5001 when the hook
  // raised an engine error.
  int Fire(int button, const OdGePoint3d& first, const OdGePoint3d& second);

private:
  KVTMouseHook m_callback = nullptr;
  int m_buttonMask = 0;
};
