#include "CFxCommand.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxString.h"

void CFxCommand::execute(OdEdCommandContext* context)
{
  // A cancelled or failed run has said so itself (on the command line, in a question); the
  // command ends as it would after any other run.
  Run(context);
}

bool CFxCommand::OpenActiveCommandHelp(const CFxCommandContext* context)
{
  if (!context)
    return false;
  for (unsigned i = context->GetCommandCount(); i-- > 0;)
    if (const CFxCommandToken* token = context->GetCommandAt(i))
      if (auto* command = dynamic_cast<CFxCommand*>(token->GetCommand()); command && command->OpenHelp())
        return true;
  return false;
}

CFxString CFxCommand::GetBuiltInGroupName() { return CFxString(QStringLiteral("FXBUILTIN")); }

CFxString CFxCommand::GetLISPGroupName(const CFxDocument* document)
{
  return CFxString(QStringLiteral("LISP_%1").arg(quintptr(static_cast<const void*>(document)), 0, 16));
}

namespace {
// Whether a group name holds "LISP", as the groups of LISP-defined commands do. Asked twice
// for every command run: the first letter is looked for with the vector search of a single
// character, the rest compared where it is found, without a search table made.
bool namesLISP(QStringView group)
{
  const QStringView word(u"LISP");
  for (qsizetype i = group.indexOf(word[0]); i >= 0 && i + word.size() <= group.size(); i = group.indexOf(word[0], i + 1))
    if (group.mid(i, word.size()) == word)
      return true;
  return false;
}
} // namespace

bool CFxCommand::IsForeignLISPCommand(const OdEdCommand* command, const CFxDocument* document)
{
  if (!command)
    return false;
  const QString group = command->groupName().qstr();
  if (!namesLISP(group))
    return false;
  return !document || group != GetLISPGroupName(document).toQString();
}
