#include "CFxEditorReactorImpl.h"

#include "LoadTranslations.h"
#include "OdString.h"

void CFxEditorReactorImpl::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  if (name.iCompare(OdString(u"LANGUAGE")) != 0)
    return;
  ++m_translationLoads;
  LoadTranslations(0);
}
