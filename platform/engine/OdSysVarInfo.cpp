#include "OdSysVarInfo.h"
#include "OdDbDictionary.h"
#include "OdDbObjectId.h"
#include "OdDxfCode.h"
#include "OdStaticThreadLocal.h"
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

namespace {
// The entries of the names looked up last on this thread, while no dictionary changed (the
// dictionary holds them meanwhile): a script reads and sets the same few variables by name
// again and again (LTSCALE, LASTPOINT, LASTPROMPT), and a lookup in the dictionary takes its
// lock, folds the name's case, hashes it and casts the entry. The engine's library is loaded
// with the program: its thread-local data sits in the threads' static blocks.
struct KeptSysVarEntries
{
  static constexpr int kSize = 8;
  OdUInt32 changes = ~OdUInt32(0);
  QString names[kSize];
  OdSysVarInfo* infos[kSize] = {};
  int next = 0;
};
OD_STATIC_THREAD_LOCAL KeptSysVarEntries t_keptSysVars;
} // namespace

OdSysVarInfoPtr odSysVarInfo(const OdString& name)
{
  KeptSysVarEntries& kept = t_keptSysVars;
  const OdUInt32 changes = odrxDictionaryChanges();
  const QString& text = name.qstr();
  if (kept.changes == changes) {
    for (int i = 0; i < KeptSysVarEntries::kSize && !text.isEmpty(); ++i)
      if (kept.names[i].size() == text.size() && kept.names[i] == text)
        return OdSysVarInfoPtr(kept.infos[i]);
  } else {
    kept = KeptSysVarEntries();
    kept.changes = changes;
  }
  OdRxObjectPtr obj = odSysVarDictionary()->getAt(name);
  OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(obj.get());
  // A dictionary made or changed meanwhile changed the count: nothing is kept from this call.
  if (odrxDictionaryChanges() == changes && !text.isEmpty()) {
    kept.names[kept.next] = text;
    kept.infos[kept.next] = info;
    kept.next = (kept.next + 1) % KeptSysVarEntries::kSize;
  }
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

void map_type_DICT_ITEM_ID(const OdDbObjectId& dictionaryId, OdResBuf* value, int direction)
{
  if (!value)
    throw OdError(eInvalidInput);
  OdSmartPtr<OdDbDictionary> dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead).get());
  if (dictionary.isNull())
    throw OdError(eNotApplicable);
  const OdDxfCode::Type kind = value->hasValue() ? OdDxfCode::_getType(value->restype()) : OdDxfCode::Unknown;
  if (direction == 0) {
    const OdDbObjectId id = OdDxfCode::isObjectIdType(kind) ? OdDbObjectId(value->getObjectStub()) : OdDbObjectId();
    const OdString name = id.isNull() ? OdString() : dictionary->nameAt(id);
    value->setRestype(OdResBuf::kRtString);
    value->setString(name);
    return;
  }
  const bool text = kind == OdDxfCode::Name || kind == OdDxfCode::String || kind == OdDxfCode::LayerName;
  const OdDbObjectId id = text ? dictionary->getAt(value->getString()) : OdDbObjectId();
  if (id.isNull())
    throw OdError(eKeyNotFound);
  value->setRestype(OdResBuf::kRtEntName);
  value->setObjectId(id);
}
