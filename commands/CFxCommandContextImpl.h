#pragma once
// CFxCommandContextImpl: the document's command context, a base class of the document. The
// stack of the commands and LISP expressions running in the document (one copy of each
// token, bottom first), the group name, the repeat flag of "_REPEAT", a state value, the
// input a script queued, and the document's prompt input (parameter parser, prompt depth).
// The engine-facing operations (user input, drawing) are the document's.
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"

#include <vector>

class CFxCommandContextImpl : public CFxCommandContext
{
public:
  CFxCommandContextImpl();
  ~CFxCommandContextImpl() override;

  CFxString GetCurrentCommandName() const override;
  const CFxString& GetGroupName() const override { return m_groupName; }
  const CFxString& SetGroupName(const CFxString& name) override;
  bool IsIdle() const override { return m_commands.empty(); }
  bool HasSetVarCommand() const override;
  bool IsBusy() const override { return !m_commands.empty(); }
  bool HasLISPCommand() const override;
  bool HasTransparentCommand() const override;
  OdUInt8 GetRepeatFlag() const override { return m_repeat; }
  void SetRepeatFlag(OdUInt8 flag) override { m_repeat = flag; }
  unsigned GetCommandCount() const override { return unsigned(m_commands.size()); }
  const CFxCommandToken* GetTopCommand() const override;
  const CFxCommandToken* GetCommandAt(unsigned index) const override;
  int GetStateValue() const override { return m_stateValue; }
  void SetStateValue(int value) override { m_stateValue = value; }
  void SetPendingInput(const OdResBufPtr& input) override { m_pendingInput = input; }
  OdResBufPtr TakePendingInput() override;
  void PushCommand(const CFxCommandToken& token) override { m_commands.push_back(token); }
  void PopCommand() override;
  unsigned GetFinishedCount() const override { return m_finished; }
  void SetFinishedCount(unsigned count) override { m_finished = count; }

  CFxExpressionParser* GetParameterParser() const override { return m_parameterParser; }
  void SetParameterParser(CFxExpressionParser* parser) override { m_parameterParser = parser; }
  bool IsPromptPending() const override { return m_promptDepth > 0; }
  void BeginPrompt() override { ++m_promptDepth; }
  void EndPrompt() override;

  // The stack read by its tokens: the innermost running token (null when none runs), the
  // number of running tokens, whether one of them is a LISP evaluation, and whether a quoted
  // (transparent) token runs inside another.
  const CFxCommandToken* GetCurrentToken() const { return GetTopCommand(); }
  unsigned GetTokenCount() const { return GetCommandCount(); }
  bool HasLispToken() const { return HasLISPCommand(); }
  bool IsNestedTransparent() const { return HasTransparentCommand(); }

  CFxString GetCommandNames() const override;

private:
  std::vector<CFxCommandToken> m_commands;
  CFxString m_groupName;
  OdUInt8 m_repeat = 0;
  int m_stateValue = 0;
  OdResBufPtr m_pendingInput;
  CFxExpressionParser* m_parameterParser = nullptr;
  int m_promptDepth = 0;
  unsigned m_finished = 0;
};
