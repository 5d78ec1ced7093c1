#pragma once
// CFxCommand: the kernel's base of the program's own commands on the engine's command stack
// (the commands that LISP code defines among them). execute runs the command's Run and ends the
// command the engine's way by its status: -5002 cancels (OdEdCancel), -5001 fails (OdError
// with the command's name); any other status is a command that ran.
//
// The group names: each document's LISP code defines its commands in a group of its own on the
// one command stack, so that each drawing finds only its own "C:" commands.
#include "OdEdCommand.h"

class CFxDocument;
class CFxString;

class CFxCommand : public OdEdCommand
{
public:
  void execute(OdEdCommandContext* context) override;

  // The command group of the commands that a document's LISP code defines.
  static CFxString GetLISPGroupName(const CFxDocument* document);
  // The command was defined by LISP code (its group name holds "LISP") of another document
  // than this one (any document's when document is null).
  static bool IsForeignLISPCommand(const OdEdCommand* command, const CFxDocument* document);

protected:
  // The command's own run: 5100 done, -5001 failed, -5002 cancelled.
  virtual int Run(OdEdCommandContext* context) = 0;
};
