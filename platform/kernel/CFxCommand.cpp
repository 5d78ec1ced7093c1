#include "CFxCommand.h"

#include "CFxString.h"
#include "OdEdException.h"
#include "OdError.h"

void CFxCommand::execute(OdEdCommandContext* context)
{
  switch (Run(context)) {
  case -5002:
    throw OdEdCancel();
  case -5001:
    throw OdError(eInvalidInput, globalName());
  default:
    break;
  }
}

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
