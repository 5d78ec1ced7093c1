#include "OdSysVarInfo.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemRegistry.h"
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
  // Every variable read or set by name looks here: each thread keeps the dictionary it found
  // until a dictionary changes, as odedEditor does (the registry holds the reference).
  thread_local OdUInt32 seen = ~OdUInt32(0);
  thread_local OdRxDictionary* kept = nullptr;
  const OdUInt32 changes = odrxDictionaryChanges();
  if (changes == seen && kept)
    return OdRxDictionaryPtr(kept);
  OdRxDictionary* root = odrxSysRegistry();
  QMutexLocker lock(&g_sysVarMutex);
  OdRxDictionaryPtr d(dynamic_cast<OdRxDictionary*>(root->getAt(ODDB_SYSVARDICT).get()));
  if (d.isNull()) {
    d = odrxCreateRxDictionary(false);
    root->putAt(ODDB_SYSVARDICT, d.get());
    // Made now, the dictionary changed the count: what is kept counts from the next call.
    return d;
  }
  kept = d.get();
  seen = changes;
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
