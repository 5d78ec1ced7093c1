#include "CFxUtilsBase.h"

#include <QtGlobal>

CFxString CFxUtilsBase::getenv(const CFxString& name, bool* exists)
{
  const QByteArray key = name.toUtf8();
  const bool set = !name.isEmpty() && qEnvironmentVariableIsSet(key.constData());
  if (exists)
    *exists = set;
  return set ? CFxString(qEnvironmentVariable(key.constData())) : CFxString();
}

CFxString CFxUtilsBase::getUserName()
{
  CFxString name = getenv(CFxString("USER"));
  if (name.isEmpty())
    name = getenv(CFxString("LOGNAME"));
  return name;
}
