#pragma once
// LispHost: what the LISP interpreter asks of the program it runs in: output, messages,
// variables, commands (run, undefined and defined again), the commands that "C:" functions
// define, files and the user's break.
// The interpreter runs without one too (tests): then output and commands are refused.
#include "LispValue.h"

#include <vector>

class LispHost
{
public:
  enum CommandResult { kCommandDone = 0, kCommandFailed = -1, kCommandCancelled = -2 };

  virtual ~LispHost() = default;
  // Text written by princ and prompt, without a line break of its own.
  virtual void Print(const QString& text) = 0;
  virtual void Alert(const QString& text) = 0;
  // False with a message when the variable is unknown or refuses the value.
  virtual bool GetVar(const QString& name, LispValue& value, QString& error) = 0;
  virtual bool SetVar(const QString& name, const LispValue& value, QString& error) = 0;
  // Runs the arguments as command input of the document.
  virtual CommandResult Command(const std::vector<LispValue>& args, QString& error) = 0;
  // A function named "C:NAME" was defined (or defined again): NAME becomes a command.
  virtual void DefineCommand(const QString& name) = 0;
  // Undefines a command of the program (undefine) or defines it again; false when no command
  // has the name. An undefined command is run only as ".NAME", so that a "C:" function of that
  // name runs in its place.
  virtual bool UndefineBuiltInCommand(const QString& name, bool undefine) = 0;
  // The path of a file to load, searched along the program's support paths; empty when none.
  virtual QString FindFile(const QString& name) = 0;
  // True once when the user asked to stop (Escape).
  virtual bool UserBreak() = 0;
};
