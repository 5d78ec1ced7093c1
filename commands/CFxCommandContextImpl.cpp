/*
 * Answers questions about the running commands by scanning a stack of token copies whose last
 * element is the innermost one, and guards its pops, prompt count and one-time input hand-over.
 */
#include "CFxCommandContextImpl.h"

#include "CFxCommand.h"

CFxCommandContextImpl::CFxCommandContextImpl() : m_groupName(CFxCommand::GetBuiltInGroupName()) {}

CFxCommandContextImpl::~CFxCommandContextImpl() = default;

CFxString CFxCommandContextImpl::GetCurrentCommandName() const
{
  return m_commands.empty() ? CFxString() : m_commands.back().GetCommandName();
}

const CFxString& CFxCommandContextImpl::SetGroupName(const CFxString& name)
{
  m_groupName = name;
  return m_groupName;
}

bool CFxCommandContextImpl::HasSetVarCommand() const
{
  for (const CFxCommandToken& t : m_commands)
    if (t.IsSetVarCommand())
      return true;
  return false;
}

bool CFxCommandContextImpl::HasLISPCommand() const
{
  for (const CFxCommandToken& t : m_commands)
    if (t.IsLISP())
      return true;
  return false;
}

bool CFxCommandContextImpl::HasTransparentCommand() const
{
  // A quoted token alone on the stack interrupts nothing, so at least two tokens are needed.
  if (m_commands.size() < 2)
    return false;
  for (const CFxCommandToken& t : m_commands)
    if (t.IsQuoted())
      return true;
  return false;
}

const CFxCommandToken* CFxCommandContextImpl::GetTopCommand() const
{
  // The pointer leads into the vector, so a later push or pop can invalidate it.
  return m_commands.empty() ? nullptr : &m_commands.back();
}

const CFxCommandToken* CFxCommandContextImpl::GetCommandAt(unsigned index) const
{
  return index < m_commands.size() ? &m_commands[index] : nullptr;
}

OdResBufPtr CFxCommandContextImpl::TakePendingInput()
{
  // The member is cleared, so a second call gives null until new input is set.
  OdResBufPtr input = m_pendingInput;
  m_pendingInput = OdResBufPtr();
  return input;
}

void CFxCommandContextImpl::PopCommand()
{
  if (!m_commands.empty())
    m_commands.pop_back();
}

void CFxCommandContextImpl::EndPrompt()
{
  // Without this floor, an extra EndPrompt would leave -1, and the next BeginPrompt would only
  // reach 0 and not count as pending.
  if (m_promptDepth > 0)
    --m_promptDepth;
}

CFxString CFxCommandContextImpl::GetCommandNames() const
{
  QString names;
  for (const CFxCommandToken& t : m_commands) {
    if (t.IsQuoted())
      names += QLatin1Char('\'');
    if (OdEdCommand* command = t.GetCommand())
      names += command->localName().qstr();
  }
  return CFxString(names);
}
