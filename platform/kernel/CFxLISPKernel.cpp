#include "CFxDocument.h"
#include "CFxLISPKernel.h"

#include "CFxString.h"
#include "OdEdCommand.h"

CFxString CFxLISPKernel::GetLISPGroupName(const CFxDocument* document)
{
  return CFxString(QStringLiteral("LISP_%1").arg(quintptr(static_cast<const void*>(document)), 0, 16));
}

bool CFxLISPKernel::IsForeignLISPCommand(const OdEdCommand* command, const CFxDocument* document)
{
  if (!command)
    return false;
  const QString group = command->groupName().qstr();
  if (!group.contains(QLatin1String("LISP")))
    return false;
  return !document || group != GetLISPGroupName(document).toQString();
}

CFxLISPEngine* CFxDocument::GetLISPEngine()
{
  CFxLISPKernel* kernel = GetLISPKernel();
  return kernel ? kernel->GetEngine() : nullptr;
}
