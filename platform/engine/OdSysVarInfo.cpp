#include "OdSysVarInfo.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include <QMutex>

ODRX_CONS_DEFINE_MEMBERS(OdSysVarInfo, OdRxObject)

OdResBufPtr OdSysVarInfo::getValue(const OdDbDatabase* db) const
{
  if (!m_getFunc)
    throw OdError(eNotApplicable);
  return m_getFunc(db);
}

void OdSysVarInfo::setValue(OdDbDatabase* db, const OdResBuf* value) const
{
  if (isReadOnly())
    throw OdError(eIsWriteProtected);
  m_setFunc(db, value);
}

namespace {
QMutex g_sysVarMutex;
}

OdRxDictionaryPtr odSysVarDictionary()
{
  OdRxDictionary* root = odrxSysRegistry();
  QMutexLocker lock(&g_sysVarMutex);
  OdRxDictionaryPtr d(dynamic_cast<OdRxDictionary*>(root->getAt(ODDB_SYSVARDICT).get()));
  if (d.isNull()) {
    d = odrxCreateRxDictionary(false);
    root->putAt(ODDB_SYSVARDICT, d.get());
  }
  return d;
}

OdSysVarInfoPtr odSysVarInfo(const OdString& name)
{
  OdRxObjectPtr obj = odSysVarDictionary()->getAt(name);
  return OdSysVarInfoPtr(dynamic_cast<OdSysVarInfo*>(obj.get()));
}

OdSysVarInfoPtr odFindOrCreateSysVarInfo(const OdString& name)
{
  OdRxDictionaryPtr dict = odSysVarDictionary();
  QMutexLocker lock(&g_sysVarMutex);
  OdSysVarInfoPtr info(dynamic_cast<OdSysVarInfo*>(dict->getAt(name).get()));
  if (info.isNull()) {
    info = OdRxObjectImpl<OdSysVarInfo>::createObject();
    dict->putAt(name, info.get());
  }
  return info;
}
