#pragma once
// CFxCommand: the kernel's base of the program's own commands on the engine's command stack: a
// command runs through Run (5100 done, -5002 cancelled, -5001 failed); execute runs it, and a
// command whose cancel or failure must reach its caller as the engine's exception (OdEdCancel,
// OdError) says so by overriding execute (the LISP commands do).
//
// The group names: each document's LISP code defines its commands in a group of its own on the
// one command stack, so that each drawing finds only its own "C:" commands.
#include "OdEdCommand.h"

class CFxCommandContext;
class CFxDocument;
class CFxString;

class CFxCommand : public OdEdCommand
{
public:
  void execute(OdEdCommandContext* context) override;
  virtual int Run(OdEdCommandContext* context) = 0;
  // Opens the command's own help (a command defined in LISP may be given a help file and
  // topic); false when it has none, and the program's help serves.
  virtual bool OpenHelp() { return false; }
  // Opens the help of the innermost active command of the context that has help of its own
  // (HELP run transparently, as F1 runs it); false when none has.
  static bool OpenActiveCommandHelp(const CFxCommandContext* context);

  // The group name a document's command context starts with: the program's built-in commands.
  static CFxString GetBuiltInGroupName();
  // The command group of the commands that a document's LISP code defines.
  static CFxString GetLISPGroupName(const CFxDocument* document);
  // The command was defined by LISP code (its group name holds "LISP") of another document
  // than this one (any document's when document is null).
  static bool IsForeignLISPCommand(const OdEdCommand* command, const CFxDocument* document);
};
