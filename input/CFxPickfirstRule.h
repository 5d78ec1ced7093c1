#pragma once
// CFxPickfirstRule: when a command empties the pickfirst set. One rule for the editor reactor
// and the grip reactor: only a command at top level (one active command) or one started from
// LISP (two or more active commands, one of them a LISP call) does; a transparent command
// inside another command never does. Such a command that does not take the pickfirst set
// empties it when it starts (editor reactor); one that took it empties it when it ends (grip
// reactor).
class CFxPickfirstRule
{
public:
  static bool AtTopLevel(int activeCommands, bool hasLispCommand)
  {
    return activeCommands == 1 || (activeCommands > 1 && hasLispCommand);
  }
  static bool ClearsPickfirst(int activeCommands, bool hasLispCommand, bool usesPickfirst)
  {
    return !usesPickfirst && AtTopLevel(activeCommands, hasLispCommand);
  }
  // Whether the command opens an undo group of its own: not with the engine's no-undo-marker
  // flag, not as a transparent command nested in another.
  static bool OpensUndoGroup(int commandFlags, bool nestedTransparent)
  {
    return !(commandFlags & 0x01000000) && !nestedTransparent;
  }
};
