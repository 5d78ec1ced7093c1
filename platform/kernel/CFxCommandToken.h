#pragma once
// CFxCommandToken: one command token of a command string and the command it names.
//
// Reading of the text (leading blanks and trailing blanks and line feeds are not part of it):
// - a leading apostrophe asks for a transparent run (IsQuoted) and is dropped;
// - text that begins with "(" is a LISP expression (IsLISP) and names no command;
// - prefixes "_" (the global, untranslated name) and "." (the built-in command even when it
//   was undefined) may stand in front of the name in any order, as in "_.LINE";
// - Resolve looks the name up on the engine's command stack: with "_" by global name, else by
//   local name and then by global name; an undefined command counts only with "." (without
//   it, a command of that name that LISP code of the parser's document defined answers); a
//   command that another document's LISP code defined never answers, nor any LISP command
//   with "."; a name
//   without "_" that is no command is looked up in the current profile's aliases and, when
//   one is found, its command is resolved instead (IsAlias); a name that is still no command
//   but names a system variable resolves to the variable-setting command "_SETVAR"
//   (IsSetVarCommand; GetCommandName is then the variable's name).
#include "CFxString.h"
#include "OdEdCommand.h"

class CFxExpressionParser;

class CFxCommandToken
{
public:
  // The global name of the command that a variable name typed as a command runs.
  static const char16_t* const kSetVarCommand;

  CFxCommandToken() = default;
  CFxCommandToken(const CFxString& text, const CFxExpressionParser* parser = nullptr);

  // The text as given.
  const CFxString& GetToken() const { return m_text; }
  // The name the token names: without apostrophe and prefixes; for an alias, the name it
  // stands for; for a LISP expression, the expression.
  const CFxString& GetCommandName() const { return m_name; }
  bool IsQuoted() const { return m_quoted; }
  bool IsLISP() const { return m_lisp; }
  bool IsSetVarCommand() const { return m_setVar; }
  bool IsAlias() const { return m_alias; }
  // The resolved command was defined by a LISP program (its group name holds "LISP").
  bool IsLISPRegisteredCommand() const;
  const CFxExpressionParser* GetParser() const { return m_parser; }
  // The command took the pickfirst set as its selection while it ran. A mark of the run on the
  // command stack, not of the token's text: it is set through the stack's read-only view.
  bool UsedPickfirst() const { return m_usedPickfirst; }
  void MarkUsedPickfirst() const { m_usedPickfirst = true; }

  // Finds the command and remembers it; null when the name is no command.
  OdEdCommand* Resolve();
  OdEdCommand* GetCommand() const { return m_command.get(); }

private:
  void Parse();
  OdEdCommandPtr Lookup(const CFxString& name, bool global, bool builtIn) const;

  CFxString m_text;
  CFxString m_name;
  const CFxExpressionParser* m_parser = nullptr;
  OdEdCommandPtr m_command;
  bool m_quoted = false;
  bool m_lisp = false;
  bool m_global = false;
  bool m_builtIn = false;
  bool m_setVar = false;
  bool m_alias = false;
  mutable bool m_usedPickfirst = false;
};
