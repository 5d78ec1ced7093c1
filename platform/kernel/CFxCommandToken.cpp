#include "CFxCommandToken.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "OdEdCommandStack.h"
#include "OdSysVarInfo.h"

const char16_t* const CFxCommandToken::kSetVarCommand = u"_SETVAR";

namespace {
QString trimmedEnd(const QString& s)
{
  qsizetype n = s.size();
  while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\n') || s[n - 1] == QLatin1Char('\r')
                   || s[n - 1] == QLatin1Char('\t')))
    --n;
  return s.left(n);
}

CFxProfile* currentProfile()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}
} // namespace

CFxCommandToken::CFxCommandToken(const CFxString& text, const CFxExpressionParser* parser)
    : m_text(text), m_parser(parser)
{
  Parse();
}

void CFxCommandToken::Parse()
{
  QString s = trimmedEnd(m_text.toQString());
  qsizetype i = 0;
  while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
    ++i;
  if (i < s.size() && s[i] == QLatin1Char('\'')) {
    m_quoted = true;
    ++i;
  }
  if (i < s.size() && s[i] == QLatin1Char('(')) {
    m_lisp = true;
    m_name = s.mid(i);
    return;
  }
  for (; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('_'))
      m_global = true;
    else if (s[i] == QLatin1Char('.'))
      m_builtIn = true;
    else
      break;
  }
  m_name = s.mid(i);
}

bool CFxCommandToken::IsLISPRegisteredCommand() const
{
  return !m_command.isNull() && m_command->groupName().qstr().contains(QLatin1String("LISP"));
}

OdEdCommandPtr CFxCommandToken::Lookup(const CFxString& name, bool global, bool builtIn) const
{
  OdEdCommandStack* stack = odedRegCmds();
  if (!stack || name.isEmpty())
    return OdEdCommandPtr();
  OdEdCommandPtr found;
  if (global) {
    found = stack->lookupCmd(OdString(u"_") + name.toOdString(), OdEdCommandStack::kGlobal);
    if (found.isNull())
      found = stack->lookupCmd(name.toOdString(), OdEdCommandStack::kGlobal);
  } else {
    found = stack->lookupCmd(name.toOdString(), OdEdCommandStack::kLocal);
    if (found.isNull())
      found = stack->lookupCmd(OdString(u"_") + name.toOdString(), OdEdCommandStack::kGlobal);
  }
  if (!found.isNull() && found->isUndefined() && !builtIn)
    return OdEdCommandPtr();
  return found;
}

OdEdCommand* CFxCommandToken::Resolve()
{
  m_command = OdEdCommandPtr();
  m_setVar = false;
  if (m_lisp || m_name.isEmpty())
    return nullptr;
  m_command = Lookup(m_name, m_global, m_builtIn);
  if (m_command.isNull() && (m_global || m_builtIn)) {
    // A command may carry its prefixes in its global name ("_.NAME").
    const QString written = m_text.toQString().trimmed();
    m_command = Lookup(CFxString(written.startsWith(QLatin1Char('\'')) ? written.mid(1) : written), true, true);
  }
  if (m_command.isNull() && !m_global && !m_alias) {
    if (CFxProfile* profile = currentProfile()) {
      const CFxString target = profile->GetAliasCommand(m_name);
      if (!target.isEmpty() && !target.equalNoCase(m_name)) {
        // The alias's own text may carry prefixes; read it as a token of its own.
        // It is not looked up among the aliases again, so aliases naming each other end here.
        CFxCommandToken aliased(target, m_parser);
        aliased.m_alias = true;
        if (!aliased.m_lisp && aliased.Resolve()) {
          m_command = aliased.m_command;
          m_name = aliased.m_name;
          m_alias = true;
        }
      }
    }
  }
  if (m_command.isNull() && !odSysVarInfo(m_name.toOdString()).isNull()) {
    m_command = Lookup(CFxString(kSetVarCommand + 1), true, true);
    m_setVar = !m_command.isNull();
  }
  return m_command.get();
}
