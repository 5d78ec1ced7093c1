/*
 * Reads the process environment for names in three text forms. The wide form converts its name and
 * goes through getenv, while the 8-bit form asks Qt directly, so its value is never decoded to
 * text.
 */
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

CFxString CFxUtilsBase::getenvW(const char16_t* name, bool* exists)
{
  if (!name || !*name) {
    if (exists)
      *exists = false;
    return CFxString();
  }
  return getenv(CFxString(name), exists);
}

QByteArray CFxUtilsBase::getenvA(const char* name, bool* exists)
{
  const bool set = name && *name && qEnvironmentVariableIsSet(name);
  if (exists)
    *exists = set;
  return set ? qgetenv(name) : QByteArray();
}

CFxString CFxUtilsBase::getUserName()
{
  CFxString name = getenv(CFxString("USER"));
  // A USER that is set but empty also falls through to LOGNAME.
  if (name.isEmpty())
    name = getenv(CFxString("LOGNAME"));
  return name;
}
