#pragma once
// CFxCommandContext: a document's command context as the kernel sees it. It is the engine
// command context that the document's commands run with, and the stack of the commands and
// LISP expressions active in the document (bottom first), with the repeat flag, a state
// value and the input a script queued to run next. The program implements it.
//
// It also keeps the document's prompt input: the parameter parser (the parser whose tokens
// the current prompt takes) and whether a prompt is taking input. Prompts take their answers
// through CFxPromptInput, which keeps both up to date.
#include "CFxString.h"
#include "OdDbCommandContext.h"
#include "OdResBuf.h"

class CFxCommandToken;
class CFxDocument;
class CFxExpressionParser;
class CFxParameterParser;

class CFxCommandContext : public OdDbCommandContext
{
public:
  // The command context of a document (its GetCommandContext as this kind); null when none.
  static CFxCommandContext* Of(CFxDocument* document);
  // The document's active input parser: its command context's parameter parser, else that of
  // its input point manager; null without a document or when neither has one.
  static CFxParameterParser* ActiveParserOf(CFxDocument* document);

  // The command name of the top entry; empty when idle.
  virtual CFxString GetCurrentCommandName() const = 0;
  virtual const CFxString& GetGroupName() const = 0;
  virtual const CFxString& SetGroupName(const CFxString& name) = 0;
  virtual bool IsIdle() const = 0;
  // Some entry names a variable typed as a command.
  virtual bool HasSetVarCommand() const = 0;
  virtual bool IsBusy() const = 0;
  // Some entry is a LISP expression.
  virtual bool HasLISPCommand() const = 0;
  // More than one entry, and some entry was quoted (asked to run transparently).
  virtual bool HasTransparentCommand() const = 0;
  // While set, every command that finishes runs again.
  virtual OdUInt8 GetRepeatFlag() const = 0;
  virtual void SetRepeatFlag(OdUInt8 flag) = 0;
  virtual unsigned GetCommandCount() const = 0;
  // The innermost entry; null when idle.
  virtual const CFxCommandToken* GetTopCommand() const = 0;
  // Entry by position (0 the bottom); null when index is not below the count.
  virtual const CFxCommandToken* GetCommandAt(unsigned index) const = 0;
  // The local names of the active commands from the bottom, each quoted entry preceded by "'"
  // (the value of CMDNAMES).
  virtual CFxString GetCommandNames() const = 0;
  virtual int GetStateValue() const = 0;
  virtual void SetStateValue(int value) = 0;
  // Replaces the input queued to run after the current token (null: none).
  virtual void SetPendingInput(const OdResBufPtr& input) = 0;
  // Takes the queued input out (null when none).
  virtual OdResBufPtr TakePendingInput() = 0;
  virtual void PushCommand(const CFxCommandToken& token) = 0;
  // Removes the top entry; nothing when idle.
  virtual void PopCommand() = 0;
  // The number of bottom entries whose work is over: LISP expressions already evaluated that
  // have not returned yet, because the input after them (the rest of a script) is handed to a
  // command they left waiting and runs inside them. 0 otherwise.
  virtual unsigned GetFinishedCount() const = 0;
  virtual void SetFinishedCount(unsigned count) = 0;
  // No entry runs but finished ones: input now runs as it does at the command line.
  bool IsAtCommandLevel() const { return GetCommandCount() <= GetFinishedCount(); }

  // The parser whose tokens prompts take; null when none.
  virtual CFxExpressionParser* GetParameterParser() const = 0;
  virtual void SetParameterParser(CFxExpressionParser* parser) = 0;
  // True while a prompt of the document takes input (see CFxPromptInput).
  virtual bool IsPromptPending() const = 0;
  virtual void BeginPrompt() = 0;
  virtual void EndPrompt() = 0;
};
