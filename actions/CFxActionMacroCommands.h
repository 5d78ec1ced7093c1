#pragma once
// The commands of action macros: MACRORECORD starts recording the active document (changes
// recorded too), MACROSTOP ends it and keeps what was recorded as a macro under the name the
// user gives, MACROS lists, plays, renames, copies and deletes macros. Their flags carry 0x1000,
// so that recordings never hold them.
class CFxActionMacroManagerImpl;

constexpr int kActionMacroCommandFlag = 0x1000;

void RegisterActionMacroCommands(CFxActionMacroManagerImpl* manager);
void UnregisterActionMacroCommands();
