#pragma once
// CFxUIMenuBar: puts root menus on a menu bar as popup menus and takes them off again. Taking
// them off deletes the popups made earlier, so a rebuild starts from an empty bar and never
// mistakes a popup of an earlier fill for one of this fill.
#include <vector>

class CFxUIImpl;
class CFxUIMenuItemImpl;
class QMenuBar;

class CFxUIMenuBar
{
public:
  // Adds one popup per root menu in order: obsolete menus, menus with nothing to offer and a
  // second menu of a name already on the bar are passed over. False without a bar.
  static bool Fill(CFxUIImpl* manager, QMenuBar* bar, const std::vector<CFxUIMenuItemImpl*>& roots);
  // Removes every entry; the popups of earlier fills are deleted when control is back in the
  // event loop.
  static void Clear(QMenuBar* bar);
};
