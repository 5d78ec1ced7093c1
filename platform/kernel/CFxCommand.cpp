#include "CFxCommand.h"

#include "CFxString.h"

void CFxCommand::execute(OdEdCommandContext* context)
{
  // A cancelled or failed run has said so itself (on the command line, in a question); the
  // command ends as it would after any other run.
  Run(context);
}

CFxString CFxCommand::GetBuiltInGroupName() { return CFxString(QStringLiteral("FXBUILTIN")); }

CFxString CFxCommand::GetLISPGroupName(const CFxDocument* document)
{
  return CFxString(QStringLiteral("LISP_%1").arg(quintptr(static_cast<const void*>(document)), 0, 16));
}

bool CFxCommand::IsForeignLISPCommand(const OdEdCommand* command, const CFxDocument* document)
{
  if (!command)
    return false;
  const QString group = command->groupName().qstr();
  if (!group.contains(QLatin1String("LISP")))
    return false;
  return !document || group != GetLISPGroupName(document).toQString();
}
