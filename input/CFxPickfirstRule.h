#pragma once
// CFxPickfirstRule: whether a command that starts empties the pickfirst set. One rule for the
// editor reactor and the grip reactor: a command at top level (one active command), or one
// started from LISP (two or more active commands, one of them a LISP call), that does not use
// the pickfirst set empties it; a transparent command inside another command does not.
class CFxPickfirstRule
{
public:
  static bool ClearsPickfirst(int activeCommands, bool hasLispCommand, bool usesPickfirst)
  {
    if (usesPickfirst || activeCommands < 1)
      return false;
    return activeCommands == 1 || hasLispCommand;
  }
  // Whether the command opens an undo group of its own: not with the engine's no-undo-marker
  // flag, not as a transparent command nested in another.
  static bool OpensUndoGroup(int commandFlags, bool nestedTransparent)
  {
    return !(commandFlags & 0x01000000) && !nestedTransparent;
  }
};
