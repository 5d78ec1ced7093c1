#include "CFxCommandToken.h"
#include "CFxCommand.h"
#include "CFxCurrentProfile.h"

#include "CFxExpressionParser.h"
#include "CFxLISPKernel.h"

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
  // The prefixes come in any order; the "-" of a command-line form ("-LAYER") may stand
  // before them ("-_LAYER", as menus send it) and stays the name's.
  bool dash = false;
  for (; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('_'))
      m_global = true;
    else if (s[i] == QLatin1Char('.'))
      m_builtIn = true;
    else if (s[i] == QLatin1Char('-') && !dash && i + 1 < s.size()
             && (s[i + 1] == QLatin1Char('_') || s[i + 1] == QLatin1Char('.')))
      dash = true;
    else
      break;
  }
  m_name = dash ? QLatin1Char('-') + s.mid(i) : s.mid(i);
}

bool CFxCommandToken::IsLISPRegisteredCommand() const
{
  return !m_command.isNull() && m_command->groupName().qstr().contains(QStringView(u"LISP"));
}

OdEdCommandPtr CFxCommandToken::Lookup(const CFxString& name, bool global, bool builtIn) const
{
  OdEdCommandStack* stack = odedRegCmds();
  if (!stack || name.isEmpty())
    return OdEdCommandPtr();
  const CFxDocument* document = m_parser ? m_parser->GetFxDocument() : nullptr;
  // The stack is shared by all drawings: a command that LISP code of another drawing defined
  // is not this drawing's, and "." asks for a built-in command, never a LISP one. An undefined
  // command counts only with ".", so that a LISP redefinition of its name is found instead.
  const auto usable = [&](const OdEdCommandPtr& c) {
    if (c.isNull())
      return false;
    if (CFxCommand::IsForeignLISPCommand(c.get(), document))
      return false;
    if (builtIn)
      return !c->groupName().qstr().contains(QStringView(u"LISP"));
    return !c->isUndefined();
  };
  const auto find = [&](const OdString& n, int flags) {
    // The first command of the name in any group answers at once when it is usable here;
    // otherwise the groups are searched one by one, in the order they were made.
    OdEdCommandPtr first = stack->lookupCmd(n, flags);
    if (first.isNull() || usable(first))
      return first;
    for (const OdString& group : stack->groupNames()) {
      OdEdCommandPtr c = stack->lookupCmd(n, flags, group);
      if (usable(c))
        return c;
    }
    return OdEdCommandPtr();
  };
  const OdString plain = name.toOdString();
  // Made only when asked for: a name typed in the user's language is mostly found as it is.
  const auto underscored = [&plain] { return OdString(u"_") + plain; };
  OdEdCommandPtr found;
  if (global) {
    found = find(underscored(), OdEdCommandStack::kGlobal);
    if (found.isNull())
      found = find(plain, OdEdCommandStack::kGlobal);
  } else {
    found = find(plain, OdEdCommandStack::kLocal);
    if (found.isNull())
      found = find(underscored(), OdEdCommandStack::kGlobal);
  }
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
    if (CFxProfile* profile = CFxCurrentProfile::Profile()) {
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
