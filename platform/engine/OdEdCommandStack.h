#pragma once
// The command stack: commands in named groups, found by global or local name without regard
// to case, run with notifications to the stack's reactors.
#include "OdArray.h"
#include "OdEdCommand.h"
#include "OdRxIterator.h"

class OdEdCommandStackReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdCommandStackReactor);

  virtual void commandAdded(OdEdCommand* command) {}
  virtual void commandWillBeRemoved(OdEdCommand* command) {}
  virtual void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandEnded(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandFailed(OdEdCommand* command, OdEdCommandContext* context) {}
  // A name that matches no command; a reactor may answer a command to run instead.
  virtual OdEdCommandPtr unknownCommand(const OdString& commandName, OdEdCommandContext* context)
  {
    return OdEdCommandPtr();
  }
};
typedef OdSmartPtr<OdEdCommandStackReactor> OdEdCommandStackReactorPtr;

class OdEdCommandStack : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdCommandStack);

  enum LookupFlags { kGlobal = 1, kLocal = 2, kBoth = 3 };

  virtual void addReactor(OdEdCommandStackReactor* reactor) = 0;
  virtual void removeReactor(OdEdCommandStackReactor* reactor) = 0;

  // Adds a command to its group; OdError(eDuplicateKey) when the group already has a command
  // of that global name, OdError(eInvalidInput) for a null command or an empty name.
  virtual void addCommand(OdEdCommand* command) = 0;
  // The command of that name (lookupFlags: kGlobal, kLocal or both; 0 counts as both), in
  // the named group or, with an empty group name, in any group (the groups in the order
  // they were made); null when none.
  virtual OdEdCommandPtr lookupCmd(const OdString& commandName, int lookupFlags = 0,
                                   const OdString& groupName = OdString()) = 0;
  // Runs the command: commandWillStart, execute, then commandEnded; an OdEdCancel fires
  // commandCancelled and any other exception commandFailed before it passes on.
  virtual void executeCommand(OdEdCommand* command, OdEdCommandContext* context) = 0;
  // Removes a command; eKeyNotFound when there is none.
  virtual void removeCmd(const OdString& groupName, const OdString& globalName) = 0;
  virtual void removeCmd(OdEdCommand* command) = 0;
  // Removes a group and its commands; eKeyNotFound when there is no such group.
  virtual void removeGroup(const OdString& groupName) = 0;

  // All commands (group by group), and the commands of one group.
  virtual OdRxIteratorPtr newIterator() = 0;
  virtual OdRxIteratorPtr newGroupIterator(const OdString& groupName) = 0;
  virtual OdStringArray groupNames() const = 0;

  virtual void fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context) = 0;
  virtual void fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context) = 0;
  virtual void fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context) = 0;
  virtual void fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context) = 0;
  // Asks the reactors for a command for an unknown name; the first answer counts.
  virtual OdEdCommandPtr fire_unknownCommand(const OdString& commandName, OdEdCommandContext* context) = 0;
};
typedef OdSmartPtr<OdEdCommandStack> OdEdCommandStackPtr;

// The engine's command stack (exists while the engine is initialised; null otherwise).
OdEdCommandStack* odedRegCmds();
// Asks the command stack's reactors for a command for an unknown name.
OdEdCommandPtr odedFireUnknownCommand(const OdString& commandName, OdEdCommandContext* context);

#define ODED_COMMAND_STACK_KEY OD_T("OdEdCommandStack")
