#pragma once
// The windows that add-ons hand over for dialog keyboard handling: one set for the process, and
// one keyboard watch on the application while the set is not empty. The windows are add-on
// handles (window ids), kept as values and only compared with the ids of the program's own
// widgets. In a widget of the toolkit whose window (or a parent window) is in the set, Return
// presses the default button, Escape the cancelling button of a button box, and no shortcut of
// the program takes Tab, Return or Escape; while a popup menu is open the keys are the menu's.
// A window of another toolkit gets no dialog keys from the program.
#include <cstdint>
#include <vector>

namespace CFxAddOnDialogWindows {

// Adds the window (once); the watch is installed with the first. False for a null handle or
// when the watch cannot be installed (no application object).
bool Add(std::uint64_t window);
// Removes the window; the watch goes with the last. False for a window not in the set.
bool Remove(std::uint64_t window);
bool IsWatching();
std::vector<std::uint64_t> Windows();

} // namespace CFxAddOnDialogWindows
