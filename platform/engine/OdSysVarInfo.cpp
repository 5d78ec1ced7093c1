#include "OdSysVarInfo.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemRegistry.h"
#include <QHash>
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
  // Every variable read or set by name looks here (the command line reads some with every
  // line it shows): each thread keeps what it found under the name as given until a
  // dictionary changes. The dictionary holds the entries meanwhile; the names kept are few,
  // and a name never found counts as well.
  struct Found
  {
    OdUInt32 seen = ~OdUInt32(0);
    QHash<QString, OdSysVarInfo*> byName;
  };
  thread_local Found found;
  const OdUInt32 changes = odrxDictionaryChanges();
  if (changes != found.seen) {
    found.byName.clear();
    found.seen = changes;
  }
  const auto kept = found.byName.constFind(name.qstr());
  if (kept != found.byName.constEnd())
    return OdSysVarInfoPtr(kept.value());
  // A lookup makes no dictionary: without one there is no variable. The entry is the
  // dictionary's: it is kept only while the count of changes stays.
  static const OdString kDictionary(ODDB_SYSVARDICT);
  const OdRxDictionaryPtr dictionary = OdRxDictionary::cast(odrxSysRegistry()->getAt(kDictionary));
  OdRxObjectPtr obj = dictionary.isNull() ? OdRxObjectPtr() : dictionary->getAt(name);
  OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(obj.get());
  constexpr qsizetype kKeptNames = 256;
  if (found.byName.size() >= kKeptNames)
    found.byName.clear();
  // Made now, the dictionary itself changed the count: what is kept counts from the next call.
  if (odrxDictionaryChanges() == found.seen)
    found.byName.insert(name.qstr(), info);
  return OdSysVarInfoPtr(info);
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
